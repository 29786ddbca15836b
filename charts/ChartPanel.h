// The pieces of the evolution chart's panels on Qt Charts: the figure's layout and looks in
// pixels at 96 dpi, a line with its pieces, dots and bands, the numbered axes, the legends
// beside the plots, and a panel (one chart with its title and lines). For the figures of this
// folder (EvolutionChart.cpp, ComparisonChart.cpp) only; nothing here is part of their
// interfaces.
#pragma once

#include "ChartNames.h"
#include "ChartScale.h"
#include "OverlayColours.h"
#include "Statistics.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QColor>
#include <QFont>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QScatterSeries>
#include <QString>
#include <QValueAxis>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace wimmelfeld::charts {

// The layout, strokes, axes' ranges and colours are the figure's (FigureLayout.h,
// FigureColours.h); here they become Qt's colours.
inline QColor QtColour(wimmelfeld::TColor Colour, int Alpha = 255) {
    return QColor(wimmelfeld::RedOf(Colour), wimmelfeld::GreenOf(Colour),
                  wimmelfeld::BlueOf(Colour), Alpha);
}
inline const QColor Black = QtColour(figure::AxisColour);
inline const QColor GridGrey = QtColour(figure::GridColour);
inline const QColor BluishGreen = QtColour(wimmelfeld::TurnColours[2]);
inline const QColor Blue = QtColour(wimmelfeld::TurnColours[4]);
inline const QColor MarkerQColour = QtColour(figure::MarkerColour, figure::MarkerAlpha);
// The turns in order 60 to 360 degrees (OverlayColours.h, shared with the field).
inline const std::array<QColor, GeneCount> TurnColours{
    QtColour(wimmelfeld::TurnColours[0]), QtColour(wimmelfeld::TurnColours[1]),
    QtColour(wimmelfeld::TurnColours[2]), QtColour(wimmelfeld::TurnColours[3]),
    QtColour(wimmelfeld::TurnColours[4]), QtColour(wimmelfeld::TurnColours[5])};

// Texts of the figure (UTF-8) as Qt's.
inline QString QtText(std::string_view Text) {
    return QString::fromUtf8(Text.data(), qsizetype(Text.size()));
}

QFont PixelFont(int Pixels, bool Bold = false);

// Qt Charts draws a solid line as one drawLine per pair of points: fast on screen (20 ms for
// the figure of 2048 rows), but 8 000 separate lines in an SVG of 600 rows. A dashed line it
// draws as a single path, which a vector file holds in a tenth of the bytes, but which the
// screen strokes ten times slower. So the view draws solid lines, and Render, for a file,
// lines that look solid but are a dash longer than any line (a million line widths).
enum class TStroke { Segments, Path };

QPen LinePen(const QColor& Colour, TStroke Stroke);

// One line: pieces between gaps, kept in a pool that only grows, so that a new set of rows
// replaces points in existing series instead of adding series to the chart. Bands, made only
// for the rows of several seeds, likewise.
struct TLine {
    QString Name;
    QColor Colour;
    QList<QLineSeries*> Pieces;
    QScatterSeries* Dots = nullptr;
    QList<QAreaSeries*> Bands;
};

// Numbered ticks on a category axis, so that their labels can be grouped in threes; the
// ticks are rebuilt only when the range or the step changes.
struct TTicks {
    QCategoryAxis* Axis = nullptr;
    double Min = 0, Max = -1, Step = 0;

    void Set(double NewMin, double NewMax, double NewStep) {
        if (NewMin == Min && NewMax == Max && NewStep == Step)
            return;
        Min = NewMin, Max = NewMax, Step = NewStep;
        for (const QString& Label : Axis->categoriesLabels())
            Axis->remove(Label);
        // A label sits at a category's end; the first category starts one step before the
        // range so that a tick at Min gets its label too.
        Axis->setStartValue(std::ceil(Min / Step) * Step - Step);
        // The labelled values are ticks, beasts and percent: whole numbers, none below 0.
        for (const double Value : figure::AxisValues(Min, Max, Step))
            Axis->append(GroupedNumber(std::uint64_t(std::round(Value))), Value); // < 2^64
        Axis->setRange(Min, Max);
    }
};

// Names of lines beside the plots: a short stretch of each line and its name, one below the
// other, in the lines' order.
struct TLegend {
    std::vector<std::pair<QGraphicsLineItem*, QGraphicsSimpleTextItem*>> Entries;
    std::size_t Shown = 0; // the first Shown entries; the others are hidden

    static QPen SamplePen(const QColor& Colour) {
        QPen Pen(Colour, 2 * LineWidth); // bolder than the lines, to show the colour
        Pen.setCapStyle(Qt::FlatCap);
        return Pen;
    }
    void Make(QGraphicsScene& Scene, const std::vector<TLine>& Lines) {
        for (const TLine& Line : Lines) {
            QGraphicsLineItem* Sample =
                Scene.addLine(0, 0, LegendSample, 0, SamplePen(Line.Colour));
            QGraphicsSimpleTextItem* Label = Scene.addSimpleText(Line.Name, PixelFont(LabelPixels));
            Label->setBrush(Black);
            Entries.emplace_back(Sample, Label);
        }
        Shown = Entries.size();
    }
    // The names and colours of the first Count of Lines (a turn panel's under another view);
    // entries past Count hide. Count 0 hides the legend.
    void Show(const std::vector<TLine>& Lines, std::size_t Count) {
        Shown = Count;
        for (std::size_t I = 0; I < Entries.size(); ++I) {
            auto& [Sample, Label] = Entries[I];
            if (I < Count) {
                Sample->setPen(SamplePen(Lines[I].Colour));
                Label->setText(Lines[I].Name);
            }
            Sample->setVisible(I < Count);
            Label->setVisible(I < Count);
        }
    }
    qreal Height() const { return LegendRow * qreal(Shown); }
    void Place(QPointF TopLeft) {
        for (auto& [Sample, Label] : Entries) {
            const qreal Middle = TopLeft.y() + LegendRow / 2;
            Sample->setPos(TopLeft.x(), Middle);
            Label->setPos(TopLeft.x() + LegendSample + 6,
                          Middle - Label->boundingRect().height() / 2);
            TopLeft.ry() += LegendRow;
        }
    }
};

struct TPanelChart {
    QChart* Chart = nullptr;
    QGraphicsSimpleTextItem* Title = nullptr;
    TTicks X, Y;
    std::vector<TLine> Lines;
    // The bands of several seeds, in a chart of their own beneath Chart, made when first
    // needed: a chart stacks its series in the order they come, and the bands, which come
    // and grow later, must not veil the lines. Its axes are not drawn; they follow X and Y.
    QChart* BandChart = nullptr;
    QValueAxis* BandX = nullptr;
    QValueAxis* BandY = nullptr;
};

QCategoryAxis* MakeAxis(const QString& Title);

// Puts Series on Panel's chart and axes. The chart stacks its series in the order they come,
// the last on top.
void AttachSeries(TPanelChart& Panel, QAbstractSeries* Series);

// After AttachSeries, which gives a series the theme's looks.
void StyleDots(const TLine& Line);

void AddPieces(TPanelChart& Panel, TLine& Line, qsizetype Count,
               TStroke Stroke = TStroke::Segments);

// Grows Line's bands to Count, on the panel's band chart.
void AddBands(TPanelChart& Panel, TLine& Line, qsizetype Count);

// A chart that draws only its series and axes: no background, margin or animation.
void SetUpChart(QChart& Chart);

// Gives the band chart Chart's place and axis ranges.
void AlignBandChart(TPanelChart& Panel);

void MakeBandChart(QGraphicsScene& Scene, TPanelChart& Panel);

TPanelChart MakePanel(QGraphicsScene& Scene, const QString& Title, const QString& YTitle,
                      const std::vector<TLineLooks>& Lines);

// Shows Count points on Line, Point(I) giving the I-th in tick order or none for a gap: runs of
// two points or more as pieces of line, lone points as dots.
template <typename TPoint>
void ShowLine(TPanelChart& Panel, TLine& Line, std::size_t Count, TPoint Point) {
    std::vector<QList<QPointF>> Runs;
    QList<QPointF> Dots;
    QList<QPointF> Run;
    const auto EndRun = [&] {
        if (Run.size() == 1)
            Dots.append(Run.front());
        else if (Run.size() > 1)
            Runs.push_back(std::move(Run));
        Run = {};
    };
    for (std::size_t I = 0; I < Count; ++I) {
        if (const std::optional<QPointF> At = Point(I)) {
            if (Run.isEmpty())
                Run.reserve(qsizetype(Count));
            Run.append(*At);
        } else {
            EndRun();
        }
    }
    EndRun();

    AddPieces(Panel, Line, qsizetype(Runs.size()));
    for (qsizetype I = 0; I < Line.Pieces.size(); ++I) {
        QLineSeries* Piece = Line.Pieces[I];
        if (I < qsizetype(Runs.size()))
            Piece->replace(Runs[std::size_t(I)]); // in bulk: one redraw, not one per point
        else if (Piece->count() > 0)
            Piece->clear();
    }
    if (!Dots.isEmpty() || Line.Dots->count() > 0)
        Line.Dots->replace(Dots);
}

// Shows the band of Series on Line over the ticks where two seeds or more give a value, one
// area per stretch of such ticks. A lone tick between gaps has a band of no width and is left
// out; its median shows as a dot. An empty Ticks clears the bands.
void ShowBand(TPanelChart& Panel, TLine& Line, std::span<const TTickSummary> Ticks,
              std::size_t Series);

// What Line shows, for tests: its pieces and dots merged in tick order, a dot as a piece of
// one point.
QList<QList<QPointF>> ShownPieces(const TLine& Line);

// The panels of the figures (EvolutionChart.cpp, ComparisonChart.cpp), their titles and lines.
TPanelChart MakePopulationPanel(QGraphicsScene& Scene);
TPanelChart MakeTurnPanel(QGraphicsScene& Scene, TRegion Region);
// The mean turning angle of the garden's beasts and that of the open field's, shown with the
// pooled turns; its title names the last values where the figure is of one seed.
TPanelChart MakeAnglePanel(QGraphicsScene& Scene);
// Gives a turn panel View's title, axis title and the looks of its first lines; lines past
// TurnLineCount(View) keep theirs and get no points.
void SetTurnView(TPanelChart& Panel, TRegion Region, TTurnView View, bool Medians = false);

// A turn panel's shares stacked to 100 % (StackedShares), of one seed's rows or of the medians
// of several seeds: line k shows the top of layer k, and its areas, on the band chart (made
// here when missing), fill from the top of the layer below up to it. A tick without shares
// (the region empty, the habits unknown) is a gap. Lines and areas past TurnLineCount(View)
// are cleared.
void ShowStackedRows(QGraphicsScene& Scene, TPanelChart& Panel, TRegion Region, TTurnView View,
                     std::span<const TStatisticsRow> Rows);
void ShowStackedSummary(QGraphicsScene& Scene, TPanelChart& Panel, TRegion Region, TTurnView View,
                        std::span<const TTickSummary> Ticks);

} // namespace wimmelfeld::charts
