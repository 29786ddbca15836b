// The legends beside the history figure's plots on Qt Charts: a short stretch of each line and
// its name. For the charts of this folder only.
#pragma once

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QPointF>

#include <cstddef>
#include <utility>
#include <vector>

namespace wimmelfeld::charts {

struct TLine; // ChartPanel.h

// Names of lines beside the plots: a short stretch of each line and its name, one below the
// other, in the lines' order.
struct TLegend {
    std::vector<std::pair<QGraphicsLineItem*, QGraphicsSimpleTextItem*>> Entries;
    std::size_t Shown = 0; // the first Shown entries; the others are hidden

    static QPen SamplePen(const QColor& Colour);
    void Make(QGraphicsScene& Scene, const std::vector<TLine>& Lines);
    // The names and colours of the first Count of Lines (a turn panel's under another view);
    // entries past Count hide. Count 0 hides the legend.
    void Show(const std::vector<TLine>& Lines, std::size_t Count);
    double Height() const;
    // Places the entries from TopLeft down, one LegendRow each.
    void Place(QPointF TopLeft);
};

} // namespace wimmelfeld::charts
