// Files that appear at their path only when complete: written under a temporary name in the
// same directory, then renamed over the path, so a failed or interrupted write never leaves
// a half-written file where one was asked for. A path that names no regular file (a device
// such as /dev/stdout or /dev/null, a FIFO) is written directly instead, never replaced; a
// symbolic link is followed, so the file it points to is replaced and the link stays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wimmelfeld {

struct TFileError {
    std::string Path; // the path asked for, not the temporary name
    int Errno = 0;

    // "cannot write 'PATH': REASON", REASON being the system's text for Errno and PATH cut
    // to a readable length.
    std::string Message() const;
};

// Checks early, before a long run, that Path could be written: it is not a directory, and a
// file can be created beside it (or, for a device or FIFO, it may be opened for writing).
// Leaves nothing behind.
std::optional<TFileError> CheckWritable(const std::string& Path);

// What a write to a named pipe does when no program reads it yet: wait for one (as a
// command-line program's output does), or fail at once with ENXIO (a window must not hang).
enum class TPipeReader { Wait, Required };

// Writes Bytes to a new temporary file beside Path (".wimmelfeld-" and six characters, so
// any name up to the system's limit works), flushes it to the disk and renames it to Path,
// replacing what was there. The file gets the mode a newly created file would get (0666
// less the umask). On failure the temporary file is removed and Path is untouched. A device
// or FIFO at Path is opened and written as it is; Reader says whether the open of a FIFO waits
// for its reader. Writes of one process run one at a time.
std::optional<TFileError> WriteFileAtomically(const std::string& Path, std::string_view Bytes,
                                              TPipeReader Reader = TPipeReader::Wait);

// A file that grows over a long time through a library that opens it by name (a film), and
// appears at its path only when finished: made under a temporary name beside the path
// (".wimmelfeld-", a hash of the path's file name, the process and a counter; the next pending
// file of the same path removes one that a killed process left), removed by the signals of
// RemoveTemporaryFileOnSignals like the temporary file of WriteFileAtomically, and renamed to
// the path by Commit. Destroyed before Commit, it removes the temporary file. Several may be
// pending at once, on any threads (MaxPendingFiles).
class TPendingFile {
public:
    // Pending files at once in one process: more than the runner's jobs (1024) with a film
    // each. The table the signal handler reads has room for this many.
    static constexpr int MaxPendingFiles = 1100;

    TPendingFile() = default;
    ~TPendingFile() { Abandon(); }
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;

    // Makes the empty temporary file beside Path (after symbolic links are followed), with
    // the mode a new file gets. A directory is refused (EISDIR), and so is a device, FIFO or
    // open descriptor (ESPIPE): such a file is rewritten at its end, which they cannot do.
    std::optional<TFileError> Create(const std::string& Path);
    bool Pending() const { return Slot >= 0; }
    // The temporary file's path, for the library to open.
    const std::string& TemporaryName() const { return Temporary; }
    // Flushes the temporary file to the disk and renames it to the path; on failure it is
    // removed and the path is untouched.
    std::optional<TFileError> Commit();
    // Removes the temporary file, if there is one.
    void Abandon();

private:
    std::string Path;      // as asked, for messages
    std::string Target;    // after symbolic links: what the rename replaces
    std::string Temporary; // the temporary file's path
    int Slot = -1;         // in the signal handler's table; -1: nothing pending
};

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary file of a write in progress and those
// of every TPendingFile, and then end the process with the signal's usual status. A signal the
// process ignores stays ignored. For a program whose WriteFileAtomically calls happen on one
// thread, such as wimmelfeld-run; pending files may be made on any.
void RemoveTemporaryFileOnSignals();

// For tests: called with the temporary file's name once it is complete, before the rename
// (nullptr: nothing is called).
void SetBeforeRenameHook(void (*Hook)(const char* TemporaryName));

} // namespace wimmelfeld
