// The panels of the evolution chart on Qt Charts: a line with its pieces, dots and bands, and a
// panel (one chart with its title, numbered axes and lines), made and filled with the figure's
// titles, lines and values (figure/). For the figures of this folder (EvolutionChart.cpp,
// ComparisonChart.cpp) only; nothing here is part of their interfaces.
#pragma once

#include "ChartAxes.h"
#include "ChartLegend.h"
#include "ChartLooks.h"
#include "ChartNames.h"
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

// A turn panel's shares stacked to 100 % (StackedShares): line k shows the top of layer k, and
// its areas, on the band chart (made here when missing), fill from the top of the layer below
// up to it. A tick without shares (the region empty, the habits unknown) is a gap. Lines and
// areas past the layers shown are cleared. Of one seed's Rows: Values, PanelValues' tops of
// the panel; of several seeds: the medians of Ticks brought to 100 %.
void ShowStackedRows(QGraphicsScene& Scene, TPanelChart& Panel,
                     std::span<const TStatisticsRow> Rows,
                     const std::vector<std::vector<double>>& Values);
void ShowStackedSummary(QGraphicsScene& Scene, TPanelChart& Panel, TRegion Region, TTurnView View,
                        std::span<const TTickSummary> Ticks);

} // namespace wimmelfeld::charts
