// The beast table as CSV, written by --table after the last tick.
#pragma once

#include "World.h"

#include <string>

namespace wimmelfeld {

// "slot,x,y,...,gene6" with no line end.
extern const char BeastTableHeader[];

// The header and one row per living beast in slot order, each line ending in LF.
std::string BeastTableCsv(const TBeastTable& Beasts);

} // namespace wimmelfeld
