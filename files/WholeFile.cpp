#include "WholeFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wimmelfeld {

namespace {

std::optional<TReadError> NotRegular(mode_t Mode) {
    using TType = TReadError::TType;
    TReadError Error;
    Error.Kind = TReadError::TKind::NotRegular;
    Error.Type = S_ISFIFO(Mode)                   ? TType::NamedPipe
                 : S_ISCHR(Mode) || S_ISBLK(Mode) ? TType::Device
                 : S_ISSOCK(Mode)                 ? TType::Socket
                                                  : TType::Other;
    return Error;
}

std::optional<TReadError> SystemError(int Errno) {
    TReadError Error;
    Error.Errno = Errno;
    return Error;
}

} // namespace

std::string TReadError::Reason() const {
    switch (Kind) {
    case TKind::System:
        return std::strerror(Errno);
    case TKind::TooLarge:
        return "larger than " + std::to_string(Limit >> 20) + " MiB";
    case TKind::NotRegular: {
        static constexpr const char* Names[] = {"a named pipe", "a device", "a socket",
                                                "a special file"};
        return std::string(Names[int(Type)]) + ", not a regular file";
    }
    }
    return {};
}

std::optional<TReadError> ReadWholeFile(const std::string& Path, std::size_t MaxBytes,
                                        std::string& Bytes) {
    Bytes.clear();
    // Judged before opening, since opening a device can act on it; judged again on the open
    // descriptor, in case the path was replaced between the two. O_NONBLOCK makes the open of
    // a named pipe return at once instead of waiting for a writer.
    struct stat Status;
    if (stat(Path.c_str(), &Status) != 0)
        return SystemError(errno);
    if (S_ISDIR(Status.st_mode))
        return SystemError(EISDIR);
    if (!S_ISREG(Status.st_mode))
        return NotRegular(Status.st_mode);
    int Descriptor;
    do
        Descriptor = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (Descriptor < 0 && errno == EINTR);
    if (Descriptor < 0)
        return SystemError(errno);
    std::optional<TReadError> Fault;
    if (fstat(Descriptor, &Status) != 0) {
        Fault = SystemError(errno);
    } else if (S_ISDIR(Status.st_mode)) {
        Fault = SystemError(EISDIR);
    } else if (!S_ISREG(Status.st_mode)) {
        Fault = NotRegular(Status.st_mode);
    } else if (std::uint64_t(Status.st_size) > MaxBytes) {
        Fault = TReadError{TReadError::TKind::TooLarge, 0, MaxBytes, {}};
    } else {
        // The size is a hint only: the file may grow or shrink while it is read.
        Bytes.reserve(std::size_t(Status.st_size));
        char Buffer[65536];
        for (;;) {
            const ssize_t Count = read(Descriptor, Buffer, sizeof Buffer);
            if (Count < 0 && errno == EINTR)
                continue;
            if (Count < 0) {
                Fault = SystemError(errno);
                break;
            }
            if (Count == 0)
                break;
            if (std::size_t(Count) > MaxBytes - Bytes.size()) {
                Fault = TReadError{TReadError::TKind::TooLarge, 0, MaxBytes, {}};
                break;
            }
            Bytes.append(Buffer, std::size_t(Count));
        }
    }
    close(Descriptor);
    if (Fault)
        Bytes.clear();
    return Fault;
}

} // namespace wimmelfeld
