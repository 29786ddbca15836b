// The chart draws the figure's numbers and looks (figure/): their names are the chart's too,
// so that charts::TTurnView or charts::SummariseSeeds name what the chart's callers knew by
// them before the numbers got a Qt-free home.
#pragma once

#include "AxisNumbers.h"
#include "FigureColours.h"
#include "FigureLayout.h"
#include "FigurePanels.h"
#include "SeedSummary.h"
#include "TurnView.h"

namespace wimmelfeld::charts {
using namespace wimmelfeld::figure;
} // namespace wimmelfeld::charts
