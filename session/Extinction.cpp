/*
 * Builds the extinction texts that both faces show, grouping the tick as the history's axes do.
 */
#include "Extinction.h"

#include "AxisNumbers.h"

namespace wimmelfeld {

std::string ExtinctionSentence(std::uint64_t Tick) {
    return "Alle Tiere sind ausgestorben (Takt " + figure::GroupedNumber(Tick) + ").";
}

std::string ExtinctionAdvice() {
    return "„Neu“ macht eine neue Welt, „Welt laden“ im Verlauf holt eine gespeicherte.";
}

std::string ExtinctionText(const TRun& Run) {
    // An empty optional means a beast still lives.
    const std::optional<std::uint64_t> Tick = Run.ExtinctAt();
    return Tick ? ExtinctionSentence(*Tick) : std::string();
}

} // namespace wimmelfeld
