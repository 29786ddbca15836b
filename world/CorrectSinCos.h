// Sine and cosine rounded correctly: the double nearest to the true value, for every finite
// angle, the same on every machine and C library. They are for the garden drop's pixel near a
// rounding tie, where a C library's sine, off by less than an ulp, may tip the pixel.
//
// Why the value is the nearest double. Angles are in radians; u = 2^-53 is the unit round-off
// of a double, and an ulp of a value V is the spacing of the doubles at V.
//
// 0. Small angles. For 0 < x < 2^-26, x - sin x lies strictly between 0 and x^3 / 6 <
//    x 2^-54.5, less than half the step of at least x 2^-53 to the next double below x: sin x
//    rounds to x (and likewise for x < 0). For |x| < 2^-27, 1 - cos x lies strictly between 0
//    and x^2 / 2 < 2^-55, less than half the step of 2^-53 below 1: cos x rounds to 1. So
//    both are exact below 2^-27 (and a zero keeps its sign). The stages take larger angles.
// 1. The double-double stage (DoubleDoubleSinCos, for 2^-27 <= |x| <= 8) gives each value as
//    a sum High + Low of two doubles within 2^-100 |v| + 2^-150 of the true value v. The
//    exact parts are the classical ones: the sum of two doubles is a double plus its exact
//    error (TwoSum), and so is their product when each factor is cut into halves of at most
//    26 bits by the product with 2^27 + 1 (all partial products are then exact). That needs
//    no fused multiply-add, and the build forbids contracting a * b + c into one.
//    - Reduction: a = |x| = N pi/2 + r with N = a * 2/pi rounded to a whole number (0..5)
//      and |r| < 0.78540. pi/2 = C1 + C2 + C3 + d with C1 and C2 of 50 significant bits,
//      C3 of 53 and |d| < 2^-159. N * C1 and N * C2 are exact; a - N * C1 is exact (for
//      N >= 1, a >= 0.78, both are multiples of 2^-53 and the difference is below 1 in size),
//      and the rest is subtracted with TwoSum, so that r = High + Low within u^2 |r| (1.01) +
//      2^-155 of a - N pi/2. Both the sine and the cosine move by no more than that.
//    - Series: sin r = r P(z) and cos r = Q(z) with z = r^2 <= 0.6169, the power series cut
//      after z^13 / 27! and z^14 / 28!: what is left out alternates and falls, so it is below
//      its first term, 2^-112 |r| and 2^-107 respectively. The coefficients are 1/n! rounded
//      to double-double (within u^2 of their size). Nested evaluation, each step a double-double
//      product (within 9u^2 of the exact product: the neglected Low * Low and three roundings
//      of terms of size u and 2u) and a double-double sum (within 4u^2 of the sum of the
//      sizes), makes the term c_k z^k come out as c_k z^k (1 + t) with |t| <= (5 + 22k) u^2.
//      Summed with the sizes of the terms, the sine's polynomial errs by less than 8u^2 and
//      the cosine's by less than 15u^2; over their values (at least 0.897 and 0.707) and with
//      the last product for the sine, the sine errs by at most 18u^2 |v| and the cosine by at
//      most 22u^2 |v|, with the reduction 24u^2 |v| + 2^-155 < 2^-100 |v| + 2^-150.
//    - The quadrant turns (sin r, cos r) by N pi/2 and x < 0 flips the sine: exact.
// 2. The rounding test (RoundsSurely). High is the double nearest High + Low. When |Low| plus
//    the error bound stays below half the spacing of the doubles on either side of High, the
//    true value lies strictly inside the interval that rounds to High, and High is its
//    correct rounding. The test takes the bound as 2^-95 |High| + 2^-140, thirty-two and
//    over a thousand times the proven one, which leaves room for the two roundings of the
//    test itself (below 2u^2 |High|). It fails for about one value in 2^41: the band it
//    refuses around each halfway point is some 2^-41 of the spacing of the doubles.
// 3. The wide stage (WideSinCos, WideSinCos.h) takes what the test leaves and every angle
//    beyond 8: whole-number arithmetic on binary fractions of S bits, with its own error
//    bound in units of 2^-S, trying S = 192, 384, 768, ... until both ends of the value's
//    interval round to the same double. It always ends: sin x and cos x are irrational for a
//    rational x other than 0 (every double is rational), so they are neither doubles nor
//    halfway between two, and the interval shrinks around them.
#pragma once

namespace wimmelfeld {

struct TSinCos {
    double Sin = 0;
    double Cos = 0;
};

// sin(Angle) and cos(Angle) rounded to the nearest double, for every finite Angle; NaN for an
// infinite angle or NaN.
TSinCos CorrectSinCos(double Angle);

// ---- The stages, for the tests ----

// A value High + Low with |Low| at most half an ulp of High.
struct TDoubleDouble {
    double High = 0;
    double Low = 0;
};

struct TDoubleDoubleSinCos {
    TDoubleDouble Sin;
    TDoubleDouble Cos;
};

// The double-double stage's range and its proven error, |value - true| <= Relative * |true| +
// Absolute (point 1 above).
inline constexpr double TinyAngle = 0x1p-27;
inline constexpr double DoubleDoubleMaxAngle = 8.0;
inline constexpr double DoubleDoubleRelativeError = 0x1p-100;
inline constexpr double DoubleDoubleAbsoluteError = 0x1p-150;

// Sine and cosine of an Angle with TinyAngle <= |Angle| <= DoubleDoubleMaxAngle.
TDoubleDoubleSinCos DoubleDoubleSinCos(double Angle);

// True, with Result the double nearest to the true value, when the true value lies within the
// rounding test's bound of Value and that interval rounds to a single double; false otherwise.
bool RoundsSurely(TDoubleDouble Value, double& Result);

} // namespace wimmelfeld
