#include "ChartAxes.h"

#include "ChartLooks.h"
#include "ChartScale.h"

#include <cmath>
#include <cstdint>

namespace wimmelfeld::charts {

void TTicks::Set(double NewMin, double NewMax, double NewStep) {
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

} // namespace wimmelfeld::charts
