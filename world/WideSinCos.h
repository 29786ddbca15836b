// The slow and sure stage of CorrectSinCos: sine and cosine rounded correctly for every finite
// angle, in whole-number arithmetic on binary fractions as wide as the value needs. It runs
// where the double-double stage cannot decide the rounding (about one angle in 2^40) and for
// angles beyond 8, which the food rain never draws. It takes some ten microseconds for an
// angle of the rain and a fifth of a millisecond for the largest doubles, some twenty and four
// hundred times the double-double stage.
//
// Why the value is the nearest double. A precision S (bits after the binary point) is tried
// at 192, 384, 768, ... bits; a number below means a whole number V standing for V 2^-S, and
// a unit is 2^-S.
// 1. Reduction: the angle a = |x| = M 2^E (M < 2^53) is exact as a whole number X at the
//    scale W = S + B, where 2^B bounds the count N of quarter turns. pi/2 at that scale is
//    8 atan(1/5) - 2 atan(1/239), each arctangent summed from its series with every power
//    and term cut down to a whole number: each term then errs by less than 2.05 units of
//    2^-W and the left-out tail by less than 1.1, which makes at most 4W + 52 units in all.
//    Long division of X by it gives N (only N mod 4 is kept) and the remainder r; when r is
//    above pi/4 it is taken from the next multiple instead, so |r| <= pi/4 (near enough).
//    r is then off by at most N (4W + 52) units of 2^-W, which is at most 4W + 52 units of
//    2^-S; cutting it to S bits adds one: D = 4W + 53 units.
// 2. Series: with Z = r^2 cut to S bits, each term of sin r (cos r) is the previous times Z,
//    cut, divided by (2k)(2k + 1) (by (2k - 1)(2k)), cut again. An error e in a term comes
//    out as at most 0.31 e in the next, plus the error of Z (1.6 D + 1) times a term below 1
//    over the divisor, plus the two cuts: no term errs by more than D + 3. The terms are
//    summed until one is cut to zero, which leaves out less than 1.5 (D + 3) after it. With
//    K terms, each of sin r and cos r errs by at most (K + 2)(D + 3) units.
// 3. When the value V and both ends of V -+ (K + 2)(D + 3) round to the same double, so does
//    the true value between them; the remainder must also be larger than D, so that the sign
//    of r is sure. Otherwise S doubles. Every step ends because the true values are
//    irrational (CorrectSinCos.h) and the bound shrinks as 2^-S times a polynomial in S.
#pragma once

#include "CorrectSinCos.h"

namespace wimmelfeld {

// sin(Angle) and cos(Angle) rounded to the nearest double, for every finite Angle; NaN for an
// infinite angle or NaN.
TSinCos WideSinCos(double Angle);

} // namespace wimmelfeld
