#include "ChartPanel.h"

#include <QGraphicsLayout>
#include <QLegend>

#include <algorithm>

namespace wimmelfeld::charts {

QFont PixelFont(int Pixels, bool Bold) {
    QFont Font(FontFamily);
    Font.setPixelSize(Pixels);
    Font.setBold(Bold);
    return Font;
}

QPen LinePen(const QColor& Colour, TStroke Stroke) {
    QPen Pen(Colour, LineWidth);
    if (Stroke == TStroke::Path)
        Pen.setDashPattern({1e6, 1});
    Pen.setCapStyle(Qt::FlatCap);
    Pen.setJoinStyle(Qt::RoundJoin);
    return Pen;
}

QCategoryAxis* MakeAxis(const QString& Title) {
    auto* Axis = new QCategoryAxis;
    Axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    Axis->setLabelsFont(PixelFont(LabelPixels));
    Axis->setLabelsColor(Black);
    Axis->setLinePen(QPen(Black, 1));
    Axis->setGridLinePen(QPen(GridGrey, 1));
    Axis->setMinorGridLineVisible(false);
    Axis->setShadesVisible(false);
    Axis->setTitleText(Title);
    Axis->setTitleFont(PixelFont(AxisTitlePixels));
    Axis->setTitleBrush(Black);
    return Axis;
}

void AttachSeries(TPanelChart& Panel, QAbstractSeries* Series) {
    Panel.Chart->addSeries(Series);
    Series->attachAxis(Panel.X.Axis);
    Series->attachAxis(Panel.Y.Axis);
}

void StyleDots(const TLine& Line) {
    Line.Dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    Line.Dots->setMarkerSize(DotSize);
    Line.Dots->setColor(Line.Colour);
    Line.Dots->setBorderColor(Line.Colour);
}

void AddPieces(TPanelChart& Panel, TLine& Line, qsizetype Count, TStroke Stroke) {
    while (Line.Pieces.size() < Count) {
        auto* Piece = new QLineSeries;
        Piece->setName(Line.Name);
        AttachSeries(Panel, Piece);
        // After addSeries, which gives the series the theme's pen.
        Piece->setPen(LinePen(Line.Colour, Stroke));
        Line.Pieces.push_back(Piece);
    }
}

void AddBands(TPanelChart& Panel, TLine& Line, qsizetype Count) {
    while (Line.Bands.size() < Count) {
        auto* Upper = new QLineSeries;
        auto* Lower = new QLineSeries;
        auto* Band = new QAreaSeries(Upper, Lower);
        Upper->setParent(Band); // the area does not own its edges
        Lower->setParent(Band);
        Band->setName(Line.Name);
        Panel.BandChart->addSeries(Band);
        Band->attachAxis(Panel.BandX);
        Band->attachAxis(Panel.BandY);
        QColor Fill = Line.Colour;
        Fill.setAlphaF(BandOpacity);
        Band->setBrush(Fill);
        Band->setPen(Qt::NoPen); // the band is the spread, its edges are no lines of their own
        Line.Bands.push_back(Band);
    }
}

void SetUpChart(QChart& Chart) {
    Chart.setAnimationOptions(QChart::NoAnimation);
    Chart.setBackgroundVisible(false); // the scene's white shows through, one for the figure
    Chart.setDropShadowEnabled(false);
    Chart.setMargins(QMargins());
    Chart.layout()->setContentsMargins(0, 0, 0, 0);
    Chart.setBackgroundRoundness(0);
    // Under a fixed plot area (Layout sets one) Qt Charts moves the axes to a new geometry only
    // while the plot area's background is visible: it is, but draws nothing.
    Chart.setPlotAreaBackgroundVisible(true);
    Chart.setPlotAreaBackgroundBrush(Qt::NoBrush);
    Chart.setPlotAreaBackgroundPen(Qt::NoPen);
}

void AlignBandChart(TPanelChart& Panel) {
    if (!Panel.BandChart)
        return;
    Panel.BandChart->setGeometry(Panel.Chart->geometry());
    Panel.BandChart->setPlotArea(Panel.Chart->plotArea());
    Panel.BandX->setRange(Panel.X.Min, Panel.X.Max);
    Panel.BandY->setRange(Panel.Y.Min, Panel.Y.Max);
    Panel.BandChart->layout()->setGeometry(Panel.BandChart->contentsRect());
}

void MakeBandChart(QGraphicsScene& Scene, TPanelChart& Panel) {
    Panel.BandChart = new QChart;
    SetUpChart(*Panel.BandChart);
    Panel.BandChart->legend()->setVisible(false);
    Panel.BandX = new QValueAxis;
    Panel.BandY = new QValueAxis;
    Panel.BandChart->addAxis(Panel.BandX, Qt::AlignBottom);
    Panel.BandChart->addAxis(Panel.BandY, Qt::AlignLeft);
    Panel.BandX->setVisible(false);
    Panel.BandY->setVisible(false);
    Scene.addItem(Panel.BandChart);
    Panel.BandChart->setZValue(Panel.Chart->zValue() - 1);
    AlignBandChart(Panel);
}

TPanelChart MakePanel(QGraphicsScene& Scene, const QString& Title, const QString& YTitle,
                      const std::vector<std::pair<QString, QColor>>& Lines) {
    TPanelChart Panel;
    Panel.Chart = new QChart;
    QChart& Chart = *Panel.Chart;
    SetUpChart(Chart);

    Panel.X.Axis = MakeAxis(QStringLiteral("Takt"));
    Panel.Y.Axis = MakeAxis(YTitle);
    Chart.addAxis(Panel.X.Axis, Qt::AlignBottom);
    Chart.addAxis(Panel.Y.Axis, Qt::AlignLeft);

    // The figure draws its own legends (TLegend): one may serve two charts.
    Chart.legend()->setVisible(false);

    for (const auto& [Name, Colour] : Lines) {
        TLine Line;
        Line.Name = Name;
        Line.Colour = Colour;
        Panel.Lines.push_back(Line);
    }
    for (TLine& Line : Panel.Lines)
        AddPieces(Panel, Line, 1);
    for (TLine& Line : Panel.Lines) {
        Line.Dots = new QScatterSeries;
        Line.Dots->setName(Line.Name);
        AttachSeries(Panel, Line.Dots);
        StyleDots(Line);
    }

    Scene.addItem(Panel.Chart);
    Panel.Title = Scene.addSimpleText(Title, PixelFont(TitlePixels, true));
    Panel.Title->setBrush(Black);
    return Panel;
}

void ShowBand(TPanelChart& Panel, TLine& Line, std::span<const TTickSummary> Ticks,
              std::size_t Series) {
    std::vector<std::pair<QList<QPointF>, QList<QPointF>>> Stretches;
    QList<QPointF> Lower, Upper;
    const auto EndStretch = [&] {
        if (Lower.size() > 1)
            Stretches.emplace_back(std::move(Lower), std::move(Upper));
        Lower = {}, Upper = {};
    };
    for (const TTickSummary& At : Ticks) {
        const wimmelfeld::charts::TSpread& Spread = At.Series[Series];
        if (Spread.Seeds < 2) {
            EndStretch();
            continue;
        }
        Lower.append(QPointF(double(At.Tick), Spread.Lower));
        Upper.append(QPointF(double(At.Tick), Spread.Upper));
    }
    EndStretch();

    AddBands(Panel, Line, qsizetype(Stretches.size()));
    for (qsizetype I = 0; I < Line.Bands.size(); ++I) {
        QAreaSeries* Band = Line.Bands[I];
        if (I < qsizetype(Stretches.size())) {
            Band->lowerSeries()->replace(Stretches[std::size_t(I)].first);
            Band->upperSeries()->replace(Stretches[std::size_t(I)].second);
        } else if (Band->upperSeries()->count() > 0) {
            Band->lowerSeries()->clear();
            Band->upperSeries()->clear();
        }
    }
}

QList<QList<QPointF>> ShownPieces(const TLine& Line) {
    // A dot lies in a gap between pieces.
    QList<QList<QPointF>> Result;
    for (const QLineSeries* Piece : Line.Pieces)
        if (Piece->count() > 0)
            Result.append(Piece->points());
    for (const QPointF& Dot : Line.Dots->points())
        Result.append(QList<QPointF>{Dot});
    std::sort(Result.begin(), Result.end(),
              [](const QList<QPointF>& A, const QList<QPointF>& B) { return A[0].x() < B[0].x(); });
    return Result;
}

} // namespace wimmelfeld::charts
