// What both faces say once every beast has died: the history window's counter line and the
// page's message at the pause. Written here once, so that the window and the page say the same.
#pragma once

#include "Run.h"

#include <cstdint>
#include <string>

namespace wimmelfeld {

// "Alle Tiere sind ausgestorben (Takt 5 590 000)." for the tick the last beast died, grouped
// as the history's axes group ticks (narrow no-break spaces).
std::string ExtinctionSentence(std::uint64_t Tick);

// What a user can do then, in the page's words: a new world or a saved one.
std::string ExtinctionAdvice();

// The sentence for Run's extinction, empty while a beast lives (TRun::ExtinctAt).
std::string ExtinctionText(const TRun& Run);

} // namespace wimmelfeld
