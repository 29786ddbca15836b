#include "AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wimmelfeld {

namespace {

// mkstemp replaces the six X with a unique suffix.
std::string TemporaryTemplate(const std::string& Path) {
    return Path + ".tmp-XXXXXX";
}

// Creates the temporary file; returns its descriptor and leaves its name in Name, or -1 with
// errno set.
int CreateTemporary(const std::string& Path, std::string& Name) {
    Name = TemporaryTemplate(Path);
    return mkstemp(Name.data());
}

bool IsDirectory(const std::string& Path) {
    struct stat Status;
    return stat(Path.c_str(), &Status) == 0 && S_ISDIR(Status.st_mode);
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

} // namespace

std::string TFileError::Message() const {
    return "cannot write '" + Path + "': " + std::strerror(Errno);
}

std::optional<TFileError> CheckWritable(const std::string& Path) {
    if (IsDirectory(Path))
        return TFileError{Path, EISDIR};
    std::string Name;
    const int Descriptor = CreateTemporary(Path, Name);
    if (Descriptor < 0)
        return TFileError{Path, errno};
    close(Descriptor);
    unlink(Name.c_str());
    return std::nullopt;
}

std::optional<TFileError> WriteFileAtomically(const std::string& Path, std::string_view Bytes) {
    std::string Name;
    const int Descriptor = CreateTemporary(Path, Name);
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
    if (Done && rename(Name.c_str(), Path.c_str()) != 0) {
        Done = false;
        Fault = errno;
    }
    if (!Done) {
        unlink(Name.c_str());
        return TFileError{Path, Fault};
    }
    return std::nullopt;
}

} // namespace wimmelfeld
