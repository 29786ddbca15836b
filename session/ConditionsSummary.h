// The line of the history window and the browser page that names the conditions in force
// which differ from the defaults, in German words: one home for both faces.
#pragma once

#include "Run.h"

#include <string>

namespace wimmelfeld {

// What Run's history view shows of its conditions (UTF-8), empty while every one is at its
// default: "Bedingungen: Gartenradius 20, Mutationsschritt 0". A new world's conditions
// (showers, seed-beasts, seed-energy) count as those the world was made with; one changed
// since waits for the next "Neu" and is named after the others: "…; bei „Neu“: Starttiere 40".
std::string ConditionsSummary(const TRun& Run);

// What changed for the running world from Before to After (UTF-8), the conditions of a new
// world left out, as a chart labels the line at the change: "Futterenergie 40 → 30,
// Gartenradius 49 → 20"; empty when none of them changed.
std::string ConditionChangeText(const TConditions& Before, const TConditions& After);

} // namespace wimmelfeld
