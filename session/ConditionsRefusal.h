// Why conditions were refused, in the German words of the browser page: what the runner says in
// English (CheckConditions), worded as the page's dialog refuses a field.
#pragma once

#include "Conditions.h"

#include <string>

namespace wimmelfeld {

// The reason for Fault (UTF-8, without the full stop), completing "Die Bedingungen wurden nicht
// übernommen: …": "Gartenradius nimmt ganze Zahlen von 0 bis 299, nicht 300"; for the garden's
// centre with the radius that set its range and why: "Garten X nimmt ganze Zahlen von 49 bis
// 750 bei Radius 49, nicht 790; Garten und Startfeld des letzten Tiers müssen ins Feld passen".
std::string ConditionsRefusalReason(const TConditionFault& Fault);

} // namespace wimmelfeld
