/*
 * Runs the built program as a child process with its streams redirected to files, waits for it and
 * reads what it wrote, or calls RunProgram in-process on temporary files. StartBinary and
 * WaitForChild are the two halves of RunBinary, which keeps the capture files in a TScratchDir and
 * reads them before that directory goes out of scope. The remaining helpers split CSV text into
 * lines and fields and check that bytes form whole UTF-8 characters.
 */
#include "RunnerTestSupport.h"

#include "Runner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include <csignal>

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wimmelfeld::runner::test {

pid_t StartBinary(const std::vector<std::string>& Args, const std::string& OutFile,
                  const std::string& ErrFile, const TChildLimits& Limits) {
    // Argv is built before fork because allocating in the child is not async-signal-safe. Its
    // pointers point into Words, which lives until execv in this frame and in the child's copy of
    // it.
    std::vector<std::string> Words{WIMMELFELD_RUN_BINARY};
    Words.insert(Words.end(), Args.begin(), Args.end());
    std::vector<char*> Argv;
    for (std::string& W : Words)
        Argv.push_back(W.data());
    Argv.push_back(nullptr);

    // The child's peak resident size counts the pages it shares with this process when forked;
    // giving freed memory back first (the long outputs of earlier tests) leaves it the child's.
    malloc_trim(0);
    const pid_t Child = fork();
    if (Child < 0)
        throw std::runtime_error("cannot fork");
    if (Child == 0) {
        // Only async-signal-safe calls between fork and exec; 127 tells of a failed start.
        const auto Redirect = [](int Descriptor, const char* Path, int Flags) {
            // The mode 0644 applies only when O_CREAT makes the file.
            const int Opened = open(Path, Flags, 0644);
            // The opened descriptor is closed after dup2, so only the standard descriptor stays
            // open into the program.
            return Opened >= 0 && dup2(Opened, Descriptor) >= 0 && close(Opened) == 0;
        };
        const int Write = O_WRONLY | O_CREAT | O_TRUNC;
        if (!Redirect(STDIN_FILENO, "/dev/null", O_RDONLY) ||
            !Redirect(STDOUT_FILENO, OutFile.c_str(), Write) ||
            !Redirect(STDERR_FILENO, ErrFile.c_str(), Write))
            _exit(127);
        if (Limits.FileSize != RLIM_INFINITY) {
            // Soft and hard limits alike, so the program cannot raise its own.
            const rlimit Limit{Limits.FileSize, Limits.FileSize};
            if (setrlimit(RLIMIT_FSIZE, &Limit) != 0)
                _exit(127);
            signal(SIGXFSZ, SIG_IGN); // kept across exec
        }
        if (Limits.Seconds != 0)
            alarm(Limits.Seconds);
        // execv takes the path as given, with no PATH search, and returns only on failure.
        execv(Argv[0], Argv.data());
        _exit(127);
    }
    return Child;
}

void WaitForChild(pid_t Child, TRunResult& Result) {
    int WaitStatus = 0;
    rusage Usage{};
    // Retries while a signal interrupts the wait, so the child is reaped and its usage counted.
    while (wait4(Child, &WaitStatus, 0, &Usage) < 0 && errno == EINTR) {
    }
    Result.PeakKilobytes = Usage.ru_maxrss;
    // A child ended by a signal, such as the SIGALRM of Limits.Seconds, gets Status -1 and its
    // signal number.
    Result.Status = WIFEXITED(WaitStatus) ? WEXITSTATUS(WaitStatus) : -1;
    Result.Signal = WIFSIGNALED(WaitStatus) ? WTERMSIG(WaitStatus) : 0;
}

TRunResult RunBinary(const std::vector<std::string>& Args, const std::string& OutPath,
                     const TChildLimits& Limits) {
    TScratchDir Capture;
    // An empty OutPath means capture; a given one, such as /dev/full, leaves Result.Out empty.
    const std::string OutFile = OutPath.empty() ? Capture / "stdout" : OutPath;
    const std::string ErrFile = Capture / "stderr";
    TRunResult Result;
    WaitForChild(StartBinary(Args, OutFile, ErrFile, Limits), Result);
    if (OutPath.empty())
        Result.Out = ReadFile(OutFile);
    Result.Err = ReadFile(ErrFile);
    return Result;
}

TRunResult RunInProcess(const std::vector<std::string>& Args) {
    std::FILE* Out = std::tmpfile();
    std::FILE* Err = std::tmpfile();
    if (!Out || !Err)
        throw std::runtime_error("cannot make temporary files");
    // The views point into Args's strings, which outlive the call.
    const std::vector<std::string_view> Views(Args.begin(), Args.end());
    TRunResult Result;
    Result.Status = RunProgram(Views, Out, Err);
    Result.Out = ReadStream(Out);
    Result.Err = ReadStream(Err);
    std::fclose(Out);
    std::fclose(Err);
    return Result;
}

// For example, "a\nb\n" gives {"a", "b"}, "a\n\nb" gives {"a", "", "b"}, and "" gives nothing.
std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> Result;
    std::size_t Start = 0;
    while (Start < Text.size()) {
        const std::size_t End = Text.find('\n', Start);
        if (End == std::string::npos) {
            Result.push_back(Text.substr(Start));
            break;
        }
        Result.push_back(Text.substr(Start, End - Start));
        Start = End + 1;
    }
    return Result;
}

// Splits at every comma, with no quoting: "a,,b" gives {"a", "", "b"}, and "" gives {""}. npos as
// the length takes the rest of the line.
std::vector<std::string> Fields(const std::string& Line) {
    std::vector<std::string> Result;
    std::size_t Start = 0;
    while (true) {
        const std::size_t End = Line.find(',', Start);
        Result.push_back(Line.substr(Start, End == std::string::npos ? End : End - Start));
        if (End == std::string::npos)
            return Result;
        Start = End + 1;
    }
}

// Each lead byte sets the character's length, 1 to 4, and every following byte of it must be a
// continuation byte (10xxxxxx). A lone continuation byte, 0x80 to 0xBF, gives length 0 and fails.
bool IsUtf8(const std::string& Text) {
    for (std::size_t I = 0; I < Text.size();) {
        const auto Lead = static_cast<unsigned char>(Text[I]);
        const std::size_t Length = Lead < 0x80    ? 1
                                   : Lead >= 0xF0 ? 4
                                   : Lead >= 0xE0 ? 3
                                   : Lead >= 0xC0 ? 2
                                                  : 0;
        // A character cut short by the end of Text fails as well, as in "\xe2\x82" alone.
        if (Length == 0 || I + Length > Text.size())
            return false;
        for (std::size_t K = 1; K < Length; ++K)
            if ((static_cast<unsigned char>(Text[I + K]) & 0xC0) != 0x80)
                return false;
        I += Length;
    }
    return true;
}

} // namespace wimmelfeld::runner::test
