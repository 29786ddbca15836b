// Files that appear at their path only when complete: written under a temporary name in the
// same directory, then renamed over the path, so a failed or interrupted write never leaves
// a half-written file where one was asked for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wimmelfeld {

struct TFileError {
    std::string Path; // the path asked for, not the temporary name
    int Errno = 0;

    // "cannot write 'PATH': REASON", REASON being the system's text for Errno.
    std::string Message() const;
};

// Checks early, before a long run, that Path could be written: it is not a directory and a
// file can be created beside it. Leaves nothing behind.
std::optional<TFileError> CheckWritable(const std::string& Path);

// Writes Bytes to a new temporary file beside Path, flushes it to the disk and renames it to
// Path, replacing what was there. The file gets the mode a newly created file would get
// (0666 less the umask). On failure the temporary file is removed and Path is untouched.
std::optional<TFileError> WriteFileAtomically(const std::string& Path, std::string_view Bytes);

} // namespace wimmelfeld
