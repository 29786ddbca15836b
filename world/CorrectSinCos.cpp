#include "CorrectSinCos.h"

#include "WideSinCos.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wimmelfeld {

namespace {

// ---- Exact sums and products of doubles (round to nearest, no overflow or underflow) ----

// A + B as a double and its exact error, for any A and B.
TDoubleDouble TwoSum(double A, double B) {
    const double Sum = A + B;
    const double BPart = Sum - A;
    return {Sum, (A - (Sum - BPart)) + (B - BPart)};
}

// The same for |A| >= |B|, in three operations.
TDoubleDouble FastTwoSum(double A, double B) {
    const double Sum = A + B;
    return {Sum, B - (Sum - A)};
}

// A = High + Low exactly, each with at most 26 significant bits (for |A| < 2^995).
TDoubleDouble Split(double A) {
    constexpr double Splitter = 134217729.0; // 2^27 + 1
    const double Scaled = Splitter * A;
    const double High = Scaled - (Scaled - A);
    return {High, A - High};
}

// A * B as a double and its exact error: the products of the halves have at most 52 bits and
// are exact, and so is each subtraction in this order.
TDoubleDouble TwoProduct(double A, double B) {
    const double Product = A * B;
    const TDoubleDouble X = Split(A), Y = Split(B);
    const double Error =
        (((X.High * Y.High - Product) + X.High * Y.Low) + X.Low * Y.High) + X.Low * Y.Low;
    return {Product, Error};
}

// ---- Double-double arithmetic ----

// Within 9u^2 |A| |B|: Low * Low is left out (u^2), the two cross products and their sum round
// by u^2, u^2 and 2u^2, the sum with the product's error by 3u^2.
TDoubleDouble Multiply(TDoubleDouble A, TDoubleDouble B) {
    const TDoubleDouble Product = TwoProduct(A.High, B.High);
    const double Cross = A.High * B.Low + A.Low * B.High;
    return FastTwoSum(Product.High, Product.Low + Cross);
}

// Within 4u^2 (|A| + |B|): the sum of the two Lows rounds by u^2 (|A| + |B|), its sum with the
// error of the Highs by 2u^2 (|A| + |B|); the last TwoSum is exact and leaves Low at most half
// an ulp of High.
TDoubleDouble Add(TDoubleDouble A, TDoubleDouble B) {
    const TDoubleDouble Sum = TwoSum(A.High, B.High);
    return TwoSum(Sum.High, Sum.Low + (A.Low + B.Low));
}

TDoubleDouble Negate(TDoubleDouble A) {
    return {-A.High, -A.Low};
}

// 1 / n! for n = 0..28 as double-double, each High + Low within u^2 of the value.
constexpr TDoubleDouble InverseFactorial[] = {
    {0x1p+0, 0},
    {0x1p+0, 0},
    {0x1p-1, 0},
    {0x1.5555555555555p-3, 0x1.5555555555555p-57},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {0x1.27e4fb7789f5cp-22, 0x1.cbbc05b4fa99ap-76},
    {0x1.ae64567f544e4p-26, -0x1.c062e06d1f209p-80},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {0x1.93974a8c07c9dp-37, 0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-41, 0x1.1d8656b0ee8cbp-97},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {0x1.6827863b97d97p-53, 0x1.eec01221a8b0bp-107},
    {0x1.2f49b46814157p-57, 0x1.2650f61dbdcb4p-112},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {0x1.0ce396db7f853p-70, -0x1.aebcdbd20331cp-124},
    {0x1.761b41316381ap-75, -0x1.3423c7d91404fp-130},
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {0x1.88e85fc6a4e5ap-89, -0x1.71c37ebd16540p-143},
    {0x1.d1ab1c2dccea3p-94, 0x1.054d0c78aea14p-149},
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},
};

// sum over k = 0..Last of (-1)^k z^k / (2k + First)!, nested from the last term inwards.
TDoubleDouble AlternatingSeries(TDoubleDouble Z, int First, int Last) {
    auto Coefficient = [First](int K) {
        const TDoubleDouble C = InverseFactorial[2 * K + First];
        return K % 2 == 0 ? C : Negate(C);
    };
    TDoubleDouble Sum = Coefficient(Last);
    for (int K = Last - 1; K >= 0; --K)
        Sum = Add(Coefficient(K), Multiply(Z, Sum));
    return Sum;
}

// The rounding test's bound: well above the proven one (see the header).
constexpr double TestRelativeError = 0x1p-95;
constexpr double TestAbsoluteError = 0x1p-140;

} // namespace

TDoubleDoubleSinCos DoubleDoubleSinCos(double Angle) {
    // pi/2 = C1 + C2 + C3 + d with |d| < 2^-159; C1 and C2 have 50 significant bits, so that
    // their products with N = 0..7 are exact.
    constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
    constexpr double C1 = 0x1.921fb54442d18p+0;
    constexpr double C2 = 0x1.1a62633145c08p-54;
    constexpr double C3 = -0x1.1f1976b7ed8fcp-106;
    const double A = std::fabs(Angle);
    const double N = std::nearbyint(A * TwoOverPi); // 0..5
    // Exact (see the header): for N >= 1 both terms are multiples of 2^-53 and the difference
    // is below 1.
    const double Rest = A - N * C1;
    const TDoubleDouble Partial = TwoSum(Rest, -(N * C2));
    const TDoubleDouble R = TwoSum(Partial.High, Partial.Low - N * C3);
    const TDoubleDouble Z = Multiply(R, R);                              // at most 0.6169
    const TDoubleDouble SinR = Multiply(R, AlternatingSeries(Z, 1, 13)); // to r^27 / 27!
    const TDoubleDouble CosR = AlternatingSeries(Z, 0, 14);              // to r^28 / 28!
    TDoubleDoubleSinCos Result;
    switch (static_cast<int>(N) & 3) {
    case 0:
        Result = {SinR, CosR};
        break;
    case 1:
        Result = {CosR, Negate(SinR)};
        break;
    case 2:
        Result = {Negate(SinR), Negate(CosR)};
        break;
    default:
        Result = {Negate(CosR), SinR};
        break;
    }
    if (Angle < 0)
        Result.Sin = Negate(Result.Sin);
    return Result;
}

bool RoundsSurely(TDoubleDouble Value, double& Result) {
    const double Size = std::fabs(Value.High);
    // Both steps are exact: neighbouring doubles, and halves of powers of two.
    const double Up = std::nextafter(Size, std::numeric_limits<double>::infinity()) - Size;
    const double Down = Size - std::nextafter(Size, 0.0);
    const double HalfStep = 0.5 * std::min(Up, Down);
    const double Bound = TestRelativeError * Size + TestAbsoluteError;
    if (!(std::fabs(Value.Low) + Bound < HalfStep))
        return false;
    Result = Value.High;
    return true;
}

TSinCos CorrectSinCos(double Angle) {
    const double Size = std::fabs(Angle);
    if (Size < TinyAngle)
        return {Angle, 1.0}; // exact (see the header), and keeps the sign of a zero
    if (Size <= DoubleDoubleMaxAngle) {
        const TDoubleDoubleSinCos Near = DoubleDoubleSinCos(Angle);
        TSinCos Result;
        if (RoundsSurely(Near.Sin, Result.Sin) && RoundsSurely(Near.Cos, Result.Cos))
            return Result;
    }
    // Beyond the double-double stage's range, not finite, or too close to a halfway point.
    return WideSinCos(Angle);
}

} // namespace wimmelfeld
