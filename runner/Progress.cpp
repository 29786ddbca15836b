/*
 * Draws TProgressBar's single line on its stream. Update first draws after the constructor's
 * delay, then at most once per RedrawInterval. Draw rebuilds the whole line from the counts and
 * begins it with a carriage return, so each draw overwrites the last. Hide erases the line, but
 * only if something was drawn.
 */
#include "Progress.h"

#include <string>

#include <unistd.h>

namespace wimmelfeld::runner {

namespace {

constexpr std::chrono::milliseconds RedrawInterval{100};
constexpr int BarWidth = 30; // characters between the brackets

} // namespace

TProgressBar::TProgressBar(std::FILE* Stream, std::uint64_t Total, std::chrono::milliseconds Delay,
                           std::uint64_t Seeds, const char* Unit)
    : Stream(Stream), Total(Total), Seeds(Seeds), Unit(Unit),
      Enabled(Total > 0 && isatty(fileno(Stream)) == 1), Start(std::chrono::steady_clock::now()),
      NextDraw(Start + Delay) {}

void TProgressBar::Update(std::uint64_t Done, std::uint64_t DoneSeeds) {
    if (!Enabled)
        return;
    const auto Now = std::chrono::steady_clock::now();
    if (Now < NextDraw)
        return;
    NextDraw = Now + RedrawInterval;
    Draw(Done, DoneSeeds);
}

void TProgressBar::Draw(std::uint64_t Done, std::uint64_t DoneSeeds) {
    // long double keeps the fraction sound for tick counts beyond 2^53.
    const long double Fraction = (long double)Done / (long double)Total;
    // For Done 45 of Total 120, Fraction is 0.375, which gives 11 filled characters out of 30 and
    // 37 percent.
    const int Filled = int(Fraction * BarWidth);
    const int Percent = int(Fraction * 100);
    std::string Line = "\r[";
    Line.append(std::size_t(Filled), '#');
    Line.append(std::size_t(BarWidth - Filled), ' ');
    Line += "] " + std::to_string(Percent) + "%  ";
    // With a seed or run count, the line shows runs or seeds done before the tick count; without
    // one, it shows ticks alone.
    if (Seeds > 0)
        Line += std::string(Unit) + " " + std::to_string(DoneSeeds) + " of " +
                std::to_string(Seeds) + " done, ticks ";
    else
        Line += "tick ";
    Line += std::to_string(Done) + " of " + std::to_string(Total);
    std::fputs(Line.c_str(), Stream);
    std::fflush(Stream);
    Shown = true;
}

void TProgressBar::Hide() {
    if (!Shown)
        return;
    std::fputs("\r\033[K", Stream); // back to the line's start, erase to its end
    std::fflush(Stream);
    Shown = false;
}

} // namespace wimmelfeld::runner
