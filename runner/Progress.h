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

    // Stays silent unless Stream is a terminal and Total is above 0.
    TProgressBar(std::FILE* Stream, std::uint64_t Total,
                 std::chrono::milliseconds Delay = DefaultDelay);
    ~TProgressBar() { Hide(); }
    TProgressBar(const TProgressBar&) = delete;
    TProgressBar& operator=(const TProgressBar&) = delete;

    // Done ticks of Total. Cheap enough to call every tick: it reads the clock only now and
    // then and redraws at most ten times a second.
    void Update(std::uint64_t Done);

    // Erases the bar from its line, for output that shares the terminal (a statistics row
    // when stdout is the same terminal) and at the end of the run.
    void Hide();

    // True when the bar may appear (stderr is a terminal and there are ticks to run).
    bool Active() const { return Enabled; }

private:
    void Draw(std::uint64_t Done);

    std::FILE* Stream;
    std::uint64_t Total;
    bool Enabled;
    bool Shown = false;
    std::chrono::steady_clock::time_point Start;
    std::chrono::steady_clock::time_point NextDraw;
};

} // namespace wimmelfeld::runner
