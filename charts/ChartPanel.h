// The pieces of the evolution chart's panels on Qt Charts: the figure's layout and looks in
// pixels at 96 dpi, a line with its pieces, dots and bands, the numbered axes, the legends
// beside the plots, and a panel (one chart with its title and lines). For the figures of this
// folder (EvolutionChart.cpp, ComparisonChart.cpp) only; nothing here is part of their
// interfaces.
#pragma once

#include "ChartScale.h"
#include "OverlayColours.h"
#include "SeedSummary.h"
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
#include <utility>
#include <vector>

namespace wimmelfeld::charts {

// The layout in pixels at 96 dpi (the figure's own unit; Render scales it to its target).
constexpr qreal LeftBand = 78;     // y labels and the rotated y title
constexpr qreal RightBand = 118;   // the legends' column
constexpr qreal TitleBand = 30;    // a panel's title above its plot
constexpr qreal PanelGap = 14;     // below the plots whose tick labels are left to the bottom one
constexpr qreal BottomBand = 50;   // the bottom plot's tick labels and the "Takt" title
constexpr qreal LegendInset = 14;  // from a plot's right edge to its legend
constexpr qreal LegendRow = 20;    // height of one legend entry
constexpr qreal LegendSample = 22; // length of a legend's stretch of line
constexpr qreal LeastPlotHeight = 40;
constexpr qreal LeastPlotWidth = 80;
constexpr qreal DotSize = 4; // a lone point between gaps, in px
constexpr qreal LineWidth = 1.5;
// The band of the middle half of the seeds, in its line's colour: light enough that six
// overlapping bands of the turns leave the lines readable, dark enough to see one on white.
constexpr qreal BandOpacity = 0.22;

// Ticks along x: at most this many steps, so that labels such as "1 000 000" keep apart.
constexpr int TickSteps = 8;
constexpr int CountSteps = 5;
// Turn chances span nearly the whole range in a long run (a favoured turn passes 80 %), so
// the axis is fixed at 0 to 100: the garden and the field panels compare at a glance, and a
// live view does not jump when a line climbs.
constexpr double PercentTop = 100;
constexpr double PercentStep = 20;

inline const QString FontFamily = QStringLiteral("Liberation Sans");
constexpr int TitlePixels = 15;
constexpr int AxisTitlePixels = 13;
constexpr int LabelPixels = 12;

// Okabe-Ito: distinguishable for colour-blind readers. Yellow is left out, being too faint on
// white; black is kept for the population of all beasts. The turns' six have their home beside
// the field's habit colours (OverlayColours.h), so that chart and field agree.
inline QColor QtColour(wimmelfeld::TColor Colour) {
    return QColor(wimmelfeld::RedOf(Colour), wimmelfeld::GreenOf(Colour),
                  wimmelfeld::BlueOf(Colour));
}
inline const QColor Black(0x00, 0x00, 0x00);
inline const QColor Orange = QtColour(wimmelfeld::TurnColours[0]);
inline const QColor SkyBlue = QtColour(wimmelfeld::TurnColours[1]);
inline const QColor BluishGreen = QtColour(wimmelfeld::TurnColours[2]);
inline const QColor Blue = QtColour(wimmelfeld::TurnColours[4]);
inline const QColor Vermillion = QtColour(wimmelfeld::TurnColours[3]);
inline const QColor ReddishPurple = QtColour(wimmelfeld::TurnColours[5]);
inline const QColor GridGrey(0xDD, 0xDD, 0xDD);
// A change of the run's conditions: a thin line, darker than the grid and lighter than the
// black of the population, half transparent over the coloured lines.
inline const QColor MarkerColour(0x00, 0x00, 0x00, 0x80);
constexpr qreal MarkerWidth = 1;
// The turns in order 60 to 360 degrees; neighbours differ in hue and lightness.
inline const std::array<QColor, GeneCount> TurnColours{Orange,     SkyBlue, BluishGreen,
                                                       Vermillion, Blue,    ReddishPurple};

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
    // More than TickSteps ever asks for; a bound for ranges whose doubles are coarser than
    // their step.
    static constexpr double MaxLabels = 100;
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
        // Counted from the first, not summed: near 2^63 a step of a few ticks is below the
        // doubles' spacing, and Value += Step would stand still.
        const double First = std::ceil(Min / Step) * Step;
        for (double K = 0, Value = First; Value <= Max && K <= MaxLabels;
             Value = First + ++K * Step)
            Axis->append(GroupedNumber(std::uint64_t(std::round(Value))), Value); // < 2^64
        Axis->setRange(Min, Max);
    }
};

// Names of lines beside the plots: a short stretch of each line and its name, one below the
// other, in the lines' order.
struct TLegend {
    std::vector<std::pair<QGraphicsLineItem*, QGraphicsSimpleTextItem*>> Entries;

    void Make(QGraphicsScene& Scene, const std::vector<TLine>& Lines) {
        for (const TLine& Line : Lines) {
            QPen Pen(Line.Colour, 2 * LineWidth); // bolder than the lines, to show the colour
            Pen.setCapStyle(Qt::FlatCap);
            QGraphicsLineItem* Sample = Scene.addLine(0, 0, LegendSample, 0, Pen);
            QGraphicsSimpleTextItem* Label = Scene.addSimpleText(Line.Name, PixelFont(LabelPixels));
            Label->setBrush(Black);
            Entries.emplace_back(Sample, Label);
        }
    }
    qreal Height() const { return LegendRow * qreal(Entries.size()); }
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
                      const std::vector<std::pair<QString, QColor>>& Lines);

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

} // namespace wimmelfeld::charts
