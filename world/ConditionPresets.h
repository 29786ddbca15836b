// The presets of the conditions that a teacher picks in one click, in the German words of the
// window's dialog "Bedingungen" and the browser page's: one table for both.
#pragma once

#include "Conditions.h"

#include <string>
#include <vector>

namespace wimmelfeld {

// A preset: its name on the button, what it does in a sentence (both UTF-8), and the conditions
// it puts in force: the defaults with one thing changed, so that a run under it compares with
// a run under "Grundeinstellung" as an experiment with its control.
struct TConditionPreset {
    std::string Name;
    std::string Meaning;
    TConditions Conditions;
};
const std::vector<TConditionPreset>& ConditionPresets();

} // namespace wimmelfeld
