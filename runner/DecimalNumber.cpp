#include "DecimalNumber.h"

#include "Quote.h"

#include <algorithm>
#include <limits>

namespace wimmelfeld::runner {

namespace {

bool AllDigits(std::string_view Text) {
    return !Text.empty() &&
           std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

} // namespace

std::string ReadDecimal(std::uint64_t Min, std::uint64_t Max, std::string_view Text,
                        std::uint64_t& Value) {
    const std::string Quoted = QuoteShortened(Text);
    const std::string Range =
        " is out of range (" + std::to_string(Min) + " to " + std::to_string(Max) + ")";
    if (Text.size() > 1 && Text[0] == '-' && AllDigits(Text.substr(1)))
        return Quoted + Range;
    if (!AllDigits(Text))
        return Quoted + " is not a whole number (decimal digits only)";
    constexpr std::uint64_t Largest = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t Number = 0;
    for (char C : Text) {
        const std::uint64_t Digit = std::uint64_t(C - '0');
        if (Number > (Largest - Digit) / 10)
            return Quoted + Range; // beyond 64 bits
        Number = Number * 10 + Digit;
    }
    if (Number < Min || Number > Max)
        return Quoted + Range;
    Value = Number;
    return {};
}

} // namespace wimmelfeld::runner
