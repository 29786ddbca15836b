// The evolution chart's panels, legends, note and marks, and how it lays them out: the private
// part of TEvolutionChart, shared by its files (EvolutionChart.cpp: rows and the widget,
// EvolutionLayout.cpp: panels, axes and titles, EvolutionMarks.cpp: the lines of changes and
// of new common ancestors). Nothing here is part of the chart's interface.
#pragma once

#include "ChartPanel.h"
#include "EvolutionChart.h"
#include "SeedSummary.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// For the chart's own files only: the figure's and the chart's names unqualified.
using namespace wimmelfeld::charts;
using wimmelfeld::TStatisticsRow;

// The panels in their order from the top; the angle panel is shown with the pooled turns only.
inline constexpr std::size_t PanelCount = wimmelfeld::figure::FigurePanelCount;

struct TEvolutionChart::TPanels {
    QGraphicsScene Scene;
    std::array<TPanelChart, PanelCount> Charts;
    TLegend PopulationLegend;
    TLegend TurnLegend; // the garden's and the field's, which share their colours
    TLegend AngleLegend;
    TTurnView View;
    // Over the top plot's right end, for the rows of several seeds: what the lines and the
    // bands show and of how many seeds. Hidden for one seed.
    QGraphicsSimpleTextItem* Note = nullptr;
    // SetMarkers' ticks, and a pool of lines, three for each (one per plot), that only grows.
    std::vector<std::uint64_t> MarkerTicks;
    std::vector<QString> MarkerNames; // what changed at each, the lines' tooltips
    std::vector<QGraphicsLineItem*> MarkerLines;
    // SetCoalescences' ticks, their lines in the population plot (a pool that only grows) and
    // the legend's entry for them, shown while one of the lines is.
    std::vector<std::uint64_t> CoalescenceTicks;
    std::vector<QGraphicsLineItem*> CoalescenceLines;
    std::size_t CoalescencesShown = 0; // the first lines of the pool that are drawn
    qreal PlotWidth = 0;               // the plots' width as last laid out, pixels
    QGraphicsLineItem* CoalescenceSample = nullptr;
    QGraphicsSimpleTextItem* CoalescenceName = nullptr;

    TPanelChart& operator[](TPanel Panel) { return Charts[std::size_t(Panel)]; }
    const TPanelChart& operator[](TPanel Panel) const { return Charts[std::size_t(Panel)]; }

    // The figure's line of series S (SeedSummary.h's numbering).
    std::pair<TPanelChart*, TLine*> SeriesLine(std::size_t S);

    std::size_t ShownPanels() const { return ShownPanelCount(View); }
    // The angle panel's lines while it is hidden: a panel more or less makes the figure anew
    // (SetTurnView), so they need no points.
    bool IsHidden(std::size_t S) const { return !View.Pooled && S >= GardenAngleSeries; }
    bool IsStacked(std::size_t S) const {
        return View.Measure == TTurnMeasure::Shares && S >= GardenSeries && S < GardenAngleSeries;
    }
    // The panels, legends and note, shown as View has them.
    void Make();
    void ApplyView(bool Medians);
    // FitValues: the value axes' steps follow the plots' height. Only the view's: Qt Charts
    // draws a value axis's changed labels after its next layout, which a figure rendered for a
    // file at once would miss; a file's figure is tall enough for every label.
    void Layout(QSizeF Size, bool FitValues = false);
    void PlaceNote();
    void PlaceMarkers();
    void PlaceCoalescences();
    void SetStroke(TStroke Stroke);
    void SetAxes(double First, double Last, int Most);
    // The angle panel's title with LastAngles (none: without angles), shortened where the
    // figure is too narrow for it: the regions' short names, then the title alone.
    void FitAngleTitle();
    std::optional<std::pair<std::optional<double>, std::optional<double>>> LastAngles;
    // The value axes for the plots' height and the largest count, MostCount.
    void SetValueAxes();
    int MostCount = 0;
    qreal ShownPlotHeight = 0; // the plots' height as the view last showed them, pixels
    // The steps of the tick axis for a range up to Last: at most TickSteps, and no more than
    // keep the labels apart at the plots' width.
    int TickAxisSteps(double Last) const;
    void ShowRows(std::span<const TStatisticsRow> Rows);
    void ShowSummary(const TSeedSummary& Summary);
};
