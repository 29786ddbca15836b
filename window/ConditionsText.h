// The run's conditions in the window's German words: a value with its label, a range, and the
// line of the history window that names the conditions in force that differ from the defaults.
#pragma once

#include "Conditions.h"
#include "Run.h"

#include <QString>

// "0 bis 1 000": both ends included, digits grouped as the tick count shows them.
QString ConditionRangeText(int Min, int Max);

// What the history window shows of Run's conditions: wimmelfeld::ConditionsSummary.
QString ConditionsSummary(const wimmelfeld::TRun& Run);
