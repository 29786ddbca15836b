#include "WideSinCos.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace wimmelfeld {

namespace {

// A whole number of any size in 32-bit limbs, lowest first, without leading zero limbs: only
// what the wide stage needs. It allocates, which is fine on a path this rare.
class TNatural {
public:
    TNatural() = default;

    // Value * 2^Shift, for Shift >= 0.
    static TNatural Shifted(std::uint64_t Value, int Shift) {
        TNatural Result;
        Result.Limbs = {std::uint32_t(Value), std::uint32_t(Value >> 32)};
        Result.Trim();
        Result <<= Shift;
        return Result;
    }

    bool IsZero() const { return Limbs.empty(); }

    int BitLength() const {
        return Limbs.empty() ? 0 : 32 * int(Limbs.size() - 1) + std::bit_width(Limbs.back());
    }

    bool Bit(int Index) const {
        const std::size_t Limb = std::size_t(Index) / 32;
        return Limb < Limbs.size() && ((Limbs[Limb] >> (Index % 32)) & 1u) != 0;
    }

    // True when any bit below Index is set.
    bool AnyBitBelow(int Index) const {
        const std::size_t Whole = std::size_t(Index) / 32;
        for (std::size_t Limb = 0; Limb < std::min(Whole, Limbs.size()); ++Limb)
            if (Limbs[Limb] != 0)
                return true;
        return Whole < Limbs.size() && (Limbs[Whole] & ((1u << (Index % 32)) - 1u)) != 0;
    }

    friend int Compare(const TNatural& A, const TNatural& B) {
        if (A.Limbs.size() != B.Limbs.size())
            return A.Limbs.size() < B.Limbs.size() ? -1 : 1;
        for (std::size_t Limb = A.Limbs.size(); Limb-- > 0;)
            if (A.Limbs[Limb] != B.Limbs[Limb])
                return A.Limbs[Limb] < B.Limbs[Limb] ? -1 : 1;
        return 0;
    }

    TNatural& operator+=(const TNatural& B) {
        Limbs.resize(std::max(Limbs.size(), B.Limbs.size()) + 1, 0);
        std::uint64_t Carry = 0;
        for (std::size_t Limb = 0; Limb < Limbs.size(); ++Limb) {
            Carry += std::uint64_t(Limbs[Limb]) + (Limb < B.Limbs.size() ? B.Limbs[Limb] : 0u);
            Limbs[Limb] = std::uint32_t(Carry);
            Carry >>= 32;
        }
        Trim();
        return *this;
    }

    // For B <= *this.
    TNatural& operator-=(const TNatural& B) {
        std::int64_t Borrow = 0;
        for (std::size_t Limb = 0; Limb < Limbs.size(); ++Limb) {
            std::int64_t Difference = std::int64_t(Limbs[Limb]) - Borrow -
                                      (Limb < B.Limbs.size() ? std::int64_t(B.Limbs[Limb]) : 0);
            Borrow = Difference < 0 ? 1 : 0;
            Limbs[Limb] = std::uint32_t(Difference + (Borrow << 32));
        }
        Trim();
        return *this;
    }

    friend TNatural operator*(const TNatural& A, const TNatural& B) {
        TNatural Product;
        if (A.IsZero() || B.IsZero())
            return Product;
        Product.Limbs.assign(A.Limbs.size() + B.Limbs.size(), 0);
        for (std::size_t I = 0; I < A.Limbs.size(); ++I) {
            std::uint64_t Carry = 0;
            for (std::size_t J = 0; J < B.Limbs.size(); ++J) {
                // At most (2^32 - 1)^2 + 2 (2^32 - 1) < 2^64: no overflow.
                Carry +=
                    std::uint64_t(Product.Limbs[I + J]) + std::uint64_t(A.Limbs[I]) * B.Limbs[J];
                Product.Limbs[I + J] = std::uint32_t(Carry);
                Carry >>= 32;
            }
            Product.Limbs[I + B.Limbs.size()] = std::uint32_t(Carry);
        }
        Product.Trim();
        return Product;
    }

    TNatural& operator<<=(int Bits) {
        if (IsZero() || Bits == 0)
            return *this;
        const int Rest = Bits % 32;
        if (Rest != 0) {
            std::uint32_t Carry = 0;
            for (std::uint32_t& Limb : Limbs) {
                const std::uint32_t Next = Limb >> (32 - Rest);
                Limb = (Limb << Rest) | Carry;
                Carry = Next;
            }
            if (Carry != 0)
                Limbs.push_back(Carry);
        }
        Limbs.insert(Limbs.begin(), std::size_t(Bits / 32), 0u);
        return *this;
    }

    // Rounds down.
    TNatural& operator>>=(int Bits) {
        const std::size_t Whole = std::size_t(Bits) / 32;
        if (Whole >= Limbs.size()) {
            Limbs.clear();
            return *this;
        }
        Limbs.erase(Limbs.begin(), Limbs.begin() + std::ptrdiff_t(Whole));
        const int Rest = Bits % 32;
        if (Rest != 0) {
            for (std::size_t Limb = 0; Limb < Limbs.size(); ++Limb) {
                const std::uint32_t Above = Limb + 1 < Limbs.size() ? Limbs[Limb + 1] : 0u;
                Limbs[Limb] = (Limbs[Limb] >> Rest) | (Above << (32 - Rest));
            }
        }
        Trim();
        return *this;
    }

    // Rounds down; Divisor is at least 1.
    TNatural& operator/=(std::uint32_t Divisor) {
        std::uint64_t Remainder = 0;
        for (std::size_t Limb = Limbs.size(); Limb-- > 0;) {
            const std::uint64_t Current = (Remainder << 32) | Limbs[Limb];
            Limbs[Limb] = std::uint32_t(Current / Divisor);
            Remainder = Current % Divisor;
        }
        Trim();
        return *this;
    }

    // Appends a bit at the low end: *this * 2 + Bit.
    void PushBit(bool Bit) {
        *this <<= 1;
        if (Bit) {
            if (Limbs.empty())
                Limbs.push_back(0);
            Limbs[0] |= 1u;
        }
    }

    // The double nearest to *this * 2^-Scale, halfway cases to the even one.
    double Nearest(int Scale) const {
        if (IsZero())
            return 0;
        const int Top = BitLength() - 1;
        // The lowest bit kept has the weight 2^(Shift - Scale): 53 bits, or fewer where the
        // result falls below the normal doubles (never for a sine or cosine here, but cheap).
        const int Shift = std::max(Top - 52, Scale - 1074);
        std::uint64_t Kept = 0;
        if (Shift <= 0) {
            Kept = Low64() << -Shift; // at most 53 bits
        } else {
            TNatural High = *this;
            High >>= Shift;
            Kept = High.Low64();
            if (Bit(Shift - 1) && (AnyBitBelow(Shift - 1) || (Kept & 1u) != 0))
                ++Kept; // may reach 2^53, still exact
        }
        return std::ldexp(double(Kept), Shift - Scale);
    }

private:
    std::uint64_t Low64() const {
        const std::uint64_t Low = Limbs.empty() ? 0 : Limbs[0];
        const std::uint64_t High = Limbs.size() > 1 ? Limbs[1] : 0;
        return Low | (High << 32);
    }

    void Trim() {
        while (!Limbs.empty() && Limbs.back() == 0)
            Limbs.pop_back();
    }

    std::vector<std::uint32_t> Limbs;
};

// atan(1/M) 2^W for M >= 5, from its series with every power and term cut down to a whole
// number: within 2.05 units per term and 1.1 for the tail (WideSinCos.h).
TNatural ArctanOfInverse(std::uint32_t M, int W) {
    TNatural Power = TNatural::Shifted(1, W); // (1/M)^(2K + 1) 2^W
    Power /= M;
    TNatural Positive, Negative;
    for (std::uint32_t K = 0; !Power.IsZero(); ++K) {
        TNatural Term = Power;
        Term /= 2 * K + 1;
        (K % 2 == 0 ? Positive : Negative) += Term;
        Power /= M * M;
    }
    Positive -= Negative;
    return Positive;
}

// pi/2 2^W within 4W + 52 units.
TNatural HalfPi(int W) {
    TNatural Fifth = ArctanOfInverse(5, W);
    Fifth <<= 3;
    TNatural Rest = ArctanOfInverse(239, W);
    Rest <<= 1;
    Fifth -= Rest;
    return Fifth;
}

// The sum over k of (-1)^k T_k with T_0 = First and T_k = T_(k-1) Z 2^-S / ((2k - 1 + Offset)
// (2k + Offset)), each step cut down, until a term is cut to zero; Terms counts the terms
// summed. False when the sum came out negative.
bool AlternatingSeries(TNatural First, const TNatural& Z, int S, std::uint32_t Offset,
                       TNatural& Sum, std::uint64_t& Terms) {
    TNatural Positive = First, Negative, Term = std::move(First);
    Terms = 1;
    for (std::uint32_t K = 1;; ++K, ++Terms) {
        Term = Term * Z;
        Term >>= S;
        Term /= (2 * K - 1 + Offset) * (2 * K + Offset);
        if (Term.IsZero())
            break;
        (K % 2 == 1 ? Negative : Positive) += Term;
    }
    if (Compare(Positive, Negative) < 0)
        return false;
    Positive -= Negative;
    Sum = std::move(Positive);
    return true;
}

// True, with Result the double nearest to the value, when every number within Error units of
// Value (at the scale 2^-S) rounds to that same positive double.
bool RoundsSurely(const TNatural& Value, std::uint64_t Error, int S, double& Result) {
    TNatural Low = Value;
    const TNatural Margin = TNatural::Shifted(Error, 0);
    if (Compare(Low, Margin) <= 0)
        return false;
    Low -= Margin;
    TNatural High = Value;
    High += Margin;
    const double LowNearest = Low.Nearest(S);
    if (LowNearest != High.Nearest(S))
        return false;
    Result = LowNearest;
    return true;
}

// One try at the precision of S bits; false when it cannot decide the rounding.
bool TryWideSinCos(double Angle, int S, TSinCos& Result) {
    int Exponent = 0;
    const double Fraction = std::frexp(std::fabs(Angle), &Exponent); // in [0.5, 1)
    const auto Mantissa = static_cast<std::uint64_t>(std::ldexp(Fraction, 53));
    const int B = std::max(Exponent, 0) + 1; // the quarter turns N are at most 2^B
    const int W = S + B;
    // |Angle| = Mantissa 2^(Exponent - 53) with Exponent >= -26, so the shift is positive.
    const TNatural X = TNatural::Shifted(Mantissa, Exponent - 53 + W);
    const TNatural Quarter = HalfPi(W);
    TNatural Remainder;
    unsigned Quarters = 0; // N mod 4
    for (int Bit = X.BitLength() - 1; Bit >= 0; --Bit) {
        Remainder.PushBit(X.Bit(Bit));
        Quarters = (Quarters << 1) & 3u;
        if (Compare(Remainder, Quarter) >= 0) {
            Remainder -= Quarter;
            Quarters |= 1u;
        }
    }
    TNatural Twice = Remainder;
    Twice <<= 1;
    bool NegativeR = false;
    if (Compare(Twice, Quarter) > 0) {
        TNatural FromNext = Quarter;
        FromNext -= Remainder;
        Remainder = std::move(FromNext);
        Quarters = (Quarters + 1) & 3u;
        NegativeR = true;
    }
    Remainder >>= B; // now at the scale 2^-S, within D units of |r|
    const std::uint64_t D = 4 * std::uint64_t(W) + 53;
    if (Compare(Remainder, TNatural::Shifted(D, 0)) <= 0)
        return false; // the sign of r is not sure
    TNatural Z = Remainder * Remainder;
    Z >>= S;
    TNatural SinR, CosR;
    std::uint64_t SinTerms = 0, CosTerms = 0;
    if (!AlternatingSeries(Remainder, Z, S, 1, SinR, SinTerms) ||
        !AlternatingSeries(TNatural::Shifted(1, S), Z, S, 0, CosR, CosTerms))
        return false;
    const std::uint64_t Error = (std::max(SinTerms, CosTerms) + 2) * (D + 3);
    double SinSize = 0, CosSize = 0;
    if (!RoundsSurely(SinR, Error, S, SinSize) || !RoundsSurely(CosR, Error, S, CosSize))
        return false;
    const double Sin = NegativeR ? -SinSize : SinSize, Cos = CosSize;
    switch (Quarters) {
    case 0:
        Result = {Sin, Cos};
        break;
    case 1:
        Result = {Cos, -Sin};
        break;
    case 2:
        Result = {-Sin, -Cos};
        break;
    default:
        Result = {-Cos, Sin};
        break;
    }
    if (Angle < 0)
        Result.Sin = -Result.Sin;
    return true;
}

} // namespace

TSinCos WideSinCos(double Angle) {
    if (!std::isfinite(Angle)) {
        const double NaN = std::numeric_limits<double>::quiet_NaN();
        return {NaN, NaN};
    }
    if (std::fabs(Angle) < TinyAngle)
        return {Angle, 1.0}; // exact (CorrectSinCos.h)
    // Ends: see WideSinCos.h.
    for (int S = 192;; S *= 2) {
        TSinCos Result;
        if (TryWideSinCos(Angle, S, Result))
            return Result;
    }
}

} // namespace wimmelfeld
