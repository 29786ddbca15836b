// Helpers for the runner's tests: running the built program or the in-process runner with
// captured streams, scratch directories, files and CSV lines.
#pragma once

#include "FileTestSupport.h"

#include <cstdio>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

namespace wimmelfeld::runner::test {

struct TRunResult {
    int Status = -1;        // exit status, or -1 when the program did not exit normally
    int Signal = 0;         // the signal that ended the program, or 0
    long PeakKilobytes = 0; // the program's peak resident size (ru_maxrss), in KiB
    std::string Out;
    std::string Err;
};

// Limits the started program runs under.
struct TChildLimits {
    // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored so that a write past it fails with EFBIG.
    rlim_t FileSize = RLIM_INFINITY;
    // When not 0: SIGALRM ends the program after this many seconds (an alarm outlives exec),
    // so that a program that waits for ever fails its test instead of hanging it.
    unsigned Seconds = 0;
};

// Starts the built wimmelfeld-run with Args, stdin from /dev/null, stdout and stderr to the
// given files; returns its process id.
pid_t StartBinary(const std::vector<std::string>& Args, const std::string& OutFile,
                  const std::string& ErrFile, const TChildLimits& Limits = {});
// Waits for the child to end; fills Status, Signal and PeakKilobytes.
void WaitForChild(pid_t Child, TRunResult& Result);

// Runs the built wimmelfeld-run with Args. Its stdout goes to OutPath when given (e.g.
// /dev/full), else it is captured.
TRunResult RunBinary(const std::vector<std::string>& Args, const std::string& OutPath = {},
                     const TChildLimits& Limits = {});

// Calls RunProgram with Args and temporary files as stdout and stderr.
TRunResult RunInProcess(const std::vector<std::string>& Args);

// Scratch directories and files read whole: the helpers of the tests of files/.
using wimmelfeld::test::ReadFile;
using wimmelfeld::test::ReadStream;
using wimmelfeld::test::TScratchDir;

// Lines of Text split at LF; a final LF ends the last line rather than starting an empty one.
std::vector<std::string> Lines(const std::string& Text);
std::vector<std::string> Fields(const std::string& Line);

// True when Text is whole UTF-8: no character cut in two.
bool IsUtf8(const std::string& Text);

} // namespace wimmelfeld::runner::test
