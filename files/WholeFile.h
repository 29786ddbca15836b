// Reading a file whole into memory, for files that a program takes as its input (a saved
// world): only a regular file of bounded size, opened so that nothing can make the reader
// wait. A named pipe would block the open until some writer appears, and a device such as
// /dev/zero never ends, so both are refused at once instead of being read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace wimmelfeld {

struct TReadError {
    enum class TKind {
        System,     // the system refused: Errno says why (no such file, no permission, ...)
        TooLarge,   // longer than the limit the caller gave
        NotRegular, // a named pipe, a device or a socket (a folder is System's EISDIR)
    };
    // For NotRegular: what the path names instead.
    enum class TType { NamedPipe, Device, Socket, Other };
    TKind Kind = TKind::System;
    int Errno = 0;             // for System
    std::size_t Limit = 0;     // for TooLarge, in bytes
    TType Type = TType::Other; // for NotRegular

    // The reason in plain English, e.g. "a named pipe, not a regular file".
    std::string Reason() const;
};

// Reads the regular file at Path into Bytes, at most MaxBytes of it; on failure Bytes is empty.
// Never waits for another process: what is not a regular file is refused before a byte is
// read. A symbolic link is followed.
std::optional<TReadError> ReadWholeFile(const std::string& Path, std::size_t MaxBytes,
                                        std::string& Bytes);

} // namespace wimmelfeld
