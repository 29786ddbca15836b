/*
 * Looks up a key's binding in the shared table and flips the overlay that a command toggles.
 */
#include "KeyTable.h"

namespace wimmelfeld {

const TKeyBinding* FindKey(std::string_view Key) {
    // A linear search over the seven bindings.
    for (const TKeyBinding& Binding : KeyTable)
        if (Binding.Key == Key)
            return &Binding;
    return nullptr;
}

TOverlayOptions Toggled(TOverlayOptions On, TCommand Command) {
    switch (Command) {
    case TCommand::ToggleColours:
        On.Colours = !On.Colours;
        break;
    case TCommand::ToggleTrails:
        On.Trails = !On.Trails;
        break;
    case TCommand::ToggleHeat:
        On.Heat = !On.Heat;
        break;
    // Commands that toggle no overlay, such as the history or run commands, fall through here.
    default:
        break;
    }
    return On;
}

} // namespace wimmelfeld
