// The world's random source. A seed must mean the same run on every build, so the integer and
// real draws are defined here on top of the Mersenne Twister instead of the standard library's
// distributions, whose results differ between library implementations.
#pragma once

#include "Mt19937.h"

#include <cassert>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace wimmelfeld {

class TRandomSource {
public:
    virtual ~TRandomSource() = default;
    // A uniform integer in 0..Range-1; Range is at least 1.
    virtual std::uint32_t Random(std::uint32_t Range) = 0;
    // A uniform real in [0, 1).
    virtual double Random() = 0;
};

// The generator every world uses unless a test puts a scripted source in its place.
class TMtRandom final : public TRandomSource {
public:
    explicit TMtRandom(std::uint32_t Seed = 5489u) : Engine(Seed) {}
    void Seed(std::uint32_t Value) { Engine.seed(Value); }

    // The generator's complete state in std::mt19937's text form as libstdc++ writes it: the
    // 624 state words in decimal, then the index of the next word (0..624; 624 means the words
    // are refilled before the next draw), separated by single spaces. SetState then makes the
    // generator draw on exactly as the one that wrote it.
    std::string State() const;
    // Takes a state exactly in the form State writes (decimal words below 2^32 without sign or
    // leading zeros, single spaces, no other characters). Refuses, leaving the generator as it
    // was, any other text, an index above 624 (the standard library's reader would accept it
    // and then read past the words) and a state whose recurrence is all zero: it would draw
    // only zeros for ever, and Random(Range) would reject them without end.
    bool SetState(std::string_view Text);
    // True when SetState would take Text.
    static bool ValidState(std::string_view Text);

    // Both draws are defined here, so that a call on a TMtRandom itself (the class is final)
    // needs no virtual call and inlines into the world's hot loops.

    // Multiply-and-shift with rejection of the biased low products: exactly uniform, and
    // usually one draw.
    std::uint32_t Random(std::uint32_t Range) override {
        assert(Range >= 1);
        std::uint64_t Product = std::uint64_t(Engine()) * Range;
        std::uint32_t Low = std::uint32_t(Product);
        if (Low < Range) {
            // (2^32 - Range) mod Range, in 32-bit unsigned arithmetic.
            const std::uint32_t Threshold = (0u - Range) % Range;
            while (Low < Threshold) {
                Product = std::uint64_t(Engine()) * Range;
                Low = std::uint32_t(Product);
            }
        }
        return std::uint32_t(Product >> 32);
    }
    // 53 random bits: 27 from one draw and 26 from the next, over 2^53.
    double Random() override {
        const std::uint32_t High = Engine() >> 5; // 27 bits
        const std::uint32_t Low = Engine() >> 6;  // 26 bits; the order of the two draws is fixed
        return (double(High) * 67108864.0 + double(Low)) / 9007199254740992.0;
    }

private:
    // std::mt19937's parameters over 32-bit words: the same numbers (the tests compare the
    // draws with std::mt19937's), but the state of 624 words is refilled in 32-bit arithmetic;
    // std::mt19937's words are uint_fast32_t, 64 bits wide on x86-64, twice the memory, masked
    // after each step.
#ifdef _LIBCPP_VERSION
    // libc++ (the browser edition) keeps and writes the state in another form: the same draws
    // from libstdc++'s form, so that world files move between the builds.
    using TEngine = TMt19937;
#else
    using TEngine =
        std::mersenne_twister_engine<std::uint32_t, 32, 624, 397, 31, 0x9908b0dfu, 11, 0xffffffffu,
                                     7, 0x9d2c5680u, 15, 0xefc60000u, 18, 1812433253u>;
#endif
    TEngine Engine;
};

// A seed taken from the clock, for runs that are not asked to repeat: the nanoseconds since the
// epoch folded into 32 bits. Only seeds; it draws nothing.
std::uint32_t ClockSeed();

} // namespace wimmelfeld
