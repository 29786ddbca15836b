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

// Whether Preset names the condition Info: its value differs from the default, or the preset is
// the control, which names every one.
bool PresetNames(const TConditionPreset& Preset, const TConditionInfo& Info);
// Current with the values Preset names set as the preset has them, the others kept. A garden
// centre that a named radius leaves outside its range moves to the range's nearer end, so the
// result is valid whenever Current is.
TConditions WithPreset(const TConditionPreset& Preset, const TConditions& Current);
// What the preset's button says over its name (UTF-8), in the window and the page alike: its
// meaning and, on a line of its own, the conditions it names by their labels, or for the
// control that it puts every one back.
std::string PresetToolTip(const TConditionPreset& Preset);

} // namespace wimmelfeld
