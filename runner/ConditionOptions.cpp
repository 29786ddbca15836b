/*
 * Reads the condition options --set, --change and --vary and writes the --conditions listing. Each
 * parser splits its text at commas, looks up each name in ConditionTable and reads each value
 * within that condition's Min and Max. Each returns an empty string on success, or else the reason
 * it refuses. The output argument is assigned only after the whole text is read, so a refused
 * option leaves it unchanged. ApplyValues writes a list of read values into a TConditions through
 * the table's member pointers.
 */
#include "ConditionOptions.h"

#include "DecimalNumber.h"
#include "History.h"
#include "Quote.h"

#include <algorithm>

namespace wimmelfeld::runner {

// Values are written in list order. Lists from ReadValues never name a condition twice, so for
// them the order does not change the result.
void ApplyValues(const TConditionValues& Values, TConditions& Conditions) {
    for (const TConditionValue& Value : Values)
        Conditions.*ConditionTable[Value.Condition].Field = Value.Value;
}

namespace {

// The place of the condition Name in ConditionTable, or why no condition has that name.
std::string FindName(std::string_view Name, int& Condition) {
    // The condition's number is its place in ConditionTable, found by pointer difference.
    if (const TConditionInfo* Info = FindCondition(Name)) {
        Condition = int(Info - ConditionTable.data());
        return {};
    }
    // An empty name is checked only after the lookup fails, so "=5" is refused for having no name
    // rather than for an unknown one.
    if (Name.empty())
        return "no condition named before '='";
    return "unknown condition " + QuoteShortened(Name) + " (the nearest is " +
           std::string(NearestConditionName(Name)) + "; --conditions lists them all)";
}

// One value of the condition Condition, in its range.
std::string ReadValue(int Condition, std::string_view Text, int& Value) {
    // The condition's own Min and Max bound the read, so the number fits back into an int.
    const TConditionInfo& Info = ConditionTable[Condition];
    std::uint64_t Number = 0;
    if (std::string Fault =
            ReadDecimal(std::uint64_t(Info.Min), std::uint64_t(Info.Max), Text, Number);
        !Fault.empty())
        return std::string(Info.Name) + ": " + Fault;
    Value = int(Number);
    return {};
}

// The parts of Text between commas, none empty; else why not.
std::string SplitAtCommas(std::string_view Text, std::vector<std::string_view>& Parts) {
    // Parts are appended, not cleared. An empty part is refused with its 1-based position. Tracing
    // "a,,b": after "a", Start is 2 and the next comma is at 2, giving "empty part at character
    // 3". A trailing comma in "a," gives the same message, because the end of text counts as the
    // next comma.
    for (std::size_t Start = 0;;) {
        const std::size_t Comma = std::min(Text.find(',', Start), Text.size());
        if (Comma == Start)
            return "empty part at character " + std::to_string(Start + 1) + " of " +
                   QuoteShortened(Text);
        Parts.push_back(Text.substr(Start, Comma - Start));
        if (Comma == Text.size())
            return {};
        Start = Comma + 1;
    }
}

// "NAME=VALUE[,NAME=VALUE...]", each condition once. NewWorld: whether the conditions of a
// new world may be among them.
std::string ReadValues(std::string_view Text, bool NewWorld, TConditionValues& Values) {
    // Empty text is refused here with a hint, rather than as an empty part at character 1.
    if (Text.empty())
        return "no condition given (write NAME=VALUE, see --conditions)";
    std::vector<std::string_view> Parts;
    if (std::string Fault = SplitAtCommas(Text, Parts); !Fault.empty())
        return Fault;
    TConditionValues Read;
    for (const std::string_view Part : Parts) {
        const std::size_t Equals = Part.find('=');
        if (Equals == std::string_view::npos)
            return QuoteShortened(Part) + " is not NAME=VALUE";
        TConditionValue Value;
        if (std::string Fault = FindName(Part.substr(0, Equals), Value.Condition); !Fault.empty())
            return Fault;
        const TConditionInfo& Info = ConditionTable[Value.Condition];
        // NewWorld is false only for --change, since a change during a run cannot reach a
        // condition read when the world is made.
        if (!NewWorld && Info.NewWorld)
            return std::string(Info.Name) +
                   " is a new world's condition, which no change during a run reaches (give it "
                   "with --set)";
        if (std::string Fault = ReadValue(Value.Condition, Part.substr(Equals + 1), Value.Value);
            !Fault.empty())
            return Fault;
        // A condition given twice is refused, so the order of the values never decides which one
        // wins.
        for (const TConditionValue& Earlier : Read)
            if (Earlier.Condition == Value.Condition)
                return std::string(Info.Name) + " is given twice";
        Read.push_back(Value);
    }
    Values = std::move(Read);
    return {};
}

// Text cut into lines of at most Width characters at blanks, each after Indent blanks.
std::string Wrapped(std::string_view Text, std::size_t Indent, std::size_t Width) {
    // Words are split at single blanks, and a word moves to a new line when Indent + line + 1 +
    // word would pass Width. With Indent 4 and Width 79, a line holds at most 75 characters of
    // text. A single word longer than that still stands alone on an overlong line.
    std::string Result, Line;
    for (std::size_t Start = 0; Start < Text.size();) {
        const std::size_t Blank = std::min(Text.find(' ', Start), Text.size());
        const std::string_view Word = Text.substr(Start, Blank - Start);
        if (!Line.empty() && Indent + Line.size() + 1 + Word.size() > Width) {
            Result += std::string(Indent, ' ') + Line + '\n';
            Line.clear();
        }
        if (!Line.empty())
            Line += ' ';
        Line += Word;
        Start = Blank + 1;
    }
    if (!Line.empty())
        Result += std::string(Indent, ' ') + Line + '\n';
    return Result;
}

} // namespace

std::string ParseSetOption(std::string_view Text, TConditionValues& Values) {
    return ReadValues(Text, true, Values);
}

std::string ParseChangeOption(std::string_view Text, TChangeOption& Change) {
    // The tick before the colon is read from 0 to MaxTicks, and the rest is read with NewWorld
    // false.
    const std::size_t Colon = Text.find(':');
    if (Colon == std::string_view::npos)
        return QuoteShortened(Text) + " is not TICK:NAME=VALUE[,NAME=VALUE...]";
    TChangeOption Read;
    if (std::string Fault = ReadDecimal(0, MaxTicks, Text.substr(0, Colon), Read.Tick);
        !Fault.empty())
        return "tick " + Fault;
    if (std::string Fault = ReadValues(Text.substr(Colon + 1), false, Read.Values); !Fault.empty())
        return Fault;
    Change = std::move(Read);
    return {};
}

std::string ParseVaryOption(std::string_view Text, TVaryOption& Vary) {
    // The name is looked up even without an '=', so "foo" is refused as an unknown condition,
    // while a known name with no '=' or nothing after it is refused for having no values.
    const std::size_t Equals = Text.find('=');
    TVaryOption Read;
    if (std::string Fault = FindName(Text.substr(0, Equals), Read.Condition); !Fault.empty())
        return Fault;
    const std::string_view Name = ConditionTable[Read.Condition].Name;
    if (Equals == std::string_view::npos || Equals + 1 == Text.size())
        return std::string(Name) + " has no values (write " + std::string(Name) + "=V1,V2,...)";
    std::vector<std::string_view> Parts;
    if (std::string Fault = SplitAtCommas(Text.substr(Equals + 1), Parts); !Fault.empty())
        return std::string(Name) + ": " + Fault;
    for (const std::string_view Part : Parts) {
        int Value = 0;
        if (std::string Fault = ReadValue(Read.Condition, Part, Value); !Fault.empty())
            return Fault;
        // The same value twice would run the same worlds twice.
        if (std::find(Read.Values.begin(), Read.Values.end(), Value) != Read.Values.end())
            return std::string(Name) + " " + std::to_string(Value) + " is given twice";
        Read.Values.push_back(Value);
    }
    Vary = std::move(Read);
    return {};
}

// An introduction wrapped at 79 columns, a blank line, and then for each condition in table order
// a line with its default, unit, range and any new-world note, followed by its meaning indented by
// four blanks.
std::string ConditionListText() {
    constexpr std::size_t Width = 79;
    std::string Text =
        Wrapped("The conditions of a run, with their defaults, units, ranges and meanings. "
                "--set NAME=VALUE sets them for the whole run, --change TICK:NAME=VALUE after a "
                "tick, and --vary NAME=V1,V2,... sweeps them. Those of a new world only are "
                "read when a new world is made, so neither --change nor --load reaches them.",
                0, Width) +
        '\n';
    // The defaults are those of a default-made TConditions, built once and kept.
    static const TConditions Defaults;
    for (const TConditionInfo& Info : ConditionTable) {
        Text += std::string(Info.Name) + ": default " + std::to_string(Defaults.*Info.Field) + " " +
                std::string(Info.UnitEnglish) + ", " + std::to_string(Info.Min) + " to " +
                std::to_string(Info.Max);
        // The garden's centre is bounded by the radius too: say where, at the default radius.
        if (Info.Field == &TConditions::GardenX || Info.Field == &TConditions::GardenY) {
            const TCentreRange Range = Info.Field == &TConditions::GardenX
                                           ? GardenXRange(Defaults.GardenRadius)
                                           : GardenYRange(Defaults.GardenRadius);
            Text += " (" + std::to_string(Range.Min) + " to " + std::to_string(Range.Max) +
                    " with garden-radius " + std::to_string(Defaults.GardenRadius) + ")";
        }
        if (Info.NewWorld)
            Text += ", new world only";
        Text += '\n' + Wrapped(Info.Meaning, 4, Width);
    }
    return Text;
}

} // namespace wimmelfeld::runner
