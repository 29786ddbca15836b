// The chart's lines: the pieces between gaps and their values, pieces left over from earlier
// rows, and a rendering that does not depend on the view's size; for several seeds, the
// medians, their bands and the note of the seed count.
#include "EvolutionChart.h"
#include "ChartFile.h"
#include "PlotTestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <unistd.h>

namespace wimmelfeld::plot::test {
namespace {

using TPanel = TEvolutionChart::TPanel;
using TPieces = QList<QList<QPointF>>;

// Ten rows 10 ticks apart. The garden is empty at rows 2, 3, 5 and 9; the open field at row 6
// only. Means grow with the row, so that a point taken from the wrong row shows.
class ChartOfRows : public testing::Test {
protected:
    ChartOfRows() {
        const int InGarden[] = {2, 2, 0, 0, 3, 0, 1, 1, 1, 0};
        for (int I = 0; I < 10; ++I)
            Rows.push_back(
                MakeRow(std::uint64_t(I) * 10, I == 6 ? 1 : 5 + I, InGarden[I], 10 + I, 40 + I));
    }
    static QPointF Garden(const TStatisticsRow& Row, std::size_t K) {
        return {double(Row.Tick), Row.Stats.GardenTurnMean[K]};
    }
    static QPointF Field(const TStatisticsRow& Row, std::size_t K) {
        return {double(Row.Tick), Row.Stats.FieldTurnMean[K]};
    }
    std::vector<TStatisticsRow> Rows;
    TEvolutionChart Chart;
};

TEST_F(ChartOfRows, PopulationLinesHaveNoGaps) {
    Chart.SetRows(Rows);
    QList<QPointF> All, InGarden;
    for (const TStatisticsRow& Row : Rows) {
        All.append({double(Row.Tick), double(Row.Stats.Population)});
        InGarden.append({double(Row.Tick), double(Row.Stats.InGarden)}); // 0 is a count
    }
    EXPECT_EQ(Chart.LinePieces(TPanel::Population, 0), TPieces{All});
    EXPECT_EQ(Chart.LinePieces(TPanel::Population, 1), TPieces{InGarden});
}

TEST_F(ChartOfRows, TurnLinesBreakWhereTheirRegionIsEmpty) {
    Chart.SetRows(Rows);
    const auto& R = Rows;
    for (std::size_t K = 0; K < GeneCount; ++K) {
        SCOPED_TRACE(K);
        // Rows 0-1 a line, row 4 a lone dot, rows 6-8 a line.
        EXPECT_EQ(Chart.LinePieces(TPanel::Garden, int(K)),
                  (TPieces{{Garden(R[0], K), Garden(R[1], K)},
                           {Garden(R[4], K)},
                           {Garden(R[6], K), Garden(R[7], K), Garden(R[8], K)}}));
        EXPECT_EQ(Chart.LinePieces(TPanel::Field, int(K)),
                  (TPieces{{Field(R[0], K), Field(R[1], K), Field(R[2], K), Field(R[3], K),
                            Field(R[4], K), Field(R[5], K)},
                           {Field(R[7], K), Field(R[8], K), Field(R[9], K)}}));
    }
}

TEST_F(ChartOfRows, NewRowsLeaveNoPiecesOfTheOldOnes) {
    Chart.SetRows(Rows);
    std::vector<TStatisticsRow> Full;
    for (int I = 0; I < 4; ++I)
        Full.push_back(MakeRow(std::uint64_t(I) * 100, 8, 4, 20 + I, 50 + I));
    Chart.SetRows(Full);
    const TPieces Garden = Chart.LinePieces(TPanel::Garden, 2);
    ASSERT_EQ(Garden.size(), 1);
    EXPECT_EQ(Garden[0].size(), 4);
    EXPECT_EQ(Garden[0].back(), QPointF(300, 20 + 3 + 2));

    Chart.SetRows({});
    for (TPanel Panel : {TPanel::Population, TPanel::Garden, TPanel::Field})
        EXPECT_TRUE(Chart.LinePieces(Panel, 0).isEmpty());
}

QImage Rendered(TEvolutionChart& Chart) {
    QImage Image(ChartFileWidth, ChartFileHeight, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setRenderHint(QPainter::TextAntialiasing);
    Chart.Render(Painter, QRectF(0, 0, ChartFileWidth, ChartFileHeight));
    return Image;
}

TEST_F(ChartOfRows, OneSeedShowsNoBandAndNoNote) {
    Chart.SetRows(Rows);
    for (TPanel Panel : {TPanel::Population, TPanel::Garden, TPanel::Field})
        for (int Line = 0; Line < 2; ++Line)
            EXPECT_TRUE(Chart.BandPieces(Panel, Line).isEmpty());
    EXPECT_EQ(Chart.SummaryNote(), QString());
}

TEST_F(ChartOfRows, RenderDrawsTheSameFigureWhateverTheViewsSize) {
    Chart.SetRows(Rows);
    Chart.resize(420, 300);
    const QSizeF Viewport = Chart.viewport()->size();
    const QImage Small = Rendered(Chart);
    EXPECT_EQ(Chart.scene()->sceneRect().size(), Viewport); // the view's own layout is back
    Chart.resize(1600, 1200);
    EXPECT_EQ(Rendered(Chart), Small);
    const QImage File =
        QImage::fromData(QByteArray::fromStdString(ChartFileBytes(Rows, TChartFormat::Png)), "PNG");
    EXPECT_EQ(File.convertToFormat(QImage::Format_RGB32), Small);
}

// Ticks far beyond 2^53, where doubles step by more than a tick (a world file may hold up to
// 2^63): the axis is still drawn, with its points where the rows are. A chart that cannot
// finish its axis would stand still; SIGALRM then ends the test instead of letting it hang.
TEST(ChartOfHugeTicks, DrawsItsAxisAndPoints) {
    const std::vector<std::vector<std::uint64_t>> Cases = {
        {std::uint64_t(1) << 60}, {std::uint64_t(1) << 62, (std::uint64_t(1) << 62) + 800},
        {std::uint64_t(1) << 63}, {0, std::uint64_t(1) << 63},
        {1152921504606846900},
    };
    for (const std::vector<std::uint64_t>& Ticks : Cases) {
        std::vector<TStatisticsRow> Rows;
        for (const std::uint64_t Tick : Ticks)
            Rows.push_back(MakeRow(Tick, 5, 2, 10, 40));
        TEvolutionChart Chart;
        alarm(60);
        Chart.SetRows(Rows);
        alarm(0);
        QList<QPointF> Expected;
        for (const TStatisticsRow& Row : Rows)
            Expected << QPointF(double(Row.Tick), Row.Stats.Population);
        const TPieces Pieces = Chart.LinePieces(TPanel::Population, 0);
        if (Rows.size() > 1) {
            ASSERT_EQ(Pieces.size(), 1) << Ticks.front();
            EXPECT_EQ(Pieces[0], Expected) << Ticks.front();
        }
        alarm(60);
        EXPECT_FALSE(ChartFileBytes(Rows, TChartFormat::Svg).empty()) << Ticks.front();
        alarm(0);
    }
}

// Three seeds at ticks 0 to 30. Seed s has 10 s + 10 i beasts at row i (seed 3: 60 + i), its
// garden turn k is 10 s + i + k and its field turn k 40 + 10 s + i + k. The gardens of seeds 1
// and 2 are empty from tick 20 on, that of seed 3 at tick 30.
class ChartOfSeeds : public testing::Test {
protected:
    ChartOfSeeds() {
        const int InGarden[3][4] = {{2, 2, 0, 0}, {1, 1, 0, 0}, {3, 3, 3, 0}};
        const int Base[3] = {10, 20, 60};
        for (std::uint32_t Seed = 1; Seed <= 3; ++Seed)
            for (int I = 0; I < 4; ++I)
                Rows.push_back(
                    WithSeed(MakeRow(std::uint64_t(I) * 10, Base[Seed - 1] + I,
                                     InGarden[Seed - 1][I], 10 * Seed + I, 40 + 10 * Seed + I),
                             Seed));
    }
    std::vector<TStatisticsRow> Rows;
    TEvolutionChart Chart;
};

TEST_F(ChartOfSeeds, LinesShowTheMedianAndBandsTheQuartiles) {
    Chart.SetRows(Rows);
    // All beasts: 10 20 60 (+ i): quartiles 15 and 40.
    EXPECT_EQ(Chart.LinePieces(TPanel::Population, 0),
              (TPieces{{{0, 20}, {10, 21}, {20, 22}, {30, 23}}}));
    const auto Population = Chart.BandPieces(TPanel::Population, 0);
    ASSERT_EQ(Population.size(), 1);
    EXPECT_EQ(Population[0].Lower, (QList<QPointF>{{0, 15}, {10, 16}, {20, 17}, {30, 18}}));
    EXPECT_EQ(Population[0].Upper, (QList<QPointF>{{0, 40}, {10, 41}, {20, 42}, {30, 43}}));

    for (int K = 0; K < int(GeneCount); ++K) {
        SCOPED_TRACE(K);
        // The garden: three seeds at ticks 0 and 10, seed 3 alone at 20 (its value, no band),
        // none at 30 (a gap).
        EXPECT_EQ(Chart.LinePieces(TPanel::Garden, K),
                  (TPieces{{{0, 20. + K}, {10, 21. + K}, {20, 32. + K}}}));
        const auto Garden = Chart.BandPieces(TPanel::Garden, K);
        ASSERT_EQ(Garden.size(), 1);
        EXPECT_EQ(Garden[0].Lower, (QList<QPointF>{{0, 15. + K}, {10, 16. + K}}));
        EXPECT_EQ(Garden[0].Upper, (QList<QPointF>{{0, 25. + K}, {10, 26. + K}}));
        // The open field: three seeds throughout, 50 60 70 (+ i + k).
        const auto Field = Chart.BandPieces(TPanel::Field, K);
        ASSERT_EQ(Field.size(), 1);
        EXPECT_EQ(Field[0].Lower.size(), 4);
        EXPECT_EQ(Field[0].Upper.back(), QPointF(30, 68. + K));
        EXPECT_EQ(Chart.LinePieces(TPanel::Field, K)[0].back(), QPointF(30, 63. + K));
    }
    EXPECT_EQ(Chart.SummaryNote(),
              QString::fromUtf8("Linien: Median von 3 Läufen, Bänder: 1. bis 3. Quartil"));
}

TEST_F(ChartOfSeeds, ABandBreaksWhereFewerThanTwoSeedsGiveAValue) {
    // The gardens of seeds 1 and 2 empty from tick 10 on: three seeds at tick 0, seed 3 alone
    // at 10 and 20. The median goes on through seed 3's values; a band of the lone tick 0
    // would have no width, so there is none.
    Rows[1].Stats.InGarden = 0; // seed 1, tick 10
    Rows[5].Stats.InGarden = 0; // seed 2, tick 10
    Chart.SetRows(Rows);
    EXPECT_EQ(Chart.LinePieces(TPanel::Garden, 0), (TPieces{{{0, 20}, {10, 31}, {20, 32}}}));
    EXPECT_TRUE(Chart.BandPieces(TPanel::Garden, 0).isEmpty());
    EXPECT_EQ(Chart.BandPieces(TPanel::Population, 1).size(), 1); // counts have no gaps
}

TEST_F(ChartOfSeeds, OneSeedAfterSeveralLeavesNoBandOrNote) {
    Chart.SetRows(Rows);
    const std::vector<TStatisticsRow> One(Rows.begin(), Rows.begin() + 4); // seed 1
    Chart.SetRows(One);
    for (TPanel Panel : {TPanel::Population, TPanel::Garden, TPanel::Field})
        EXPECT_TRUE(Chart.BandPieces(Panel, 0).isEmpty());
    EXPECT_EQ(Chart.SummaryNote(), QString());
    EXPECT_EQ(Chart.LinePieces(TPanel::Population, 0),
              (TPieces{{{0, 10}, {10, 11}, {20, 12}, {30, 13}}}));
}

TEST_F(ChartOfSeeds, RenderDrawsTheSameBandsWhateverTheViewsSize) {
    // The bands lie in a chart of their own, laid out with the lines' charts.
    Chart.resize(420, 300);
    Chart.SetRows(Rows);
    const QImage Small = Rendered(Chart);
    Chart.resize(1600, 1200);
    Chart.SetRows(Rows);
    EXPECT_EQ(Rendered(Chart), Small);
    const QImage File =
        QImage::fromData(QByteArray::fromStdString(ChartFileBytes(Rows, TChartFormat::Png)), "PNG");
    EXPECT_EQ(File.convertToFormat(QImage::Format_RGB32), Small);
}

TEST_F(ChartOfSeeds, BandsLieUnderTheirValues) {
    // The figure's layout at 1000 x 900: the plots from x 78 to 882, the top one from y 30 and
    // 244 high, its count axis to 50 here. At tick 22.5 the band of all beasts spans 17.25 to
    // 42.25: 35 lies well inside it and off the grid, 46 above it, both far from any line.
    Chart.SetRows(Rows);
    const QImage Image = Rendered(Chart);
    const auto At = [&Image](double Tick, double Count) {
        return Image.pixelColor(int(78 + 804 * Tick / 30), int(30 + 244 * (1 - Count / 50)));
    };
    const QColor Band = At(22.5, 35); // black at low opacity on white: a light grey
    EXPECT_TRUE(Band.red() == Band.green() && Band.green() == Band.blue())
        << Band.name().toStdString();
    EXPECT_GT(Band.red(), 150);
    EXPECT_LT(Band.red(), 240);
    EXPECT_EQ(At(22.5, 46), QColor(Qt::white));
}

} // namespace
} // namespace wimmelfeld::plot::test
