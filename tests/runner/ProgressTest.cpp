// The progress bar: on a terminal for runs that last, never on a pipe or a file, never in the
// CSV.
#include "Runner.h"
#include "RunnerTestSupport.h"
#include "StatisticsCsv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace wimmelfeld::runner::test {
namespace {

enum class TSink { Terminal, Pipe, File };

struct TProgressCase {
    std::string Label;
    TSink Sink;
    std::chrono::milliseconds Delay;
    bool BarExpected;
    std::vector<std::string> Args = {"--seed", "2", "--ticks", "3000"};
    std::string Shows = " of 3000"; // in the bar's line, where one is expected
};

void PrintTo(const TProgressCase& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

// stderr for the run, and what reached the other end of it afterwards.
class TErrSink {
public:
    explicit TErrSink(TSink Kind) {
        int Fds[2] = {-1, -1};
        switch (Kind) {
        case TSink::Terminal:
            if (openpty(&Fds[0], &Fds[1], nullptr, nullptr, nullptr) != 0)
                throw std::runtime_error("no pseudo-terminal");
            break;
        case TSink::Pipe:
            if (pipe(Fds) != 0)
                throw std::runtime_error("no pipe");
            break;
        case TSink::File:
            Stream = std::tmpfile();
            return;
        }
        ReadEnd = Fds[0];
        fcntl(ReadEnd, F_SETFL, O_NONBLOCK);
        Stream = fdopen(Fds[1], "w");
    }
    ~TErrSink() {
        if (Stream)
            std::fclose(Stream);
        if (ReadEnd >= 0)
            close(ReadEnd);
    }
    std::FILE* Stream = nullptr;

    std::string Received() {
        std::fflush(Stream);
        if (ReadEnd < 0) {
            std::rewind(Stream);
            std::string Text;
            for (int C; (C = std::fgetc(Stream)) != EOF;)
                Text += char(C);
            return Text;
        }
        std::string Text;
        char Buffer[4096];
        ssize_t Count;
        while ((Count = read(ReadEnd, Buffer, sizeof Buffer)) > 0)
            Text.append(Buffer, std::size_t(Count));
        return Text;
    }

private:
    int ReadEnd = -1;
};

class ProgressBar : public testing::TestWithParam<TProgressCase> {};

TEST_P(ProgressBar, ShowsOnATerminalOnlyAfterItsDelay) {
    const TProgressCase& Case = GetParam();
    TErrSink Err(Case.Sink);
    std::FILE* Out = std::tmpfile();
    ASSERT_NE(Out, nullptr);
    const std::vector<std::string_view> Args(Case.Args.begin(), Case.Args.end());
    TRunSettings Settings;
    Settings.ProgressDelay = Case.Delay;
    EXPECT_EQ(RunProgram(Args, Out, Err.Stream, Settings), 0);

    const std::string Shown = Err.Received();
    if (Case.BarExpected) {
        EXPECT_NE(Shown.find("] "), std::string::npos) << Shown;
        EXPECT_NE(Shown.find(Case.Shows), std::string::npos) << Shown;
        // The line is erased at the end, so the terminal is left clean.
        EXPECT_TRUE(Shown.ends_with("\r\033[K")) << Shown;
    } else {
        EXPECT_EQ(Shown, "");
    }

    std::fflush(Out);
    std::rewind(Out);
    // The bar goes to stderr only: stdout starts with the header, unbroken.
    char Line[1024] = {}; // the header takes some 460 bytes
    ASSERT_NE(std::fgets(Line, sizeof Line, Out), nullptr);
    EXPECT_EQ(std::string(Line), std::string(StatisticsHeader) + '\n');
    std::fclose(Out);
}

using namespace std::chrono_literals;

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressBar,
    testing::Values(TProgressCase{"TerminalLongRun", TSink::Terminal, 0ms, true},
                    // 3000 ticks take milliseconds: well within the default moment
                    TProgressCase{"TerminalShortRun", TSink::Terminal,
                                  TProgressBar::DefaultDelay * 20, false},
                    // a sweep counts its seeds and the ticks of all of them
                    TProgressCase{"TerminalSweep",
                                  TSink::Terminal,
                                  0ms,
                                  true,
                                  {"--seeds", "1-3", "--jobs", "2", "--ticks", "20000"},
                                  " of 3 done, ticks "},
                    TProgressCase{"Pipe", TSink::Pipe, 0ms, false},
                    TProgressCase{"File", TSink::File, 0ms, false}),
    [](const testing::TestParamInfo<TProgressCase>& Info) { return Info.param.Label; });

} // namespace
} // namespace wimmelfeld::runner::test
