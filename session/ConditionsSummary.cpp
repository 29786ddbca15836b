#include "ConditionsSummary.h"

#include "Conditions.h"

#include <cstdint>
#include <vector>

namespace wimmelfeld {

namespace {

// Value with its digits in groups of three parted by a narrow no-break space (U+202F, UTF-8),
// as the window and the page write every number: "4 000".
std::string Grouped(int Value) {
    const std::string Digits = std::to_string(Value < 0 ? -std::int64_t(Value) : Value);
    std::string Text = Value < 0 ? "-" : "";
    for (std::size_t I = 0; I < Digits.size(); ++I) {
        if (I > 0 && (Digits.size() - I) % 3 == 0)
            Text += "\u202F";
        Text += Digits[I];
    }
    return Text;
}

// "Gartenradius 20". The unit stays in the dialog: in a line of several conditions it mostly
// repeats the label ("Tropfen im Feld 6 Tropfen").
std::string Named(const TConditionInfo& Info, int Value) {
    return std::string(Info.Label) + ' ' + Grouped(Value);
}

std::string Joined(const std::vector<std::string>& Parts) {
    std::string Text;
    for (const std::string& Part : Parts) {
        if (!Text.empty())
            Text += ", ";
        Text += Part;
    }
    return Text;
}

} // namespace

std::string ConditionsSummary(const TRun& Run) {
    static const TConditions Defaults;
    std::vector<std::string> InForce, Waiting;
    for (const TConditionInfo& Info : ConditionTable) {
        const int Now = Run.Conditions().*Info.Field;
        // A new world's condition shaped this world with the value it had at the last "Neu".
        const int Shaped = Info.NewWorld ? Run.StartConditions().*Info.Field : Now;
        if (Shaped != Defaults.*Info.Field)
            InForce.push_back(Named(Info, Shaped));
        if (Now != Shaped)
            Waiting.push_back(Named(Info, Now));
    }
    if (InForce.empty() && Waiting.empty())
        return {};
    std::string Text =
        "Bedingungen: " + (InForce.empty() ? std::string("Grundeinstellung") : Joined(InForce));
    if (!Waiting.empty())
        Text += "; bei „Neu“: " + Joined(Waiting);
    return Text;
}

std::string ConditionChangeText(const TConditions& Before, const TConditions& After) {
    std::vector<std::string> Changed;
    for (const TConditionInfo& Info : ConditionTable)
        if (!Info.NewWorld && Before.*Info.Field != After.*Info.Field)
            Changed.push_back(Named(Info, Before.*Info.Field) + " → " +
                              std::to_string(After.*Info.Field));
    return Joined(Changed);
}

} // namespace wimmelfeld
