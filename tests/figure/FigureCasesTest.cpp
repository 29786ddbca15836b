// The figure's numbers against the table of cases.json, which the web module's bindings answer
// too (tests/web-node/figure.test.mjs): the axes' steps, labels and ranges, the grouped
// numbers, the colours, the layout, the names a save offers, the panels' titles and lines,
// and each line's values over a small history handed over as columns.
#include "AxisNumbers.h"
#include "FigureColours.h"
#include "FigureLayout.h"
#include "FigurePanels.h"
#include "FileNames.h"
#include "HistoryColumns.h"
#include "OverlayColours.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wimmelfeld::figure::test {
namespace {

using nlohmann::json;

// Reads and parses the table once, on the first call, into a function-local static, so every test
// shares one parsed table. The path comes from the WIMMELFELD_FIGURE_CASES macro. A file that
// cannot be opened is recorded as a test failure before parsing is attempted.
const json& Cases() {
    static const json Table = [] {
        std::ifstream File(WIMMELFELD_FIGURE_CASES);
        EXPECT_TRUE(File) << "cannot read " << WIMMELFELD_FIGURE_CASES;
        return json::parse(File);
    }();
    return Table;
}

// A number of the table, null being NaN (an empty cell, a gap).
double Number(const json& Value) {
    // A gap in the table becomes a NaN here and turns back into null in AsTable, so gaps
    // round-trip through the code under test.
    return Value.is_null() ? std::nan("") : Value.get<double>();
}

// Converts an array element by element. For example, [1, null, 3] gives {1, NaN, 3}.
std::vector<double> Numbers(const json& Values) {
    std::vector<double> Result;
    for (const json& Value : Values)
        Result.push_back(Number(Value));
    return Result;
}

// Values with NaN as null, so that a gap compares equal to a gap.
json AsTable(const std::vector<double>& Values) {
    // Needed because NaN never equals NaN. Comparing vectors with gaps would always fail, but
    // comparing these JSON arrays treats two nulls as equal.
    json Result = json::array();
    for (const double Value : Values)
        Result.push_back(std::isnan(Value) ? json(nullptr) : json(Value));
    return Result;
}

// A case object's "shares" flag picks the measure (true is Shares, false is Means). Its "pooled"
// flag becomes the view's second field.
TTurnView ViewOf(const json& Case) {
    return {Case.at("shares").get<bool>() ? TTurnMeasure::Shares : TTurnMeasure::Means,
            Case.at("pooled").get<bool>()};
}

// Each case is an array [span, count, step]. The comparison is exact, so the function must
// reproduce the table's double bit for bit.
TEST(FigureCases, TickSteps) {
    for (const json& Case : Cases().at("tickStep")) {
        SCOPED_TRACE(Case.dump());
        EXPECT_EQ(TickStep(Case[0].get<double>(), Case[1].get<int>()), Case[2].get<double>());
    }
}

TEST(FigureCases, AxisValues) {
    for (const json& Case : Cases().at("axisValues")) {
        SCOPED_TRACE(Case.dump());
        EXPECT_EQ(AxisValues(Case[0].get<double>(), Case[1].get<double>(), Case[2].get<double>()),
                  Numbers(Case[3]));
    }
}

TEST(FigureCases, TickRanges) {
    for (const json& Case : Cases().at("tickRange")) {
        SCOPED_TRACE(Case.dump());
        // Case[2] holds the expected pair as [first, last].
        const auto [First, Last] = TickRange(Case[0].get<double>(), Case[1].get<double>());
        EXPECT_EQ(First, Case[2][0].get<double>());
        EXPECT_EQ(Last, Case[2][1].get<double>());
    }
}

TEST(FigureCases, TickAxisSteps) {
    for (const json& Case : Cases().at("tickAxisSteps")) {
        SCOPED_TRACE(Case.dump());
        EXPECT_EQ(TickAxisSteps(Case[0].get<double>(), Case[1].get<double>()), Case[2].get<int>());
    }
}

TEST(FigureCases, ValueAxes) {
    for (const json& Case : Cases().at("valueAxes")) {
        SCOPED_TRACE(Case.dump());
        const json& Wanted = Case[2];
        // The extra parentheses around the braced TValueAxes keep its commas from splitting the
        // macro's arguments. The four fields are compared as one value.
        EXPECT_EQ(
            ValueAxes(Case[0].get<int>(), Case[1].get<double>()),
            (TValueAxes{Wanted.at("countStep").get<double>(), Wanted.at("countTop").get<double>(),
                        Wanted.at("percentStep").get<double>(),
                        Wanted.at("angleStep").get<double>()}));
    }
}

TEST(FigureCases, GroupedNumbers) {
    for (const json& Case : Cases().at("groupedNumber")) {
        SCOPED_TRACE(Case.dump());
        // The number stays a string so it can be checked two ways: as an integer through
        // std::stoull and as the digit text itself. Both must give the same grouped text.
        const std::string Digits = Case[0].get<std::string>();
        EXPECT_EQ(GroupedNumber(std::stoull(Digits)), Case[1].get<std::string>());
        EXPECT_EQ(GroupedDigits(Digits), Case[1].get<std::string>());
    }
}

TEST(FigureCases, Colours) {
    const json& Wanted = Cases().at("colours");
    // Walks the code's named colours. Any colour the table lacks makes json's at() throw, which
    // fails the test.
    for (const auto& [Name, Colour] : NamedColours)
        EXPECT_EQ(HexColour(Colour), Wanted.at(std::string(Name)).get<std::string>()) << Name;
    EXPECT_EQ(MarkerAlpha, Wanted.at("markerAlpha").get<int>());
    EXPECT_EQ(HexColour(TieColour), Wanted.at("tie").get<std::string>());
    for (std::size_t K = 0; K < TurnColours.size(); ++K) {
        EXPECT_EQ(HexColour(TurnColours[K]), Wanted.at("turns")[K].get<std::string>()) << K;
        EXPECT_EQ(HexColour(FieldTurnColours[K]), Wanted.at("fieldTurns")[K].get<std::string>())
            << K;
    }
    // Sizes are asserted before the loop, so the indexing below stays within the table's heat
    // list.
    ASSERT_EQ(Wanted.at("heat").size(), HeatPalette.size());
    for (std::size_t K = 0; K < HeatPalette.size(); ++K)
        EXPECT_EQ(HexColour(HeatPalette[K]), Wanted.at("heat")[K].get<std::string>()) << K;
    // Each heatColour case is [value, hex] and each habitColour case is [int, hex]. The message
    // carries the whole case because these loops use no SCOPED_TRACE.
    for (const json& Case : Cases().at("heatColour"))
        EXPECT_EQ(HexColour(HeatColour(Case[0].get<double>())), Case[1].get<std::string>())
            << Case.dump();
    for (const json& Case : Cases().at("habitColour"))
        EXPECT_EQ(HexColour(HabitColour(Case[0].get<int>())), Case[1].get<std::string>())
            << Case.dump();
}

TEST(FigureCases, LayoutAndFileNames) {
    const json& Layout = Cases().at("layout");
    // The size check catches a layout number that exists only in the table. The at() lookups below
    // catch one that exists only in the code.
    EXPECT_EQ(Layout.size(), LayoutNumbers.size() + 1); // and the font's family
    for (const auto& [Name, Value] : LayoutNumbers)
        EXPECT_EQ(Value, Layout.at(std::string(Name)).get<double>()) << Name;
    EXPECT_EQ(FontFamily, Layout.at("fontFamily").get<std::string>());
    const json& Names = Cases().at("fileNames");
    // Same two-sided check for the save names: equal sizes here, and at() throwing for a name the
    // table lacks.
    EXPECT_EQ(Names.size(), SaveNames.size());
    for (const auto& [What, Name] : SaveNames)
        EXPECT_EQ(Name, Names.at(std::string(What)).get<std::string>()) << What;
    const json& Texts = Cases().at("texts");
    EXPECT_EQ(TickAxisTitle, Texts.at("tickAxis").get<std::string>());
    EXPECT_EQ(CoalescenceName, Texts.at("coalescence").get<std::string>());
    // The note is checked for a count of 3 only.
    EXPECT_EQ(SummaryNote(3), Texts.at("summaryNote3").get<std::string>());
}

// The page's downloads: the plain names with the run's seed and tick.
TEST(FigureCases, SaveFileNames) {
    for (const json& Case : Cases().at("saveFileNames")) {
        SCOPED_TRACE(Case.dump());
        // Each case is [name, seed, tick, expected file name].
        EXPECT_EQ(SaveFileName(Case[0].get<std::string>(), Case[1].get<std::uint32_t>(),
                               Case[2].get<std::uint64_t>()),
                  Case[3].get<std::string>());
    }
}

TEST(FigureCases, PanelsTitlesAndLines) {
    for (const json& Case : Cases().at("shownPanels")) {
        SCOPED_TRACE(Case.dump());
        // The two flags form the view as in ViewOf: shares or means, then pooled.
        const std::size_t Count =
            ShownPanelCount({Case[0].get<bool>() ? TTurnMeasure::Shares : TTurnMeasure::Means,
                             Case[1].get<bool>()});
        ASSERT_EQ(Count, Case[2].size());
        for (std::size_t I = 0; I < Count; ++I)
            EXPECT_EQ(PanelKey(TFigurePanel(I)), Case[2][I].get<std::string>());
    }
    // "turns" is not a panel key, so the lookup gives no panel.
    EXPECT_FALSE(PanelOfKey("turns"));
    for (const json& Case : Cases().at("panels")) {
        SCOPED_TRACE(Case.dump());
        const auto Panel = PanelOfKey(Case.at("panel").get<std::string>());
        ASSERT_TRUE(Panel);
        const TTurnView View = ViewOf(Case);
        EXPECT_EQ(PanelTitle(*Panel, View, Case.at("medians").get<bool>()),
                  Case.at("title").get<std::string>());
        EXPECT_EQ(PanelAxisTitle(*Panel, View), Case.at("axisTitle").get<std::string>());
        json Lines = json::array();
        // Each line is reduced to a [name, hex colour] pair, so the whole list compares as one
        // JSON array against the case's "lines".
        for (const TLineLooks& Line : PanelLines(*Panel, View))
            Lines.push_back({Line.Name, HexColour(Line.Colour)});
        EXPECT_EQ(Lines, Case.at("lines"));
    }
}

TEST(FigureCases, AngleTitles) {
    // "long" names no title length.
    EXPECT_FALSE(TitleLengthOf("long"));
    // Each case is [angle, angle, length key, expected title]. A null angle becomes std::nullopt.
    for (const json& Case : Cases().at("angleTitle")) {
        SCOPED_TRACE(Case.dump());
        const auto Length = TitleLengthOf(Case[2].get<std::string>());
        ASSERT_TRUE(Length);
        const auto Angle = [](const json& Value) {
            return Value.is_null() ? std::nullopt : std::optional<double>(Value.get<double>());
        };
        EXPECT_EQ(AngleTitle(Angle(Case[0]), Angle(Case[1]), *Length), Case[3].get<std::string>());
    }
}

// The history's columns as the page hands them over; Storage holds their numbers.
THistoryColumns ColumnsOf(const json& Table, std::map<std::string, std::vector<double>>& Storage) {
    // Converts every column of the table by name into Storage, gaps becoming NaN.
    for (const auto& [Name, Values] : Table.items())
        Storage[Name] = Numbers(Values);
    THistoryColumns Columns;
    Columns.Tick = Storage.at("tick");
    Columns.Population = Storage.at("population");
    Columns.InGarden = Storage.at("in_garden");
    for (std::size_t K = 0; K < std::size_t(GeneCount); ++K) {
        const std::string Turn = std::to_string(K + 1);
        // Column names carry the turn number from 1, so K = 0 reads "garden_turn1" and K = 5 reads
        // "garden_turn6". A missing column makes at() throw.
        Columns.GardenTurn[K] = Storage.at("garden_turn" + Turn);
        Columns.FieldTurn[K] = Storage.at("field_turn" + Turn);
        Columns.GardenHabit[K] = Storage.at("garden_habit" + Turn);
        Columns.FieldHabit[K] = Storage.at("field_habit" + Turn);
    }
    return Columns;
}

TEST(FigureCases, PanelValuesOfAHistory) {
    const json& History = Cases().at("history");
    std::map<std::string, std::vector<double>> Storage;
    const std::vector<TStatisticsRow> Rows =
        RowsOfColumns(ColumnsOf(History.at("columns"), Storage));
    // One row is expected per entry of the tick column.
    ASSERT_EQ(Rows.size(), History.at("columns").at("tick").size());
    EXPECT_EQ(AngleTitle(Rows.back()), History.at("lastAngleTitle").get<std::string>());
    // The extent depends only on the rows, so the tick range below is the same for every scale
    // case. Each case varies only ValueAxes' second argument, Case[0].
    const TRowsExtent Extent = RowsExtent(Rows);
    for (const json& Case : History.at("figureScales")) {
        SCOPED_TRACE(Case.dump());
        const json& Wanted = Case[1];
        // Every case must agree on one tick range, taken from the first and last tick of the
        // history.
        const auto [Min, Max] = TickRange(Extent.FirstTick, Extent.LastTick);
        EXPECT_EQ(Min, Wanted.at("tickMin").get<double>());
        EXPECT_EQ(Max, Wanted.at("tickMax").get<double>());
        EXPECT_EQ(
            ValueAxes(Extent.MostCount, Case[0].get<double>()),
            (TValueAxes{Wanted.at("countStep").get<double>(), Wanted.at("countTop").get<double>(),
                        Wanted.at("percentStep").get<double>(),
                        Wanted.at("angleStep").get<double>()}));
    }
    // Each case names a panel and a view. Its expected values are lists of lines, with null
    // wherever a line has a gap.
    for (const json& Case : History.at("panelValues")) {
        SCOPED_TRACE(Case.dump());
        const auto Panel = PanelOfKey(Case.at("panel").get<std::string>());
        ASSERT_TRUE(Panel);
        json Lines = json::array();
        for (const std::vector<double>& Line : PanelValues(Rows, *Panel, ViewOf(Case)))
            Lines.push_back(AsTable(Line));
        EXPECT_EQ(Lines, Case.at("values"));
    }
}

} // namespace
} // namespace wimmelfeld::figure::test
