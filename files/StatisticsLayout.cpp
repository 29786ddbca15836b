/*
 * Recognises the header lines of the statistics CSV and reads the condition columns that follow
 * them. HeaderOf tells which of two layouts a line starts with: today's, or the shorter one
 * written before the habit shares. Its result is the prefix that ReadConditionColumns strips
 * before turning each further name into a rising index into ConditionTable, or a reason to refuse.
 */
#include "StatisticsLayout.h"

#include "Quote.h"
#include "StatisticsCsv.h"

#include <algorithm>

namespace wimmelfeld::plot {

namespace {

// Whether Line starts with Header, alone or followed by more columns.
bool StartsWithHeader(std::string_view Line, std::string_view Header) {
    // The comma test stops a longer first name that merely begins with Header's last column from
    // matching.
    return Line.starts_with(Header) && (Line.size() == Header.size() || Line[Header.size()] == ',');
}

} // namespace

std::array<std::string_view, FieldCount> ColumnNames() {
    // If the header held fewer names than FieldCount, the remaining entries stay empty.
    std::array<std::string_view, FieldCount> Names{};
    std::string_view Header = StatisticsHeader;
    for (std::string_view& Name : Names) {
        const std::size_t Comma = Header.find(',');
        Name = Header.substr(0, Comma);
        Header = Comma == std::string_view::npos ? std::string_view() : Header.substr(Comma + 1);
    }
    return Names;
}

std::optional<std::string_view> HeaderOf(std::string_view Line) {
    // Once, not for each of up to millions of rows.
    static const std::string_view Header = StatisticsHeader, Before = StatisticsHeaderBeforeHabits;
    // Today's header begins with the earlier one: a line that goes on with today's first column
    // after it is today's header cut or changed, not an earlier one with condition columns.
    static const std::string_view FirstNew =
        Header.substr(Before.size(), Header.find(',', Before.size() + 1) - Before.size());
    if (!Line.starts_with(Before))
        return std::nullopt;
    // Today's header is tried first because it is longer and begins with the earlier one.
    if (StartsWithHeader(Line, Header))
        return Header;
    if (StartsWithHeader(Line, Before) && !Line.substr(Before.size()).starts_with(FirstNew))
        return Before;
    return std::nullopt;
}

std::optional<std::string> ReadConditionColumns(std::string_view Line, std::string_view Header,
                                                std::vector<std::size_t>& Columns) {
    Columns.clear();
    // Header is a prefix of Line that ends at a comma or at the line's end, so each name left
    // below begins after a comma.
    Line.remove_prefix(Header.size());
    while (!Line.empty()) {
        Line.remove_prefix(1); // the comma
        const std::size_t Comma = Line.find(',');
        const std::string_view Name = Line.substr(0, Comma);
        // The comma is kept so the next pass removes it; a trailing comma yields an empty name.
        Line = Comma == std::string_view::npos ? std::string_view() : Line.substr(Comma);
        if (Name.empty())
            return std::string("empty column name after the statistics columns");
        const TConditionInfo* Info = FindCondition(Name);
        if (!Info)
            return "column " + QuoteShortened(Name) +
                   " is no condition of wimmelfeld-run (the nearest is " +
                   std::string(NearestConditionName(Name)) + ")";
        const std::size_t Index = std::size_t(Info - ConditionTable.data());
        // The duplicate test comes before the order test, because an index equal to the last one
        // passes the order test.
        if (std::find(Columns.begin(), Columns.end(), Index) != Columns.end())
            return "condition column " + std::string(Name) + " appears twice";
        if (!Columns.empty() && Index < Columns.back())
            return "condition column " + std::string(Name) + " comes after " +
                   std::string(ConditionTable[Columns.back()].Name) +
                   ", not in the order in which wimmelfeld-run writes them (that of its "
                   "--conditions)";
        Columns.push_back(Index);
    }
    return std::nullopt;
}

std::string NotTheHeader() {
    return "not the statistics CSV of wimmelfeld-run (the header must be '" +
           std::string(StatisticsHeader) + "')";
}

} // namespace wimmelfeld::plot
