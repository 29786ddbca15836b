// The definition of the random source, written out again step by step over
// std::mt19937, independently of world/: the yardstick for TMtRandom and the reference model.
#pragma once

#include <cstdint>
#include <random>

namespace wimmelfeld::test {

struct TReferenceRandom {
    explicit TReferenceRandom(std::uint32_t Seed) : Engine(Seed) {}
    std::mt19937 Engine;
    int Rejections = 0; // how often the loop drew again

    // Random(m): x x m as a 64-bit product, biased low products rejected, the high half.
    std::uint32_t Int(std::uint32_t M) {
        std::uint64_t X = Engine();
        std::uint64_t P = X * std::uint64_t(M);
        if ((P & 0xFFFFFFFFu) < M) {
            const std::uint64_t T = ((std::uint64_t(1) << 32) - M) % M;
            while ((P & 0xFFFFFFFFu) < T) {
                ++Rejections;
                X = Engine();
                P = X * std::uint64_t(M);
            }
        }
        return std::uint32_t(P >> 32);
    }
    // Random: 27 bits of one draw and 26 of the next over 2^53.
    double Real() {
        const std::uint32_t A = Engine() >> 5;
        const std::uint32_t B = Engine() >> 6;
        return (double(A) * 67108864.0 + double(B)) / 9007199254740992.0;
    }
};

} // namespace wimmelfeld::test
