#include "RandomSource.h"

#include <array>
#include <chrono>
#include <sstream>

namespace wimmelfeld {

namespace {

constexpr std::size_t StateWords = 624;

// Reads a decimal number without sign or leading zeros, at most Max, up to the next space or
// the end; advances Position past it.
bool ReadNumber(std::string_view Text, std::size_t& Position, std::uint64_t Max,
                std::uint64_t& Value) {
    const std::size_t Start = Position;
    Value = 0;
    while (Position < Text.size() && Text[Position] >= '0' && Text[Position] <= '9') {
        // Ten digits hold any 32-bit word; more are refused before they could overflow.
        if (Position - Start >= 10)
            return false;
        Value = Value * 10 + std::uint64_t(Text[Position] - '0');
        ++Position;
    }
    const std::size_t Digits = Position - Start;
    if (Digits == 0 || (Digits > 1 && Text[Start] == '0'))
        return false;
    return Value <= Max;
}

// Parses Text strictly into the 624 words and the index; false for anything else.
bool ParseState(std::string_view Text, std::array<std::uint32_t, StateWords>& Words,
                std::uint64_t& Index) {
    std::size_t Position = 0;
    for (std::size_t I = 0; I < StateWords; ++I) {
        std::uint64_t Word = 0;
        if (!ReadNumber(Text, Position, 0xFFFFFFFFu, Word))
            return false;
        Words[I] = std::uint32_t(Word);
        if (Position >= Text.size() || Text[Position] != ' ')
            return false;
        ++Position;
    }
    if (!ReadNumber(Text, Position, StateWords, Index))
        return false;
    return Position == Text.size();
}

} // namespace

std::string TMtRandom::State() const {
    std::ostringstream Stream;
    Stream << Engine;
    return Stream.str();
}

bool TMtRandom::ValidState(std::string_view Text) {
    std::array<std::uint32_t, StateWords> Words{};
    std::uint64_t Index = 0;
    if (!ParseState(Text, Words, Index))
        return false;
    // The next refill reads only the top bit of word 0 and all of words 1..623: these 19937
    // bits are the recurrence's state. Any nonzero state has the full period and never comes
    // back to zero; the zero state stays zero. (Words still to be drawn before the refill may
    // be zero: that is a finite run of zero draws, which Random(Range) gets past.)
    if ((Words[0] & 0x80000000u) != 0)
        return true;
    for (std::size_t I = 1; I < StateWords; ++I)
        if (Words[I] != 0)
            return true;
    return false;
}

bool TMtRandom::SetState(std::string_view Text) {
    if (!ValidState(Text))
        return false;
    // Checked above: the standard reader now sees exactly what its writer gives.
    std::istringstream Stream{std::string(Text)};
    TEngine Parsed;
    Stream >> Parsed;
    if (Stream.fail())
        return false;
    Engine = Parsed;
    return true;
}

std::uint32_t ClockSeed() {
    const auto Since = std::chrono::system_clock::now().time_since_epoch();
    const auto Nanoseconds =
        std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(Since).count());
    return std::uint32_t(Nanoseconds ^ (Nanoseconds >> 32));
}

} // namespace wimmelfeld
