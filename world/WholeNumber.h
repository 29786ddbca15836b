// Whole numbers as a user writes them, on the command line, in the page's address or a
// dialog's field: decimal digits only, no sign, no blanks, no base prefix. One rule for every
// face, each wording its refusal in its own language.
#pragma once

#include "Conditions.h"

#include <cstdint>
#include <string_view>

namespace wimmelfeld {

enum class TNumberFault {
    None,
    NotWholeNumber, // empty, or anything but decimal digits ("12abc", "+3", " 7", "0x10")
    OutOfRange,     // digits outside Min..Max; a minus sign before digits ("-1", "-0") too,
                    // as a negative number lies below every range here
};

// Reads Text, a number from Min to Max, into Value (left alone when refused).
TNumberFault ReadWholeNumber(std::uint64_t Min, std::uint64_t Max, std::string_view Text,
                             std::uint64_t& Value);

// Reads Text, a value of the condition Info in its own range (Info.Min to Info.Max, both at
// least 0), into Value (left alone when refused). The range the radius leaves the garden's
// centre is CheckConditions's, over all conditions together.
TNumberFault ReadConditionValue(const TConditionInfo& Info, std::string_view Text, int& Value);

} // namespace wimmelfeld
