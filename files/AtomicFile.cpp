#include "AtomicFile.h"

#include "Quote.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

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
