// What the runner writes to stdout and stderr: a stream that remembers its first failure, and
// the program's one-line messages.
#pragma once

#include <cerrno>
#include <cstdio>
#include <string>

namespace wimmelfeld::runner {

// Writes to a stream and remembers the first failure with its errno, so that a full disk or
// a closed pipe on stdout becomes exit status 1 instead of a silently short CSV.
class TOutput {
public:
    explicit TOutput(std::FILE* Stream);

    // Text, whole lines, written whole: to a regular file (a run appended with >> to one) the
    // signals that stop a run (SIGINT, SIGTERM, SIGHUP) wait while it is written and flushed,
    // so that a stopped run ends after a whole row, never in the middle of one. A pipe or a
    // terminal is written as by Put: a reader that stalls must not hold a signal off.
    void PutWhole(const std::string& Text);
    void Put(const std::string& Text) {
        if (Fault == 0 && std::fwrite(Text.data(), 1, Text.size(), Stream) != Text.size())
            Fault = errno != 0 ? errno : EIO;
    }
    void Flush() {
        if (Fault == 0 && std::fflush(Stream) != 0)
            Fault = errno != 0 ? errno : EIO;
    }
    bool Failed() const { return Fault != 0; }
    int Error() const { return Fault; }

private:
    std::FILE* Stream;
    int Fault = 0;
    bool RegularFile = false;
};

// One message line on Err, after the program's name.
inline void Complain(std::FILE* Err, const std::string& Message) {
    std::fprintf(Err, "wimmelfeld-run: %s\n", Message.c_str());
}

} // namespace wimmelfeld::runner
