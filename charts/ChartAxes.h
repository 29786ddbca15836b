// The numbered axes of the history figure's panels on Qt Charts: a category axis in the
// figure's looks, and its ticks at the figure's steps (AxisNumbers.h) with their labels grouped
// in threes. For the charts of this folder only.
#pragma once

#include <QCategoryAxis>
#include <QString>

namespace wimmelfeld::charts {

// Numbered ticks on a category axis, so that their labels can be grouped in threes; the
// ticks are rebuilt only when the range or the step changes.
struct TTicks {
    QCategoryAxis* Axis = nullptr;
    double Min = 0, Max = -1, Step = 0;

    // Labels the ticks from NewMin to NewMax at NewStep and sets the axis' range; nothing where
    // they are as before.
    void Set(double NewMin, double NewMax, double NewStep);
};

QCategoryAxis* MakeAxis(const QString& Title);

} // namespace wimmelfeld::charts
