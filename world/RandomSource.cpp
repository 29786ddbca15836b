#include "RandomSource.h"

#include <cassert>
#include <chrono>

namespace wimmelfeld {

std::uint32_t TMtRandom::Random(std::uint32_t Range) {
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

double TMtRandom::Random() {
    const std::uint32_t High = Engine() >> 5; // 27 bits
    const std::uint32_t Low = Engine() >> 6;  // 26 bits; the order of the two draws is fixed
    return (double(High) * 67108864.0 + double(Low)) / 9007199254740992.0;
}

std::uint32_t ClockSeed() {
    const auto Since = std::chrono::system_clock::now().time_since_epoch();
    const auto Nanoseconds =
        std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(Since).count());
    return std::uint32_t(Nanoseconds ^ (Nanoseconds >> 32));
}

} // namespace wimmelfeld
