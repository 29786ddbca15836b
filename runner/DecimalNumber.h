// Whole numbers as the runner's command line writes them (ReadWholeNumber, the rule of every
// face), refused in the runner's English words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wimmelfeld::runner {

// Reads Text, a number from Min to Max, into Value and returns an empty string, or returns why
// Text is refused: "'12abc' is not a whole number (decimal digits only)" or "'-1' is out of
// range (0 to 10)". A minus sign before digits is read as a negative number, which lies below
// every range here.
std::string ReadDecimal(std::uint64_t Min, std::uint64_t Max, std::string_view Text,
                        std::uint64_t& Value);

} // namespace wimmelfeld::runner
