// The figure of several combinations of conditions side by side, as small multiples: one
// column of the history figure's three panels per combination, its name over the column. All
// columns share their axes (the same tick range, the same count and percent ranges), so that
// heights compare across columns at a glance: the y axes are numbered left of the first
// column only, the legends stand right of the last, the tick axis is numbered under every
// column. A column of several seeds' rows draws as the history figure does: each line the
// median across its seeds in a band from the first to the third quartile, with a note of its
// number of seeds. Drawn into files only (ChartFile.h). Needs a QApplication.
#pragma once

#include "ChartFile.h"
#include "EvolutionChart.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstddef>
#include <memory>
#include <span>

class QPainter;

class TComparisonChart {
public:
    // Columns in their order, each with rows ordered by tick within each seed, at most one row
    // per seed and tick; their turn panels in View (EvolutionChart.h).
    explicit TComparisonChart(std::span<const TChartColumn> Columns,
                              wimmelfeld::charts::TTurnView View = {});
    ~TComparisonChart();
    TComparisonChart(const TComparisonChart&) = delete;
    TComparisonChart& operator=(const TComparisonChart&) = delete;

    // Draws the whole figure into Target on Painter, laid out at Target's size in 96-dpi
    // pixels, as vectors where the painter allows (SVG, PDF).
    void Render(QPainter& Painter, const QRectF& Target);

    // What a column draws, for tests: as TEvolutionChart's of the same name, per column.
    using TPanel = TEvolutionChart::TPanel;
    using TBand = TEvolutionChart::TBand;
    QList<QList<QPointF>> LinePieces(std::size_t Column, TPanel Panel, int Line) const;
    QList<TBand> BandPieces(std::size_t Column, TPanel Panel, int Line) const;
    // A panel's axis ranges: x in ticks, y in beasts or percent.
    struct TRanges {
        double XMin, XMax, YMin, YMax;
        bool operator==(const TRanges&) const = default;
    };
    TRanges Ranges(std::size_t Column, TPanel Panel) const;
    QString ColumnName(std::size_t Column) const;
    // The note over a column of several seeds; empty for one seed.
    QString SummaryNote(std::size_t Column) const;
    // Whether a column's panel is shown (the angle panel with the pooled turns only).
    bool Shown(std::size_t Column, TPanel Panel) const;

private:
    struct TFigure;
    std::unique_ptr<TFigure> Figure;
};
