/*
 * Turns a condition fault into the page's German refusal, naming the allowed range and the refused
 * value.
 */
#include "ConditionsRefusal.h"

namespace wimmelfeld {

std::string ConditionsRefusalReason(const TConditionFault& Fault) {
    std::string Text = std::string(Fault.Info->Label) + " nimmt ganze Zahlen von " +
                       std::to_string(Fault.Min) + " bis " + std::to_string(Fault.Max);
    // A range that depends on the garden radius names that radius and, after the value, why it
    // applies.
    if (Fault.Radius)
        Text += " bei Radius " + std::to_string(*Fault.Radius);
    Text += ", nicht " + std::to_string(Fault.Value);
    if (Fault.Radius)
        Text += "; Garten und Startfeld des letzten Tiers müssen ins Feld passen";
    return Text;
}

} // namespace wimmelfeld
