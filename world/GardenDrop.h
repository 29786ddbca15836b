// Where a garden drop of the food rain lands: the pixel
//     (Round(CentreX + Radius * sin(Angle)), Round(CentreY + Radius * cos(Angle)))
// for an angle in [0, 2 pi), a whole radius 0..the garden's radius (at most MaxGardenRadius,
// 299) and the garden's centre (CentreX, CentreY) on the field, with the sine and cosine
// rounded correctly (CorrectSinCos), so that a seed drops its food on the same pixels on every
// machine and C library. GardenPixel gives exactly that pixel for every angle and radius, but
// mostly without the correct sine and cosine: a new world drops 64 000 of these, and a sine
// and cosine of a library took more than half of its time; the correct ones are slower still.
//
// Why the fast pixel is the exact pixel. Angles are in radians, coordinates in pixels;
// u = 2^-53 is the unit round-off of a double.
//
// 1. FastSinCos is within FastSinCosError = 2.5e-14 of the true sine and cosine for every
//    Angle in [0, FastSinCosMaxAngle]:
//    - Range reduction (Cody-Waite). N, Angle * TwoOverPi rounded to a whole number, is
//      0..4; the computed product is within 1e-15 of Angle * 2/pi, so the true remainder
//      Angle - N pi/2 is at most pi/4 + 2e-15 < 0.786 in size. PiOver2High is pi/2 cut to
//      33 significant bits, so N * PiOver2High (at most 36 bits) is exact, and so is
//      Angle - N * PiOver2High: for N >= 1 the two lie within a factor of two of each
//      other, and the difference of two such doubles is a double. PiOver2Low, the rest of
//      pi/2, is itself rounded by at most 3.6e-27 (N times that, below 1.5e-26), the product
//      N * PiOver2Low (below 2.5e-10) by at most 3e-26, and the last subtraction by at most
//      0.786 u < 8.8e-17. So R is within 9e-17 of the true remainder, and sine and cosine, whose
//      slopes are at most 1 in size, move by no more than that.
//    - Polynomials: the Taylor series of sin R to the R^13 term and of cos R to the R^14
//      term. For |R| < 1 the series alternate with terms falling in size, so what is left
//      out is smaller than its first term: 0.786^15 / 15! < 2.1e-14 for the sine,
//      0.786^16 / 16! < 1.1e-15 for the cosine.
//    - Evaluation: Estrin's scheme in Z = R * R, Z2 = Z * Z and Z4 = Z2 * Z2. It only adds
//      and multiplies, so by the standard backward-error bound each term c R^k comes out as
//      c R^k (1 + t) with |t| <= 18u / (1 - 18u) < 2.0e-15: at most 18 roundings lie on any
//      term's path (R^14 = Z Z2 Z4 carries 1 + 3 + 7 from the powers; then the coefficient,
//      three products and three sums). So the evaluation errs by at most
//      2.0e-15 * sum |c R^k| <= 2.0e-15 * cosh(0.786) < 2.7e-15.
//    - The quadrant turns (S, C) by a multiple of pi/2: products with 0, 1 and -1 and the
//      addition of a zero are exact.
//    In all 9e-17 + 2.1e-14 + 2.7e-15 < 2.5e-14.
// 2. The correctly rounded sine and cosine are within half an ulp of the true value, at most
//    u for a value of size up to 1. The fast and the exact values differ by at most
//    2.5e-14 + 1.2e-16 < 2.53e-14.
// 3. Times a radius of at most MaxGardenRadius = 299, the exact sums CentreX + Radius * sin
//    differ by at most 7.57e-12. The product (below 512 in size) rounds by at most
//    2^-45 < 2.9e-14 and the sum (the garden lies on the field: -1 < sum < 1024, see
//    CheckConditions) by at most 2^-43 < 1.2e-13, for each of the two: the computed
//    coordinates, fast and exact, lie within 7.57e-12 + 2 (2.9e-14 + 1.2e-13) < 7.9e-12 of
//    each other. Likewise for the cosine. (For the default garden, radius 49 at 100, the bound
//    is 1.3e-12.)
// 4. Round changes its result only at the halves k + 0.5. When the fast coordinate lies
//    farther than 7.9e-12 from every half, the exact one lies strictly between the same two
//    halves, and both round to the same whole number. FastGardenPixel refuses a coordinate
//    within TieMargin = 1e-9 of a half, more than a hundred times that bound, and
//    GardenPixel computes such a drop with CorrectSinCos. Ties are real: a twelfth of a turn
//    puts 100 + sin(Angle) on exactly 100.5 in doubles. Otherwise a drop falls back a few
//    times in a billion.
// A radius of 0 needs no argument: the sum is exactly the centre, far from every half.
#pragma once

#include "CorrectSinCos.h"
#include "Rules.h"

#include <cmath>

namespace wimmelfeld {

struct TConditions;

// True when (X, Y) lies within the conditions' garden-radius of their garden's centre, the edge
// included: the pixels that the garden's drops can reach, and the garden of the statistics and
// of a lineage's births. Without conditions, the default garden's (GardenRadius of the rules'
// centre).
bool InGarden(int X, int Y, const TConditions& Conditions);
bool InGarden(int X, int Y);
inline bool InGarden(const TBeast& Beast) {
    return InGarden(Beast.X, Beast.Y);
}

// A garden as the drop sees it: its centre and largest radius, in pixels, as doubles for the
// rain's arithmetic. The default is the rules' garden; a run's comes from its conditions and
// satisfies CheckConditions (radius 0..MaxGardenRadius, the disc on the field).
struct TGarden {
    double CentreX = GardenCentreX;
    double CentreY = GardenCentreY;
    double Radius = GardenRadius;
};

struct TGardenPixel {
    int X = 0;
    int Y = 0;
    bool operator==(const TGardenPixel&) const = default;
};

// The pixel exactly as the rules write it, with CorrectSinCos: the yardstick, and the fallback
// near a rounding tie.
TGardenPixel ExactGardenPixel(double Angle, double Radius, const TGarden& Garden);
inline TGardenPixel ExactGardenPixel(double Angle, double Radius) {
    return ExactGardenPixel(Angle, Radius, TGarden{});
}

// The constants of the argument above.
inline constexpr double FastSinCosMaxAngle = 7.0; // the argument holds for angles 0..7
inline constexpr double FastSinCosError = 2.5e-14;
inline constexpr double TieMargin = 1e-9; // in pixels

// RoundHalfEven, FastSinCos and FastGardenPixel are inline: the food rain calls them tens of
// thousands of times per new world, and a call costs about as much as their work.

// Value to the nearest whole number, halves to the even one, for 0 <= Value < 2^51: the same
// as Round's std::nearbyint in the default rounding mode, without its library call. Adding
// 1.5 * 2^52 lands in [2^52, 2^53], where the doubles are the whole numbers, so the sum rounds
// Value to a whole number, ties to even (1.5 * 2^52 is even); taking it off again is exact.
inline double RoundHalfEven(double Value) {
    constexpr double Shift = 0x1.8p52;
    return (Value + Shift) - Shift;
}

// Sine and cosine of an Angle in [0, FastSinCosMaxAngle], each within FastSinCosError of the
// true value.
inline TSinCos FastSinCos(double Angle) {
    constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
    constexpr double PiOver2High = 0x1.921fb544p+0; // 33 bits: times 0..4 stays exact
    constexpr double PiOver2Low = 0x1.0b4611a626331p-34;
    // The Taylor series of sin(R) / R and of cos(R) in powers of Z = R^2, to R^12 and R^14:
    // the K-th entries are (-1)^K / (2K + 1)! and (-1)^K / (2K)!.
    static constexpr double SinSeries[] = {
        1.0, -1.0 / 6, 1.0 / 120, -1.0 / 5040, 1.0 / 362880, -1.0 / 39916800, 1.0 / 6227020800};
    static constexpr double CosSeries[] = {
        1.0,         -1.0 / 2,       1.0 / 24,        -1.0 / 720,
        1.0 / 40320, -1.0 / 3628800, 1.0 / 479001600, -1.0 / 87178291200};
    const double N = RoundHalfEven(Angle * TwoOverPi); // the quadrant, 0..4
    const double R = (Angle - N * PiOver2High) - N * PiOver2Low;
    // Estrin's scheme: the terms in pairs, then pairs of pairs, so that the chain of dependent
    // operations is three products and additions deep where Horner's rule would take seven.
    const double Z = R * R, Z2 = Z * Z, Z4 = Z2 * Z2;
    const double S =
        R * (((SinSeries[0] + SinSeries[1] * Z) + Z2 * (SinSeries[2] + SinSeries[3] * Z)) +
             Z4 * ((SinSeries[4] + SinSeries[5] * Z) + Z2 * SinSeries[6]));
    const double C =
        ((CosSeries[0] + CosSeries[1] * Z) + Z2 * (CosSeries[2] + CosSeries[3] * Z)) +
        Z4 * ((CosSeries[4] + CosSeries[5] * Z) + Z2 * (CosSeries[6] + CosSeries[7] * Z));
    // Angle = N pi/2 + R: (sin, cos) of Angle is (S, C) turned by N pi/2, with A = cos(N pi/2)
    // and B = sin(N pi/2). Products beat branches here: the quadrant is random, and a
    // mispredicted branch costs more than the four products.
    struct TTurn {
        double A, B;
    };
    static constexpr TTurn Turns[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const TTurn T = Turns[static_cast<int>(N) & 3];
    return {T.A * S + T.B * C, T.A * C - T.B * S};
}

// True when Value (a coordinate, in pixels) lies within TieMargin of a half k + 0.5, where the
// fast and the correct sine may round to different pixels.
inline bool NearRoundingTie(double Value) {
    // The difference is exact: a coordinate of at least 0.5 and its rounding lie within a factor
    // of two of each other; below 0.5 (down to just under 0, at a garden's edge on column or
    // row 0) the rounding is 0.
    return std::fabs(Value - RoundHalfEven(Value)) > 0.5 - TieMargin;
}

// The pixel from FastSinCos; false, leaving Pixel as it was, for a drop with a coordinate
// near a rounding tie and for an angle or radius outside the argument's range or the garden's
// (a scripted random source may give those).
inline bool FastGardenPixel(double Angle, double Radius, TGardenPixel& Pixel,
                            const TGarden& Garden = {}) {
    if (!(Angle >= 0 && Angle <= FastSinCosMaxAngle && Radius >= 0 && Radius <= Garden.Radius &&
          Radius <= MaxGardenRadius))
        return false;
    const TSinCos SinCos = FastSinCos(Angle);
    const double X = Garden.CentreX + Radius * SinCos.Sin;
    const double Y = Garden.CentreY + Radius * SinCos.Cos;
    if (NearRoundingTie(X) || NearRoundingTie(Y))
        return false;
    Pixel = {static_cast<int>(RoundHalfEven(X)), static_cast<int>(RoundHalfEven(Y))};
    return true;
}

// Always ExactGardenPixel's pixel, and mostly without its slower sine and cosine.
inline TGardenPixel GardenPixel(double Angle, double Radius, const TGarden& Garden) {
    TGardenPixel Pixel;
    if (!FastGardenPixel(Angle, Radius, Pixel, Garden))
        Pixel = ExactGardenPixel(Angle, Radius, Garden);
    return Pixel;
}
inline TGardenPixel GardenPixel(double Angle, double Radius) {
    return GardenPixel(Angle, Radius, TGarden{});
}

} // namespace wimmelfeld
