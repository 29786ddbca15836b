// The keys of the window and the page: one table of key and command that both faces read, so
// that a key means the same in each. Keys are named as the browser's KeyboardEvent.code and
// Qt's QKeySequence::fromString both spell them ("F2", "Space"); a key is taken only without
// Ctrl, Alt, Meta or Shift.
#pragma once

#include "FieldOverlays.h"

#include <array>
#include <string_view>

namespace wimmelfeld {

enum class TCommand {
    ShowHistory,     // "Verlauf": shows the history
    ToggleTimeLapse, // "Zeitraffer" on or off
    ShowConditions,  // "Bedingungen …": shows the conditions dialog
    ToggleColours,   // "Farben"
    ToggleTrails,    // "Spuren"
    ToggleHeat,      // "Aufenthalt"
    RunOrPause,      // "Weiter" or "Pause", whichever is seen; neither before the first "Neu"
};

struct TKeyBinding {
    std::string_view Key;
    TCommand Command;
    std::string_view Name; // the command's name as the page's bindings give it
};

// Every key of both faces, in the order of the keys. F5 is a browser's reload elsewhere; here
// it is the habit colours, as on the desktop. The space bar belongs to a focused control that
// takes it itself (a button it clicks, a field typed in) before it is "Weiter" or "Pause".
inline constexpr std::array<TKeyBinding, 7> KeyTable{{
    {"F2", TCommand::ShowHistory, "showHistory"},
    {"F3", TCommand::ToggleTimeLapse, "toggleTimeLapse"},
    {"F4", TCommand::ShowConditions, "showConditions"},
    {"F5", TCommand::ToggleColours, "toggleColours"},
    {"F6", TCommand::ToggleTrails, "toggleTrails"},
    {"F7", TCommand::ToggleHeat, "toggleHeat"},
    {"Space", TCommand::RunOrPause, "runOrPause"},
}};

// The binding of Key, none for a key that the faces leave alone.
const TKeyBinding* FindKey(std::string_view Key);

// On with the overlay that Command toggles turned over; On itself for a command that toggles
// none.
TOverlayOptions Toggled(TOverlayOptions On, TCommand Command);

} // namespace wimmelfeld
