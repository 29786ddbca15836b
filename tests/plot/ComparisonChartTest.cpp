// The figure of several combinations of conditions: its columns and their names, the axes
// they share, each column's seeds summed up as the history figure sums them up, and the
// figure's files at their size.
#include "ComparisonChart.h"
#include "ChartFile.h"
#include "EvolutionChart.h"
#include "PlotTestSupport.h"
#include "SeedSummary.h"

#include <QImage>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace wimmelfeld::plot::test {
namespace {

using TPanel = TEvolutionChart::TPanel;
constexpr TPanel Panels[] = {TPanel::Population, TPanel::Garden, TPanel::Field};

// Three combinations of unlike shapes: three seeds to tick 2000; two seeds to tick 1500 whose
// population stands far above the others'; one seed from tick 500 on, its garden empty at
// every other row (gaps in its turn lines).
class ThreeCombinations : public testing::Test {
protected:
    ThreeCombinations() {
        Rows.resize(3);
        for (std::uint32_t Seed = 1; Seed <= 3; ++Seed)
            for (std::uint64_t Tick = 0; Tick <= 2000; Tick += 100)
                Rows[0].push_back(WithSeed(MakeRow(Tick, 20 + int(Seed * 3 + Tick / 200), 5,
                                                   10 + double(Seed), 30 + double(Tick) / 100),
                                           Seed));
        for (std::uint32_t Seed = 1; Seed <= 2; ++Seed)
            for (std::uint64_t Tick = 0; Tick <= 1500; Tick += 100)
                Rows[1].push_back(WithSeed(
                    MakeRow(Tick, 150 + int(Seed * 20 + Tick / 100), 40, 50, 5 * double(Seed)),
                    Seed));
        for (std::uint64_t Tick = 500; Tick <= 2000; Tick += 250)
            Rows[2].push_back(WithSeed(MakeRow(Tick, 12, Tick % 500 ? 0 : 3, 70, 60), 9));
        for (std::size_t C = 0; C < Rows.size(); ++C)
            Columns.push_back({Names[C], Rows[C]});
    }

    const std::vector<std::string> Names{"garden-radius 20", "garden-radius 49",
                                         "garden-radius 80"};
    std::vector<std::vector<TStatisticsRow>> Rows;
    std::vector<TChartColumn> Columns;
};

TEST_F(ThreeCombinations, GiveThreeNamedColumnsOnTheSameAxes) {
    const TComparisonChart Chart(Columns);
    for (std::size_t C = 0; C < Columns.size(); ++C)
        EXPECT_EQ(Chart.ColumnName(C).toStdString(), Names[C]);
    // The count axis holds the bands, as in the history figure: a seed far above its
    // column's upper quartile may lie off it.
    double Most = 0;
    for (const std::vector<TStatisticsRow>& Column : Rows)
        for (const charts::TTickSummary& At : charts::SummariseSeeds(Column).Ticks)
            Most = std::max(Most, At.Series[charts::PopulationSeries].Upper);
    for (TPanel Panel : Panels) {
        SCOPED_TRACE(int(Panel));
        const TComparisonChart::TRanges First = Chart.Ranges(0, Panel);
        // From the earliest tick of all (column 3 starts at 500) to the latest (column 2 ends
        // at 1500), and room for the highest count of all (column 2's, near 200), in every
        // column.
        EXPECT_EQ(First.XMin, 0);
        EXPECT_EQ(First.XMax, 2000);
        EXPECT_EQ(First.YMin, 0);
        if (Panel == TPanel::Population)
            EXPECT_GE(First.YMax, Most);
        else
            EXPECT_EQ(First.YMax, 100);
        for (std::size_t C = 1; C < Columns.size(); ++C)
            EXPECT_EQ(Chart.Ranges(C, Panel), First) << C;
    }
}

TEST_F(ThreeCombinations, EachColumnSumsUpItsSeedsAsTheHistoryFigure) {
    const TComparisonChart Chart(Columns);
    for (std::size_t C = 0; C < Columns.size(); ++C) {
        SCOPED_TRACE(C);
        TEvolutionChart Alone;
        Alone.SetRows(Rows[C]);
        EXPECT_EQ(Chart.SummaryNote(C), Alone.SummaryNote());
        for (TPanel Panel : Panels)
            for (int Line = 0; Line < (Panel == TPanel::Population ? 2 : int(GeneCount)); ++Line) {
                SCOPED_TRACE(Line);
                EXPECT_EQ(Chart.LinePieces(C, Panel, Line), Alone.LinePieces(Panel, Line));
                const auto Bands = Chart.BandPieces(C, Panel, Line);
                const auto AloneBands = Alone.BandPieces(Panel, Line);
                ASSERT_EQ(Bands.size(), AloneBands.size());
                for (qsizetype B = 0; B < Bands.size(); ++B) {
                    EXPECT_EQ(Bands[B].Lower, AloneBands[B].Lower);
                    EXPECT_EQ(Bands[B].Upper, AloneBands[B].Upper);
                }
            }
    }
    // What the comparison rests on: several seeds give bands and a note, one seed neither.
    EXPECT_EQ(Chart.SummaryNote(0),
              QString::fromUtf8("Linien: Median von 3 Läufen, Bänder: 1. bis 3. Quartil"));
    EXPECT_FALSE(Chart.BandPieces(1, TPanel::Population, 0).isEmpty());
    EXPECT_EQ(Chart.SummaryNote(2), QString());
    EXPECT_TRUE(Chart.BandPieces(2, TPanel::Population, 0).isEmpty());
}

// The texts of an SVG, with its view box.
QStringList SvgTexts(const std::string& Svg, QString& ViewBox) {
    QStringList Texts;
    QXmlStreamReader Xml(QByteArray::fromStdString(Svg));
    while (!Xml.atEnd()) {
        if (Xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (Xml.name() == u"svg")
            ViewBox = Xml.attributes().value(QStringLiteral("viewBox")).toString();
        if (Xml.name() == u"text")
            Texts << Xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    EXPECT_FALSE(Xml.hasError()) << Xml.errorString().toStdString();
    return Texts;
}

TEST_F(ThreeCombinations, SvgNamesTheColumnsAndLabelsTheSharedAxesOnce) {
    QString ViewBox;
    const QStringList Texts = SvgTexts(ComparisonFileBytes(Columns, TChartFormat::Svg), ViewBox);
    EXPECT_EQ(ViewBox, u"0 0 1476 900");
    for (const std::string& Name : Names)
        EXPECT_EQ(Texts.count(QString::fromStdString(Name)), 1) << Name;
    // The panels' titles, the y axes' titles and the legends once for all columns; the tick
    // axis under each.
    for (const char* Once :
         {"Anzahl der Tiere", "Drehungen im Garten", "Drehungen auf dem offenen Feld", "Anzahl",
          "alle", "im Garten", "60 Grad", "360 Grad"})
        EXPECT_EQ(Texts.count(QString::fromUtf8(Once)), 1) << Once;
    EXPECT_EQ(Texts.count(QStringLiteral("Chance in %")), 2);
    EXPECT_EQ(Texts.count(QStringLiteral("Takt")), 3);
}

TEST_F(ThreeCombinations, PngAndPdfHaveTheWidthOfThreeColumns) {
    const QImage Png = QImage::fromData(
        QByteArray::fromStdString(ComparisonFileBytes(Columns, TChartFormat::Png)), "PNG");
    EXPECT_EQ(Png.size(), QSize(1476, 900));
    EXPECT_EQ(Png.pixelColor(0, 0), QColor(Qt::white));

    // 1476 x 900 pixels at 96 dpi in points of 1/72 inch.
    const std::string Pdf = ComparisonFileBytes(Columns, TChartFormat::Pdf);
    const std::size_t Box = Pdf.find("/MediaBox [0 0 ");
    ASSERT_NE(Box, std::string::npos);
    char* End = nullptr;
    EXPECT_DOUBLE_EQ(std::strtod(Pdf.c_str() + Box + 15, &End), 1107);
    EXPECT_DOUBLE_EQ(std::strtod(End, nullptr), 675);
}

TEST_F(ThreeCombinations, PooledColumnsCompareTheirAnglesOnOneAxis) {
    const TComparisonChart Chart(Columns, {charts::TTurnMeasure::Shares, true});
    const TComparisonChart::TRanges First = Chart.Ranges(0, TPanel::Angle);
    EXPECT_EQ(First.YMin, 0);
    EXPECT_EQ(First.YMax, 180);
    for (std::size_t C = 0; C < Columns.size(); ++C) {
        SCOPED_TRACE(C);
        EXPECT_TRUE(Chart.Shown(C, TPanel::Angle));
        EXPECT_EQ(Chart.Ranges(C, TPanel::Angle), First);
        // The median angle of the column's seeds, from their garden means.
        const charts::TSeedSummary Summary = charts::SummariseSeeds(Rows[C]);
        const auto Pieces = Chart.LinePieces(C, TPanel::Angle, 0);
        ASSERT_FALSE(Pieces.isEmpty());
        const auto& At = Summary.Ticks.front().Series[charts::GardenAngleSeries];
        ASSERT_GT(At.Seeds, 0);
        EXPECT_EQ(Pieces.front().front(), QPointF(double(Summary.Ticks.front().Tick), At.Median));
        // Four pooled lines, stacked to 100.
        EXPECT_TRUE(Chart.LinePieces(C, TPanel::Garden, 4).isEmpty());
    }
    EXPECT_FALSE(Chart.BandPieces(0, TPanel::Angle, 1).isEmpty()); // three seeds: a band
    EXPECT_FALSE(TComparisonChart(Columns).Shown(0, TPanel::Angle));
}

} // namespace
} // namespace wimmelfeld::plot::test
