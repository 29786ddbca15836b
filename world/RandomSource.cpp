#include "RandomSource.h"

#include <chrono>

namespace wimmelfeld {

std::uint32_t ClockSeed() {
    const auto Since = std::chrono::system_clock::now().time_since_epoch();
    const auto Nanoseconds =
        std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(Since).count());
    return std::uint32_t(Nanoseconds ^ (Nanoseconds >> 32));
}

} // namespace wimmelfeld
