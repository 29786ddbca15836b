/*
 * Runs the plot program in-process on temporary files, or a shell command in a child process with
 * its output redirected to files in a scratch directory. Either way the exit status and the
 * captured stdout and stderr come back in a TRunResult. ShellQuote builds the text that RunShell's
 * command lines embed.
 */
#include "PlotTestSupport.h"

#include "Plotter.h"
#include "RunnerTestSupport.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The spawned shell inherits this process's environment, so variables such as QT_QPA_PLATFORM
// reach the command.
extern char** environ;

namespace wimmelfeld::plot::test {

using runner::test::ReadStream;

TRunResult PlotInProcess(const std::vector<std::string>& Args, const std::string& Input,
                         const TPlotSettings& Settings) {
    std::FILE* In = std::tmpfile();
    std::FILE* Out = std::tmpfile();
    std::FILE* Err = std::tmpfile();
    if (!In || !Out || !Err)
        throw std::runtime_error("cannot make temporary files");
    std::fwrite(Input.data(), 1, Input.size(), In);
    // Rewinding lets PlotProgram read the input from its start; otherwise it would find the stream
    // at its end and see nothing.
    std::rewind(In);
    const std::vector<std::string_view> Views(Args.begin(), Args.end());
    TRunResult Result;
    Result.Status = PlotProgram(Views, In, Out, Err, Settings);
    Result.Out = ReadStream(Out);
    Result.Err = ReadStream(Err);
    for (std::FILE* File : {In, Out, Err})
        std::fclose(File);
    return Result;
}

TRunResult RunShell(const std::string& Command) {
    runner::test::TScratchDir Capture;
    const std::string OutFile = Capture / "stdout";
    const std::string ErrFile = Capture / "stderr";
    std::string Shell = "/bin/sh", Flag = "-c", Line = Command;
    char* Argv[] = {Shell.data(), Flag.data(), Line.data(), nullptr};

    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, OutFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, ErrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t Child = 0;
    const int Fault = posix_spawn(&Child, Argv[0], &Actions, nullptr, Argv, environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (Fault != 0)
        throw std::runtime_error("cannot start /bin/sh");
    int WaitStatus = 0;
    // A signal can interrupt waitpid with EINTR, so the wait is retried until the child's status
    // is collected.
    while (waitpid(Child, &WaitStatus, 0) < 0 && errno == EINTR) {
    }
    TRunResult Result;
    // A child ended by a signal has no exit status and is reported as -1.
    Result.Status = WIFEXITED(WaitStatus) ? WEXITSTATUS(WaitStatus) : -1;
    Result.Out = runner::test::ReadFile(OutFile);
    Result.Err = runner::test::ReadFile(ErrFile);
    return Result;
}

std::string ShellQuote(const std::string& Text) {
    std::string Quoted = "'";
    for (char C : Text)
        Quoted += C == '\'' ? std::string("'\\''") : std::string(1, C);
    Quoted += '\'';
    return Quoted;
}

} // namespace wimmelfeld::plot::test
