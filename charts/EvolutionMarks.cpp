/*
 * Places the lines of condition changes across each shown plot and the coalescence marks in the
 * population plot, turning a tick into scene x through the panel's axis range and plot area. Both
 * kinds use a pool of line items that only grows: each placement reuses items from the front, adds
 * one when the pool runs out and hides the rest. SetMarkers and SetCoalescences store their ticks
 * and place at once; SetAxes and Layout place again, so marks follow the axes.
 */
#include "EvolutionPanels.h"

#include <QPen>

#include <cmath>

void TEvolutionChart::TPanels::PlaceMarkers() {
    std::size_t Used = 0;
    // Each tick takes one line for each shown panel whose range holds it; a tick outside every
    // range takes none.
    for (std::size_t M = 0; M < MarkerTicks.size(); ++M) {
        const std::uint64_t Tick = MarkerTicks[M];
        for (std::size_t I = 0; I < ShownPanels(); ++I) {
            TPanelChart& Panel = Charts[I];
            const double Span = Panel.X.Max - Panel.X.Min;
            // A zero span (axes not yet set to a range) is skipped rather than divided by.
            if (double(Tick) < Panel.X.Min || double(Tick) > Panel.X.Max || Span <= 0)
                continue;
            if (Used == MarkerLines.size()) {
                // Above the lines, which show through it: a change is read against the curves.
                QPen Pen(MarkerQColour, MarkerWidth);
                Pen.setCapStyle(Qt::FlatCap);
                MarkerLines.push_back(Scene.addLine(QLineF(), Pen));
                MarkerLines.back()->setZValue(Panel.Chart->zValue() + 1);
            }
            const QRectF Plot = Panel.Chart->plotArea().translated(Panel.Chart->pos());
            // On a pixel's middle, so that the line stays one pixel wide at 1:1.
            const qreal X =
                std::floor(Plot.left() + (double(Tick) - Panel.X.Min) / Span * Plot.width()) + 0.5;
            QGraphicsLineItem* Line = MarkerLines[Used++];
            Line->setLine(X, Plot.top(), X, Plot.bottom());
            // Names may be fewer than ticks; ticks without a name get an empty tooltip.
            Line->setToolTip(M < MarkerNames.size() ? MarkerNames[M] : QString());
            Line->setVisible(true);
        }
    }
    // Lines left over from an earlier, longer placement are hidden, not deleted.
    for (; Used < MarkerLines.size(); ++Used)
        MarkerLines[Used]->setVisible(false);
}

void TEvolutionChart::TPanels::PlaceCoalescences() {
    TPanelChart& Panel = (*this)[TPanel::Population];
    const double Span = Panel.X.Max - Panel.X.Min;
    const QRectF Plot = Panel.Chart->plotArea().translated(Panel.Chart->pos());
    // Marks closer than MarkGap pixels run together into a bar: from the newest back, a mark
    // is drawn only where it stands that far from the last one drawn.
    constexpr qreal MarkGap = 4;
    std::size_t Used = 0;
    // Infinity, so the first in-range tick met (the newest) is always drawn. Going back, x falls:
    // marks at 200.5, 198.5 and 195.5 draw the first, skip the second (2 pixels) and draw the
    // third (5 pixels).
    qreal Drawn = HUGE_VAL;
    for (auto Each = CoalescenceTicks.rbegin(); Each != CoalescenceTicks.rend(); ++Each) {
        const std::uint64_t Tick = *Each;
        if (double(Tick) < Panel.X.Min || double(Tick) > Panel.X.Max || Span <= 0)
            continue;
        const qreal X =
            std::floor(Plot.left() + (double(Tick) - Panel.X.Min) / Span * Plot.width()) + 0.5;
        if (Drawn - X < MarkGap)
            continue;
        Drawn = X;
        if (Used == CoalescenceLines.size()) {
            // Dashed, so as not to be taken for a change of the conditions.
            QPen Pen(MarkerQColour, MarkerWidth, Qt::CustomDashLine);
            Pen.setDashPattern({MarkerDash, MarkerGap});
            Pen.setCapStyle(Qt::FlatCap);
            CoalescenceLines.push_back(Scene.addLine(QLineF(), Pen));
            CoalescenceLines.back()->setZValue(Panel.Chart->zValue() + 1);
        }
        QGraphicsLineItem* Line = CoalescenceLines[Used++];
        Line->setLine(X, Plot.top(), X, Plot.bottom());
        Line->setVisible(true);
    }
    // The drawn lines are the pool's first Used items, newest first.
    CoalescencesShown = Used;
    const bool Any = Used > 0;
    for (; Used < CoalescenceLines.size(); ++Used)
        CoalescenceLines[Used]->setVisible(false);
    // Under the population's legend, in its column.
    const QPointF Below(Plot.right() + LegendInset, Plot.top() + PopulationLegend.Height() + 6);
    // The legend sample is a short vertical dashed stroke, one and a half rows tall.
    CoalescenceSample->setLine(Below.x(), Below.y() + 2, Below.x(),
                               Below.y() + 2 + 3 * LegendRow / 2);
    CoalescenceName->setPos(Below.x() + 8, Below.y());
    CoalescenceSample->setVisible(Any);
    CoalescenceName->setVisible(Any);
}

void TEvolutionChart::SetMarkers(std::span<const std::uint64_t> Ticks, const QStringList& Names) {
    Panels->MarkerTicks.assign(Ticks.begin(), Ticks.end());
    Panels->MarkerNames.assign(Names.begin(), Names.end());
    Panels->PlaceMarkers();
}

const std::vector<std::uint64_t>& TEvolutionChart::Markers() const {
    return Panels->MarkerTicks;
}

void TEvolutionChart::SetCoalescences(std::span<const std::uint64_t> Ticks) {
    Panels->CoalescenceTicks.assign(Ticks.begin(), Ticks.end());
    Panels->PlaceCoalescences();
}

const std::vector<std::uint64_t>& TEvolutionChart::Coalescences() const {
    return Panels->CoalescenceTicks;
}

QList<qreal> TEvolutionChart::CoalescencePlaces() const {
    QList<qreal> Places;
    // Walks the drawn lines backwards, so the places come out in tick order.
    for (std::size_t I = Panels->CoalescencesShown; I-- > 0;)
        Places.append(Panels->CoalescenceLines[I]->line().x1());
    return Places;
}

QStringList TEvolutionChart::MarkerToolTips() const {
    QStringList Tips;
    // Only visible lines count, so a tooltip appears once for each shown plot its tick falls in.
    for (const QGraphicsLineItem* Line : Panels->MarkerLines)
        if (Line->isVisible())
            Tips << Line->toolTip();
    return Tips;
}
