#include "ConditionsText.h"

#include "ChartScale.h"
#include "ConditionsSummary.h"

QString ConditionRangeText(int Min, int Max) {
    // The ranges are never negative (ConditionTable); a negative end would be a new kind of
    // condition that this text does not know.
    Q_ASSERT(Min >= 0 && Max >= Min);
    return wimmelfeld::charts::GroupedNumber(std::uint64_t(Min)) + QStringLiteral(" bis ") +
           wimmelfeld::charts::GroupedNumber(std::uint64_t(Max));
}

QString ConditionsSummary(const wimmelfeld::TRun& Run) {
    return QString::fromStdString(wimmelfeld::ConditionsSummary(Run));
}
