// The 32-bit Mersenne Twister laid out as libstdc++'s std::mt19937 is: the 624 words of one
// refill and the index of the next word to draw (624: refill first), written and read as its
// text form "w0 w1 ... w623 index". Its draws are every std::mt19937's; only where the state
// lives differs between standard libraries (libc++ refills one word per draw and writes its
// words without an index), and the world file holds libstdc++'s form. TMtRandom uses this
// engine where the standard library is not libstdc++ (the browser edition's libc++), so that
// a world saved there loads on the desktop and the other way round.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>

namespace wimmelfeld {

class TMt19937 {
public:
    using result_type = std::uint32_t;
    static constexpr std::size_t StateSize = 624;

    explicit TMt19937(std::uint32_t Value = 5489u) { seed(Value); }
    void seed(std::uint32_t Value) {
        Words[0] = Value;
        for (std::size_t I = 1; I < StateSize; ++I)
            Words[I] = 1812433253u * (Words[I - 1] ^ (Words[I - 1] >> 30)) + std::uint32_t(I);
        Next = StateSize;
    }
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xFFFFFFFFu; }

    std::uint32_t operator()() {
        if (Next >= StateSize)
            Refill();
        std::uint32_t Z = Words[Next++];
        Z ^= Z >> 11;
        Z ^= (Z << 7) & 0x9d2c5680u;
        Z ^= (Z << 15) & 0xefc60000u;
        Z ^= Z >> 18;
        return Z;
    }

    friend std::ostream& operator<<(std::ostream& Out, const TMt19937& Engine) {
        for (std::uint32_t Word : Engine.Words)
            Out << Word << ' ';
        return Out << Engine.Next;
    }
    // Reads what operator<< writes; on a failed read the engine is unchanged.
    friend std::istream& operator>>(std::istream& In, TMt19937& Engine) {
        TMt19937 Read;
        for (std::uint32_t& Word : Read.Words)
            In >> Word;
        In >> Read.Next;
        if (In && Read.Next <= StateSize)
            Engine = Read;
        else
            In.setstate(std::ios::failbit);
        return In;
    }

private:
    static constexpr std::size_t Shift = 397;
    static constexpr std::uint32_t Upper = 0x80000000u, Lower = 0x7fffffffu;

    static std::uint32_t Twisted(std::uint32_t From, std::uint32_t High, std::uint32_t LowWord) {
        const std::uint32_t Y = (High & Upper) | (LowWord & Lower);
        return From ^ (Y >> 1) ^ ((Y & 1u) ? 0x9908b0dfu : 0u);
    }
    // All 624 words at once, as libstdc++ refills them.
    void Refill() {
        std::size_t K = 0;
        for (; K < StateSize - Shift; ++K)
            Words[K] = Twisted(Words[K + Shift], Words[K], Words[K + 1]);
        for (; K < StateSize - 1; ++K)
            Words[K] = Twisted(Words[K + Shift - StateSize], Words[K], Words[K + 1]);
        Words[StateSize - 1] = Twisted(Words[Shift - 1], Words[StateSize - 1], Words[0]);
        Next = 0;
    }

    std::array<std::uint32_t, StateSize> Words{};
    std::size_t Next = StateSize;
};

} // namespace wimmelfeld
