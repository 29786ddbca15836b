// The world's random source. A seed must mean the same run on every build, so the integer and
// real draws are defined here on top of std::mt19937 instead of the standard library's
// distributions, whose results differ between library implementations.
#pragma once

#include <cstdint>
#include <random>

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

    // Multiply-and-shift with rejection of the biased low products: exactly uniform, and
    // usually one draw.
    std::uint32_t Random(std::uint32_t Range) override;
    // 53 random bits: 27 from one draw and 26 from the next, over 2^53.
    double Random() override;

private:
    std::mt19937 Engine;
};

// A seed taken from the clock, for runs that are not asked to repeat: the nanoseconds since the
// epoch folded into 32 bits. Only seeds; it draws nothing.
std::uint32_t ClockSeed();

} // namespace wimmelfeld
