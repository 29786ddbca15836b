// The chart's lines: the pieces between gaps and their values, pieces left over from earlier
// rows, and a rendering that does not depend on the view's size.
#include "EvolutionChart.h"
#include "ChartFile.h"
#include "PlotTestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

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

} // namespace
} // namespace wimmelfeld::plot::test
