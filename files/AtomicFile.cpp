#include "AtomicFile.h"

#include "Quote.h"

#include <atomic>
#include <cassert>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <charconv>
#include <cstdio>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wimmelfeld {

namespace {

// The temporary file that exists at this moment, for the signal handler: a fixed buffer,
// since the handler may only call async-signal-safe functions (unlink) on memory that is
// already there. Name and flag change only while the three signals are blocked, and one
// write at a time holds them (WriteLock, for a program that writes from two threads).
char PendingName[PATH_MAX + 1];
volatile std::sig_atomic_t PendingSet = 0;
std::mutex WriteLock;

void (*BeforeRename)(const char*) = nullptr;

// The temporary files of TPendingFile, for the signal handler, which may run on another
// thread while one is made or renamed. A slot names its file by the directory's descriptor and
// a short name, so that a slot is small whatever the path's length. State says who may touch
// it: Free, Claimed (its owner writes or reads the name; the handler keeps off), Named (the
// handler may remove the file). A name is recorded before its file is created and stays
// recorded until after the rename, so a signal can never leave a file that no slot names.
enum : int { SlotFree, SlotClaimed, SlotNamed };
// ".wimmelfeld-", 16 hex digits of the target's name, '-', the process, '-', a counter, '\0'.
constexpr std::size_t PendingNameSize = 64;
struct TPendingSlot {
    std::atomic<int> State{SlotFree};
    int Directory = 0; // meaningful only while the slot is not free
    char Name[PendingNameSize] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the states");
// 32 bytes a slot, some 35 KB in all, zero until used.
TPendingSlot PendingSlots[TPendingFile::MaxPendingFiles];

constexpr int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Blocks the cleaned signals on this thread for its lifetime, so that a temporary file never
// exists unrecorded and a recorded name never outlives its file.
class TSignalBlock {
public:
    TSignalBlock() {
        sigset_t Set;
        sigemptyset(&Set);
        for (int Signal : CleanedSignals)
            sigaddset(&Set, Signal);
        pthread_sigmask(SIG_BLOCK, &Set, &Old);
    }
    ~TSignalBlock() { pthread_sigmask(SIG_SETMASK, &Old, nullptr); }
    TSignalBlock(const TSignalBlock&) = delete;
    TSignalBlock& operator=(const TSignalBlock&) = delete;

private:
    sigset_t Old;
};

extern "C" void OnCleanedSignal(int Signal) {
    const int Saved = errno;
    if (PendingSet)
        unlink(PendingName);
    for (TPendingSlot& Slot : PendingSlots)
        if (Slot.State.load() == SlotNamed)
            unlinkat(Slot.Directory, Slot.Name, 0);
    // The handler was installed with SA_RESETHAND, so the signal's default action now ends
    // the process as soon as the handler returns and unblocks it.
    raise(Signal);
    errno = Saved;
}

// What a write goes to after symbolic links are followed: the final path, and whether it is
// a directory or another kind of file that is not replaced (absent: neither).
struct TTarget {
    std::string Path;
    bool Directory = false;
    bool Special = false; // device, FIFO, socket, open descriptor: written directly
};

std::string DirectoryOf(const std::string& Path) {
    const auto Slash = Path.rfind('/');
    if (Slash == std::string::npos)
        return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

// Follows symbolic links one by one, also one that points to nothing yet (the file is then
// created where it points). Returns errno on failure (ELOOP after 40 links, as the kernel).
// The links under /proc (/dev/stdout leads there) stand for open descriptors, whose target
// may have no name at all: the file behind one is written through it, like a device.
int Resolve(const std::string& Path, TTarget& Target) {
    Target.Path = Path;
    for (int Links = 0;; ++Links) {
        struct stat Status;
        if (lstat(Target.Path.c_str(), &Status) != 0)
            return errno == ENOENT ? 0 : errno;
        if (S_ISLNK(Status.st_mode) && Target.Path.starts_with("/proc/")) {
            if (stat(Target.Path.c_str(), &Status) != 0)
                return errno;
            Target.Directory = S_ISDIR(Status.st_mode);
            Target.Special = !Target.Directory;
            return 0;
        }
        if (!S_ISLNK(Status.st_mode)) {
            Target.Directory = S_ISDIR(Status.st_mode);
            Target.Special = !Target.Directory && !S_ISREG(Status.st_mode);
            return 0;
        }
        if (Links == 40)
            return ELOOP;
        std::string Link(std::size_t(Status.st_size > 0 ? Status.st_size : PATH_MAX) + 1, '\0');
        const ssize_t Length = readlink(Target.Path.c_str(), Link.data(), Link.size());
        if (Length < 0)
            return errno;
        Link.resize(std::size_t(Length));
        Target.Path = Link.starts_with('/') ? Link : DirectoryOf(Target.Path) + '/' + Link;
    }
}

// Creates the temporary file in Directory and records it for the signal handler; returns
// its descriptor, or -1 with errno set. The name stays short whatever the target's length.
int CreateTemporary(const std::string& Directory) {
    const std::string Template = Directory + "/.wimmelfeld-XXXXXX";
    if (Template.size() > PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const TSignalBlock Block;
    std::memcpy(PendingName, Template.c_str(), Template.size() + 1);
    const int Descriptor = mkostemp(PendingName, O_CLOEXEC);
    if (Descriptor >= 0)
        PendingSet = 1;
    return Descriptor;
}

// Removes the recorded temporary file, or renames it to Path; returns false with errno set
// when the rename fails (the file is then removed).
bool FinishTemporary(const char* Path) {
    const TSignalBlock Block;
    const bool Renamed = Path && rename(PendingName, Path) == 0;
    const int Fault = errno;
    if (!Renamed)
        unlink(PendingName);
    PendingSet = 0;
    errno = Fault;
    return Renamed;
}

mode_t NewFileMode() {
    // umask can only be read by setting it; the runner has one thread, so the brief change
    // is not seen by anyone.
    const mode_t Mask = umask(0);
    umask(Mask);
    return 0666 & ~Mask;
}

bool WriteAll(int Descriptor, std::string_view Bytes) {
    while (!Bytes.empty()) {
        const ssize_t Written = write(Descriptor, Bytes.data(), Bytes.size());
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        Bytes.remove_prefix(std::size_t(Written));
    }
    return true;
}

// A device, FIFO or open descriptor: opened for writing at its end (a FIFO waits for its
// reader; a file behind /dev/stdout keeps what the program wrote to it before).
// Resolve, and a directory at the end refused: what both the early check and the write need.
std::optional<TFileError> ResolveWritable(const std::string& Path, TTarget& Target) {
    if (const int Fault = Resolve(Path, Target))
        return TFileError{Path, Fault};
    if (Target.Directory)
        return TFileError{Path, EISDIR};
    return std::nullopt;
}

std::optional<TFileError> WriteDirectly(const std::string& Path, const TTarget& Target,
                                        std::string_view Bytes, TPipeReader Reader) {
    // O_NONBLOCK makes the open of a FIFO without a reader fail with ENXIO instead of waiting;
    // it is taken off again at once, so that the writes wait for a reader that is there.
    const int NoWait = Reader == TPipeReader::Required ? O_NONBLOCK : 0;
    int Descriptor;
    do
        Descriptor = open(Target.Path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | NoWait);
    while (Descriptor < 0 && errno == EINTR);
    if (Descriptor < 0)
        return TFileError{Path, errno};
    if (NoWait != 0 && fcntl(Descriptor, F_SETFL, fcntl(Descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int Fault = errno;
        close(Descriptor);
        return TFileError{Path, Fault};
    }
    bool Done = WriteAll(Descriptor, Bytes);
    int Fault = Done ? 0 : errno;
    if (close(Descriptor) != 0 && Done && errno != EINTR) {
        Done = false;
        Fault = errno;
    }
    if (!Done)
        return TFileError{Path, Fault};
    return std::nullopt;
}

} // namespace

std::string TFileError::Message() const {
    return "cannot write " + QuoteShortened(Path) + ": " + std::strerror(Errno);
}

std::optional<TFileError> CheckWritable(const std::string& Path) {
    const std::lock_guard Lock(WriteLock);
    TTarget Target;
    if (auto Fault = ResolveWritable(Path, Target))
        return Fault;
    if (Target.Special) {
        // Opening would wait for a FIFO's reader; the permission is what can be checked now.
        if (access(Target.Path.c_str(), W_OK) != 0)
            return TFileError{Path, errno};
        return std::nullopt;
    }
    const int Descriptor = CreateTemporary(DirectoryOf(Target.Path));
    if (Descriptor < 0)
        return TFileError{Path, errno};
    close(Descriptor);
    FinishTemporary(nullptr);
    return std::nullopt;
}

std::optional<TFileError> WriteFileAtomically(const std::string& Path, std::string_view Bytes,
                                              TPipeReader Reader) {
    const std::lock_guard Lock(WriteLock);
    TTarget Target;
    if (auto Fault = ResolveWritable(Path, Target))
        return Fault;
    if (Target.Special)
        return WriteDirectly(Path, Target, Bytes, Reader);

    const int Descriptor = CreateTemporary(DirectoryOf(Target.Path));
    if (Descriptor < 0)
        return TFileError{Path, errno};

    // fsync before rename: after a crash the path then holds either the old file or the
    // whole new one. Some file systems cannot sync (EINVAL); their data is written anyway.
    bool Done = fchmod(Descriptor, NewFileMode()) == 0 && WriteAll(Descriptor, Bytes) &&
                (fsync(Descriptor) == 0 || errno == EINVAL);
    int Fault = Done ? 0 : errno;
    if (close(Descriptor) != 0 && Done) {
        Done = false;
        Fault = errno;
    }
    if (Done && BeforeRename)
        BeforeRename(PendingName);
    if (Done && !FinishTemporary(Target.Path.c_str())) {
        Done = false;
        Fault = errno;
    } else if (!Done) {
        FinishTemporary(nullptr);
    }
    if (!Done)
        return TFileError{Path, Fault};
    return std::nullopt;
}

namespace {

// ".wimmelfeld-" and 16 hex digits of Target's file name (FNV-1a) and '-': the start of the
// names of the pending files of Target.
std::string PendingPrefix(const std::string& Target) {
    const std::size_t Slash = Target.rfind('/');
    std::uint64_t Hash = 0xcbf29ce484222325u;
    for (std::size_t I = Slash == std::string::npos ? 0 : Slash + 1; I < Target.size(); ++I)
        Hash = (Hash ^ static_cast<unsigned char>(Target[I])) * 0x100000001b3u;
    char Text[32];
    std::snprintf(Text, sizeof Text, ".wimmelfeld-%016llx-", static_cast<unsigned long long>(Hash));
    return Text;
}

// Removes the files in Directory named Prefix, a process and a counter whose process no longer
// exists: what a process killed while writing the same target left. A file of a process that
// still runs (another run writing the same target at this moment) stays.
void RemoveStalePendingFiles(int Directory, const std::string& Prefix) {
    const int Listed = dup(Directory);
    DIR* Entries = Listed >= 0 ? fdopendir(Listed) : nullptr;
    if (!Entries) {
        if (Listed >= 0)
            close(Listed);
        return; // a directory that cannot be listed keeps what it has
    }
    while (const dirent* Entry = readdir(Entries)) {
        const std::string_view Name = Entry->d_name;
        if (!Name.starts_with(Prefix))
            continue;
        const std::string_view Rest = Name.substr(Prefix.size());
        long long Process = 0;
        const auto [End, Error] = std::from_chars(Rest.data(), Rest.data() + Rest.size(), Process);
        if (Error != std::errc() || End == Rest.data() + Rest.size() || *End != '-' ||
            Process <= 0 || Process > INT_MAX || Process == getpid())
            continue;
        if (kill(pid_t(Process), 0) != 0 && errno == ESRCH)
            unlinkat(Directory, Entry->d_name, 0);
    }
    closedir(Entries);
}

} // namespace

std::optional<TFileError> TPendingFile::Create(const std::string& AskedPath) {
    Abandon();
    Path = AskedPath;
    TTarget Found;
    if (auto Fault = ResolveWritable(Path, Found))
        return Fault;
    if (Found.Special)
        return TFileError{Path, ESPIPE};
    Target = Found.Path;
    const std::string Directory = DirectoryOf(Target);

    int Claimed = -1;
    for (int I = 0; I < MaxPendingFiles && Claimed < 0; ++I) {
        int Expected = SlotFree;
        if (PendingSlots[I].State.compare_exchange_strong(Expected, SlotClaimed))
            Claimed = I;
    }
    if (Claimed < 0)
        return TFileError{Path, EMFILE};
    TPendingSlot& Entry = PendingSlots[Claimed];
    Entry.Directory = open(Directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Entry.Directory < 0) {
        const int Fault = errno;
        Entry.State.store(SlotFree);
        return TFileError{Path, Fault};
    }
    // The name is chosen here rather than by mkstemp, so that it is recorded before the file
    // exists. It names the target (by a hash of its name) and the process, so that a file left
    // by a process that was killed outright (SIGKILL, a crash) is known as stale and removed
    // by the next one over the same target; a counter tells apart the files of one process,
    // and a name taken already (O_EXCL) draws the next.
    const std::string Prefix = PendingPrefix(Target);
    RemoveStalePendingFiles(Entry.Directory, Prefix);
    static std::atomic<std::uint64_t> Drawn{0};
    int Fault = EEXIST;
    for (int Attempt = 0; Attempt < 100 && Fault == EEXIST; ++Attempt) {
        const std::string Name =
            Prefix + std::to_string(getpid()) + '-' + std::to_string(Drawn.fetch_add(1) + 1);
        assert(Name.size() < PendingNameSize);
        std::memcpy(Entry.Name, Name.c_str(), Name.size() + 1);
        Entry.State.store(SlotNamed);
        // 0666 less the umask, the mode of a new file; the descriptor only proves the creation.
        const int Descriptor =
            openat(Entry.Directory, Entry.Name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        Fault = Descriptor < 0 ? errno : 0;
        if (Descriptor >= 0)
            close(Descriptor);
        else
            Entry.State.store(SlotClaimed);
        if (Fault == 0)
            Temporary = Directory + '/' + Name;
    }
    if (Fault != 0) {
        close(Entry.Directory);
        Entry.State.store(SlotFree);
        return TFileError{Path, Fault};
    }
    Slot = Claimed;
    return std::nullopt;
}

std::optional<TFileError> TPendingFile::Commit() {
    assert(Pending());
    TPendingSlot& Entry = PendingSlots[Slot];
    // fsync before rename, as in WriteFileAtomically; the library has closed its descriptor.
    int Fault = 0;
    const int Descriptor = openat(Entry.Directory, Entry.Name, O_RDONLY | O_CLOEXEC);
    if (Descriptor < 0)
        Fault = errno;
    else if (fsync(Descriptor) != 0 && errno != EINVAL)
        Fault = errno;
    if (Descriptor >= 0)
        close(Descriptor);
    if (Fault == 0 && BeforeRename)
        BeforeRename(Temporary.c_str());
    if (Fault == 0 && renameat(Entry.Directory, Entry.Name, AT_FDCWD, Target.c_str()) != 0)
        Fault = errno;
    if (Fault != 0) {
        Abandon();
        return TFileError{Path, Fault};
    }
    Entry.State.store(SlotClaimed);
    close(Entry.Directory);
    Entry.State.store(SlotFree);
    Slot = -1;
    return std::nullopt;
}

void TPendingFile::Abandon() {
    if (Slot < 0)
        return;
    TPendingSlot& Entry = PendingSlots[Slot];
    unlinkat(Entry.Directory, Entry.Name, 0);
    Entry.State.store(SlotClaimed);
    close(Entry.Directory);
    Entry.State.store(SlotFree);
    Slot = -1;
}

void RemoveTemporaryFileOnSignals() {
    for (int Signal : CleanedSignals) {
        struct sigaction Old;
        if (sigaction(Signal, nullptr, &Old) == 0 && Old.sa_handler == SIG_IGN)
            continue; // e.g. SIGHUP under nohup: the caller wants the signal ignored
        struct sigaction Action {};
        Action.sa_handler = OnCleanedSignal;
        sigemptyset(&Action.sa_mask);
        for (int Other : CleanedSignals)
            sigaddset(&Action.sa_mask, Other); // one cleanup at a time
        Action.sa_flags = SA_RESETHAND;
        sigaction(Signal, &Action, nullptr);
    }
}

void SetBeforeRenameHook(void (*Hook)(const char*)) {
    BeforeRename = Hook;
}

} // namespace wimmelfeld
