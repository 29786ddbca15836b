/*
 * Replaces the C library's close for the whole process. While FailTemporaryClose is set, a
 * descriptor that is open for writing and whose path names a writer's temporary file is still
 * closed, but the call reports EIO and counts the failure in TemporaryCloses.
 */
#include "FailingClose.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace wimmelfeld::test {

bool FailTemporaryClose = false;
int TemporaryCloses = 0;

std::string PathOf(int Descriptor) {
    char Link[64];
    std::snprintf(Link, sizeof Link, "/proc/self/fd/%d", Descriptor);
    char Target[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from the returned length; a
    // failure (-1) gives "".
    const ssize_t Length = readlink(Link, Target, sizeof Target - 1);
    return Length > 0 ? std::string(Target, std::size_t(Length)) : std::string();
}

bool IsTemporary(const std::string& Path) {
    return std::filesystem::path(Path).filename().string().starts_with(".wimmelfeld-");
}

namespace {

bool Writes(int Descriptor) {
    const int Flags = fcntl(Descriptor, F_GETFL);
    return Flags >= 0 && (Flags & O_ACCMODE) != O_RDONLY;
}

} // namespace

} // namespace wimmelfeld::test

extern "C" int close(int Descriptor) {
    using namespace wimmelfeld::test;
    // The path and access mode are read before closing, since afterwards the /proc link and fcntl
    // no longer see the descriptor.
    const bool Fail = FailTemporaryClose && IsTemporary(PathOf(Descriptor)) && Writes(Descriptor);
    // The system call itself: the descriptor is closed whatever is reported.
    const long Result = syscall(SYS_close, Descriptor);
    if (Fail) {
        ++TemporaryCloses;
        errno = EIO;
        return -1;
    }
    return int(Result);
}
