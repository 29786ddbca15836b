/*
 * Parses a user's decimal text into an unsigned 64-bit number within Min..Max and says why it
 * refuses. The condition reader passes a condition's own range through and narrows the result to
 * int. Value is written only on success.
 */
#include "WholeNumber.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace wimmelfeld {

namespace {

bool AllDigits(std::string_view Text) {
    return !Text.empty() &&
           std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

} // namespace

TNumberFault ReadWholeNumber(std::uint64_t Min, std::uint64_t Max, std::string_view Text,
                             std::uint64_t& Value) {
    // A minus before digits, such as "-0", is tested before the digit check, so it counts as below
    // the range rather than as not a number.
    if (Text.size() > 1 && Text[0] == '-' && AllDigits(Text.substr(1)))
        return TNumberFault::OutOfRange;
    if (!AllDigits(Text))
        return TNumberFault::NotWholeNumber;
    constexpr std::uint64_t Largest = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t Number = 0;
    for (char C : Text) {
        const std::uint64_t Digit = std::uint64_t(C - '0');
        // Equivalent to Number * 10 + Digit <= Largest without overflowing. For
        // "18446744073709551616", the last step has Number 1844674407370955161 > (Largest - 6) /
        // 10 = 1844674407370955160, so it is refused.
        if (Number > (Largest - Digit) / 10)
            return TNumberFault::OutOfRange; // beyond 64 bits
        Number = Number * 10 + Digit;
    }
    if (Number < Min || Number > Max)
        return TNumberFault::OutOfRange;
    Value = Number;
    return TNumberFault::None;
}

TNumberFault ReadConditionValue(const TConditionInfo& Info, std::string_view Text, int& Value) {
    assert(Info.Min >= 0 && Info.Min <= Info.Max);
    std::uint64_t Number = 0;
    const TNumberFault Fault =
        ReadWholeNumber(std::uint64_t(Info.Min), std::uint64_t(Info.Max), Text, Number);
    if (Fault == TNumberFault::None)
        Value = int(Number);
    return Fault;
}

} // namespace wimmelfeld
