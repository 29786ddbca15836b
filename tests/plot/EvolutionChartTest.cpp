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

// Five rows 10 ticks apart with hand-built habit shares. Row 2 comes from a file without
// habits (its shares unknown), the garden of row 3 is empty.
class ChartOfShares : public testing::Test {
protected:
    ChartOfShares() {
        const int InGarden[] = {2, 4, 3, 0, 1};
        const charts::TTurnValues Garden[] = {
            {50, 0, 25, 0, 25, 0}, {25, 25, 25, 25, 0, 0}, {}, {}, {0, 0, 100, 0, 0, 0}};
        for (int I = 0; I < 5; ++I) {
            TStatisticsRow Row = MakeRow(std::uint64_t(I) * 10, 6, InGarden[I], 10 + I, 40 + I);
            Row.Stats.GardenHabit = Garden[I];
            Row.Stats.FieldHabit = {0, 0, 0, 0, 0, 100};
            Row.Stats.HabitsKnown = I != 2;
            Rows.push_back(Row);
        }
    }
    static constexpr charts::TTurnView Shares{charts::TTurnMeasure::Shares, false};
    static constexpr charts::TTurnView Pooled{charts::TTurnMeasure::Means, true};
    static constexpr charts::TTurnView PooledShares{charts::TTurnMeasure::Shares, true};
    std::vector<TStatisticsRow> Rows;
    TEvolutionChart Chart;
};

TEST_F(ChartOfShares, StackTheHabitsToOneHundredWithGapsWhereTheyAreUnknown) {
    Chart.SetTurnView(Shares);
    Chart.SetRows(Rows);
    // The tops of the layers, the running sums: rows 0 and 1 a piece; row 2 unknown and row 3
    // without a garden leave a gap, row 4 stands alone.
    const double Tops[5][6] = {{50, 50, 75, 75, 100, 100},
                               {25, 50, 75, 100, 100, 100},
                               {},
                               {},
                               {0, 0, 100, 100, 100, 100}};
    for (int K = 0; K < int(GeneCount); ++K) {
        SCOPED_TRACE(K);
        EXPECT_EQ(Chart.LinePieces(TPanel::Garden, K),
                  (TPieces{{{0, Tops[0][K]}, {10, Tops[1][K]}}, {{40, Tops[4][K]}}}));
        // Each layer fills from the top of the one below; a lone row has no layer.
        const auto Layers = Chart.BandPieces(TPanel::Garden, K);
        ASSERT_EQ(Layers.size(), 1);
        EXPECT_EQ(Layers[0].Lower, (QList<QPointF>{{0, K == 0 ? 0 : Tops[0][K - 1]},
                                                   {10, K == 0 ? 0 : Tops[1][K - 1]}}));
        EXPECT_EQ(Layers[0].Upper, (QList<QPointF>{{0, Tops[0][K]}, {10, Tops[1][K]}}));
        // The field's straight runners: the top of every layer below 360 Grad is 0.
        const double Field = K == 5 ? 100 : 0;
        EXPECT_EQ(Chart.LinePieces(TPanel::Field, K),
                  (TPieces{{{0, Field}, {10, Field}}, {{30, Field}, {40, Field}}}));
    }
    EXPECT_EQ(Chart.Title(TPanel::Garden),
              QString::fromUtf8("Gewohnheiten im Garten (wahrscheinlichste Drehung je Tier)"));
    EXPECT_EQ(Chart.Title(TPanel::Field), QStringLiteral("Gewohnheiten auf dem offenen Feld"));
    EXPECT_FALSE(Chart.Shown(TPanel::Angle));
}

TEST_F(ChartOfShares, PoolTheMirrorTurnsAndShowTheAngle) {
    // Wide enough for the angle's title in full, as a figure file is drawn.
    Chart.resize(1000, 900);
    Chart.show();
    Chart.SetTurnView(PooledShares);
    Chart.SetRows(Rows);
    // Row 0: leichte Kurve 50 + 25, scharfe Kurve 0, Umkehr 25, geradeaus 0; row 1: 25, 50,
    // 25, 0.
    const double Tops[2][4] = {{75, 75, 100, 100}, {25, 75, 100, 100}};
    for (int K = 0; K < 4; ++K)
        EXPECT_EQ(Chart.LinePieces(TPanel::Garden, K).front(),
                  (QList<QPointF>{{0, Tops[0][K]}, {10, Tops[1][K]}}))
            << K;
    for (int K : {4, 5}) {
        EXPECT_TRUE(Chart.LinePieces(TPanel::Garden, K).isEmpty()) << K;
        EXPECT_TRUE(Chart.BandPieces(TPanel::Garden, K).isEmpty()) << K;
    }
    const QStringList Pooled{QStringLiteral("leichte Kurve"), QStringLiteral("scharfe Kurve"),
                             QStringLiteral("Umkehr"), QStringLiteral("geradeaus")};
    EXPECT_EQ(Chart.LegendNames(TPanel::Garden), Pooled);

    // The angle of the means, in the shares' view too; the garden's gap at row 3 only.
    ASSERT_TRUE(Chart.Shown(TPanel::Angle));
    const auto Angle = [this](int I, bool Garden) {
        const TStatistics& S = Rows[std::size_t(I)].Stats;
        return QPointF(10.0 * I, MeanTurningAngle(Garden ? S.GardenTurnMean : S.FieldTurnMean));
    };
    EXPECT_EQ(Chart.LinePieces(TPanel::Angle, 0),
              (TPieces{{Angle(0, true), Angle(1, true), Angle(2, true)}, {Angle(4, true)}}));
    EXPECT_EQ(Chart.LinePieces(TPanel::Angle, 1).front().size(), 5);
    EXPECT_EQ(Chart.LegendNames(TPanel::Angle),
              (QStringList{QStringLiteral("im Garten"), QStringLiteral("offenes Feld")}));
    // The last row's angles, rounded, in the title.
    EXPECT_EQ(Chart.Title(TPanel::Angle),
              QStringLiteral("Mittlerer Drehwinkel, zuletzt: im Garten %1 Grad, auf dem offenen "
                             "Feld %2 Grad")
                  .arg(std::lround(Angle(4, true).y()))
                  .arg(std::lround(Angle(4, false).y())));
}

TEST_F(ChartOfShares, PooledMeansLeaveTheLastTwoLinesEmpty) {
    Chart.SetTurnView(Pooled);
    Chart.SetRows(Rows);
    const TStatistics& S = Rows[0].Stats;
    EXPECT_EQ(Chart.LinePieces(TPanel::Field, 0).front().front(),
              QPointF(0, S.FieldTurnMean[0] + S.FieldTurnMean[4]));
    EXPECT_EQ(Chart.LinePieces(TPanel::Field, 3).front().front(), QPointF(0, S.FieldTurnMean[5]));
    EXPECT_TRUE(Chart.LinePieces(TPanel::Field, 4).isEmpty());
    EXPECT_EQ(Chart.Title(TPanel::Garden), QStringLiteral("Drehungen im Garten"));
}

TEST_F(ChartOfShares, TheSwitchChangesOnlyTheTurnPanelsAndBackIsTheSameDrawing) {
    std::vector<std::uint64_t> Markers{15};
    Chart.SetMarkers(Markers);
    Chart.resize(900, 700);
    Chart.SetRows(Rows);
    const QImage Before = Rendered(Chart);
    const TPieces Population = Chart.LinePieces(TPanel::Population, 0);

    Chart.SetTurnView(Shares);
    Chart.SetRows(Rows);
    const QImage InShares = Rendered(Chart);
    // The population's panel, its title and legend: 0 to 30 + 244 + 14 pixels down.
    EXPECT_EQ(InShares.copy(0, 0, ChartFileWidth, 288), Before.copy(0, 0, ChartFileWidth, 288));
    EXPECT_NE(InShares, Before);

    for (const charts::TTurnView View : {PooledShares, Pooled, charts::TTurnView{}}) {
        Chart.SetTurnView(View);
        Chart.SetRows(Rows);
        EXPECT_EQ(Chart.LinePieces(TPanel::Population, 0), Population);
        EXPECT_EQ(Chart.Markers(), Markers);
    }
    EXPECT_EQ(Rendered(Chart), Before);
    EXPECT_FALSE(Chart.Shown(TPanel::Angle));
    EXPECT_EQ(Chart.LegendNames(TPanel::Garden).size(), 6);
}

// Three seeds whose median shares do not sum to 100, over two ticks.
TEST(ChartOfSeedsShares, StacksTheMediansScaledToOneHundred) {
    std::vector<TStatisticsRow> Rows;
    const charts::TTurnValues Garden[3] = {
        {100, 0, 0, 0, 0, 0}, {0, 100, 0, 0, 0, 0}, {0, 0, 100, 0, 0, 0}}; // medians all 0
    const charts::TTurnValues Field[3] = {
        {50, 50, 0, 0, 0, 0}, {50, 0, 50, 0, 0, 0}, {0, 50, 50, 0, 0, 0}}; // medians sum to 150
    for (std::uint32_t Seed = 1; Seed <= 3; ++Seed)
        for (std::uint64_t Tick : {0, 10}) {
            TStatisticsRow Row = WithSeed(MakeRow(Tick, 10 * Seed, 2), Seed);
            Row.Stats.GardenHabit = Garden[Seed - 1];
            Row.Stats.FieldHabit = Field[Seed - 1];
            Rows.push_back(Row);
        }
    TEvolutionChart Chart;
    Chart.SetTurnView({charts::TTurnMeasure::Shares, false});
    Chart.SetRows(Rows);
    const double GardenTops[] = {100.0 / 3, 200.0 / 3, 100};
    const double FieldTops[] = {100.0 / 3, 200.0 / 3, 100};
    for (int K = 0; K < 3; ++K) {
        SCOPED_TRACE(K);
        const TPieces Garden = Chart.LinePieces(TPanel::Garden, K);
        ASSERT_EQ(Garden.size(), 1);
        EXPECT_NEAR(Garden[0][1].y(), GardenTops[K], 1e-9);
        const TPieces Field = Chart.LinePieces(TPanel::Field, K);
        ASSERT_EQ(Field.size(), 1);
        EXPECT_NEAR(Field[0][0].y(), FieldTops[K], 1e-9);
        // The layers are the stack, not quartile bands.
        const auto Layers = Chart.BandPieces(TPanel::Field, K);
        ASSERT_EQ(Layers.size(), 1);
        EXPECT_NEAR(Layers[0].Upper[0].y(), FieldTops[K], 1e-9);
    }
    EXPECT_EQ(Chart.BandPieces(TPanel::Population, 0).size(), 1); // its quartiles stay
    EXPECT_EQ(Chart.Title(TPanel::Field),
              QString::fromUtf8("Gewohnheiten auf dem offenen Feld (Mediane, auf 100 % gebracht)"));
}

} // namespace
} // namespace wimmelfeld::plot::test
