// A progress bar on stderr for long runs, shown only when stderr is a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace wimmelfeld::runner {

class TProgressBar {
public:
    // Default wait before the bar first appears: a run that ends sooner shows nothing.
    static constexpr std::chrono::milliseconds DefaultDelay{500};

    // Stays silent unless Stream is a terminal and Total (ticks of all seeds) is above 0.
    // Seeds above 0 adds the seeds done of Seeds to the line, counted as Unit ("runs" for a
    // sweep of conditions).
    TProgressBar(std::FILE* Stream, std::uint64_t Total,
                 std::chrono::milliseconds Delay = DefaultDelay, std::uint64_t Seeds = 0,
                 const char* Unit = "seeds");
    ~TProgressBar() { Hide(); }
    TProgressBar(const TProgressBar&) = delete;
    TProgressBar& operator=(const TProgressBar&) = delete;

    // Done ticks of Total, DoneSeeds of Seeds. Reads the clock and redraws at most ten
    // times a second.
    void Update(std::uint64_t Done, std::uint64_t DoneSeeds = 0);

    // Erases the bar from its line, for output that shares the terminal (a statistics row
    // when stdout is the same terminal) and at the end of the run.
    void Hide();

    // True when the bar may appear (stderr is a terminal and there are ticks to run).
    bool Active() const { return Enabled; }

private:
    void Draw(std::uint64_t Done, std::uint64_t DoneSeeds);

    std::FILE* Stream;
    std::uint64_t Total;
    std::uint64_t Seeds;
    const char* Unit;
    bool Enabled;
    bool Shown = false;
    std::chrono::steady_clock::time_point Start;
    std::chrono::steady_clock::time_point NextDraw;
};

} // namespace wimmelfeld::runner
