// The correctly rounded sine and cosine against MPFR's, rounded to nearest: on the rounding ties
// of the garden drop's pixel, where a sine less than an ulp off may tip the pixel, and at all
// sizes of angle; each stage on its own (the double-double stage within its proven error
// bound, the wide stage's rounding, the rounding test at its edges); and the garden pixel on
// the ties as the rules compute it from MPFR's values.
#include "CorrectSinCos.h"
#include "GardenDrop.h"
#include "RandomSource.h"
#include "Rules.h"
#include "WideSinCos.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ios>
#include <limits>
#include <numbers>
#include <ostream>
#include <vector>

namespace wimmelfeld {

void PrintTo(const TGardenPixel& Pixel, std::ostream* Out) {
    *Out << "(" << Pixel.X << ", " << Pixel.Y << ")";
}

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Under the sanitizers (WIMMELFELD_SANITIZED, see tests/world/CMakeLists.txt) the arithmetic
// runs some ten times slower; there the tests take every tenth angle of the ties and a tenth of
// the random angles, which still runs every path of both stages, so that the whole executable
// takes well under a minute in CI. The Release build runs them in full.
#ifdef WIMMELFELD_SANITIZED
constexpr int Thinning = 10;
#else
constexpr int Thinning = 1;
#endif

// An MPFR number of Bits bits, cleared when it goes out of scope.
class TMpfr {
public:
    explicit TMpfr(mpfr_prec_t Bits) { mpfr_init2(Value, Bits); }
    ~TMpfr() { mpfr_clear(Value); }
    TMpfr(const TMpfr&) = delete;
    TMpfr& operator=(const TMpfr&) = delete;
    mpfr_ptr Get() { return Value; }

private:
    mpfr_t Value;
};

// MPFR's sine and cosine of Angle, rounded to the nearest double.
TSinCos MpfrSinCos(double Angle) {
    TMpfr X(53), Sin(53), Cos(53);
    mpfr_set_d(X.Get(), Angle, MPFR_RNDN);
    mpfr_sin_cos(Sin.Get(), Cos.Get(), X.Get(), MPFR_RNDN);
    return {mpfr_get_d(Sin.Get(), MPFR_RNDN), mpfr_get_d(Cos.Get(), MPFR_RNDN)};
}

// The same double, a zero's sign included; any NaN matches any NaN.
bool Same(double A, double B) {
    if (std::isnan(A) || std::isnan(B))
        return std::isnan(A) && std::isnan(B);
    return A == B && std::signbit(A) == std::signbit(B);
}

bool Same(TSinCos A, TSinCos B) {
    return Same(A.Sin, B.Sin) && Same(A.Cos, B.Cos);
}

// Compares Routine with MPFR on every angle; reports the first few that differ.
template <class TRoutine>
void ExpectMpfrsRounding(const std::vector<double>& Angles, TRoutine Routine) {
    int Differing = 0;
    for (const double Angle : Angles) {
        const TSinCos Ours = Routine(Angle), Mpfr = MpfrSinCos(Angle);
        if (!Same(Ours, Mpfr) && ++Differing <= 5)
            ADD_FAILURE() << std::hexfloat << "angle " << Angle << ": sine " << Ours.Sin
                          << ", cosine " << Ours.Cos << "; MPFR " << Mpfr.Sin << ", " << Mpfr.Cos;
    }
    EXPECT_EQ(Differing, 0) << "of " << Angles.size() << " angles";
}

// ---- The angles ----

// The rounding ties of the garden pixel: for every radius 1..GardenRadius and every half
// k + 0.5 that GardenCentreX + Radius sin(a) or GardenCentreY + Radius cos(a) can reach, the
// angles in [0, 2 pi) where the exact real sum is that half (MPFR's asin and acos at 256
// bits, in all four quadrants, each rounded to the nearest double), and every double within
// 64 ulps of each; sorted, each angle once (every Thinning-th of them).
const std::vector<double>& TieAngles() {
    static const std::vector<double> Angles = [] {
        std::vector<double> Result;
        TMpfr Ratio(256), Angle(256), Pi(256);
        mpfr_const_pi(Pi.Get(), MPFR_RNDN);
        auto AddAround = [&Result](double Centre) {
            double A = Centre;
            for (int Ulp = 0; Ulp < 64; ++Ulp)
                A = std::nextafter(A, -Infinity);
            for (int Ulp = -64; Ulp <= 64; ++Ulp, A = std::nextafter(A, Infinity))
                if (A >= 0 && A <= 2 * std::numbers::pi) // the double nearest 2 pi is below it
                    Result.push_back(A);
        };
        // Angle + Turns pi, or Turns pi - Angle when Mirror, rounded to the nearest double.
        auto Shifted = [&](int Turns, bool Mirror) {
            TMpfr Sum(256);
            mpfr_mul_si(Sum.Get(), Pi.Get(), Turns, MPFR_RNDN);
            if (Mirror)
                mpfr_sub(Sum.Get(), Sum.Get(), Angle.Get(), MPFR_RNDN);
            else
                mpfr_add(Sum.Get(), Sum.Get(), Angle.Get(), MPFR_RNDN);
            return mpfr_get_d(Sum.Get(), MPFR_RNDN);
        };
        for (int Radius = 1; Radius <= GardenRadius; ++Radius) {
            for (int K = -Radius; K < Radius; ++K) {
                // The ratio (half - centre) / Radius = (K + 0.5) / Radius, strictly inside
                // -1..1, for the halves Centre + K + 0.5 in reach of either whole-numbered
                // centre: the columns' (sine) and the rows' (cosine).
                mpfr_set_si(Ratio.Get(), 2 * K + 1, MPFR_RNDN);
                mpfr_div_si(Ratio.Get(), Ratio.Get(), 2 * Radius, MPFR_RNDN);
                // sin a = Ratio at asin(Ratio) and pi - asin(Ratio), taken into [0, 2 pi).
                mpfr_asin(Angle.Get(), Ratio.Get(), MPFR_RNDN);
                AddAround(Shifted(mpfr_sgn(Angle.Get()) < 0 ? 2 : 0, false));
                AddAround(Shifted(1, true));
                // cos a = Ratio at acos(Ratio) and 2 pi - acos(Ratio).
                mpfr_acos(Angle.Get(), Ratio.Get(), MPFR_RNDN);
                AddAround(Shifted(0, false));
                AddAround(Shifted(2, true));
            }
        }
        std::sort(Result.begin(), Result.end());
        Result.erase(std::unique(Result.begin(), Result.end()), Result.end());
        std::vector<double> Kept;
        for (std::size_t I = 0; I < Result.size(); I += Thinning)
            Kept.push_back(Result[I]);
        return Kept;
    }();
    return Angles;
}

// Angles of every size and the edges of each stage: zeros, subnormals, the edges of the
// small-angle rule at 2^-27 and of the double-double stage at 8, the doubles around the
// multiples of pi/4 up to 32 (where the reduction changes quadrant or leaves little), large
// angles up to the largest double with a double very close to a multiple of pi/2 among them,
// the infinities and NaN, and random angles of either sign with exponents -30..1022.
std::vector<double> AnglesOfAllSizes() {
    constexpr double Largest = std::numeric_limits<double>::max();
    std::vector<double> Angles = {0.0,
                                  -0.0,
                                  0x1p-1074,
                                  -0x1p-1074,
                                  0x1p-1022,
                                  1e-300,
                                  std::nextafter(TinyAngle, 0.0),
                                  TinyAngle,
                                  std::nextafter(TinyAngle, 1.0),
                                  -TinyAngle,
                                  std::nextafter(0x1p-26, 0.0),
                                  0x1p-26,
                                  std::nextafter(DoubleDoubleMaxAngle, 0.0),
                                  DoubleDoubleMaxAngle,
                                  std::nextafter(DoubleDoubleMaxAngle, Infinity),
                                  -DoubleDoubleMaxAngle,
                                  10.0,
                                  100.0,
                                  1e6,
                                  0x1p53,
                                  1e22,
                                  1e300,
                                  6381956970095103.0 * 0x1p797,
                                  Largest,
                                  -Largest,
                                  Infinity,
                                  -Infinity,
                                  std::numeric_limits<double>::quiet_NaN()};
    TMpfr Multiple(256);
    for (int Eighth = 1; Eighth <= 40; ++Eighth) {
        mpfr_const_pi(Multiple.Get(), MPFR_RNDN);
        mpfr_mul_si(Multiple.Get(), Multiple.Get(), Eighth, MPFR_RNDN);
        mpfr_div_2ui(Multiple.Get(), Multiple.Get(), 2, MPFR_RNDN);
        double A = mpfr_get_d(Multiple.Get(), MPFR_RNDN);
        for (int Ulp = 0; Ulp < 3; ++Ulp)
            A = std::nextafter(A, 0.0);
        for (int Ulp = -3; Ulp <= 3; ++Ulp, A = std::nextafter(A, Infinity)) {
            Angles.push_back(A);
            Angles.push_back(-A);
        }
    }
    TMtRandom Random(11);
    for (int Draw = 0; Draw < 3000 / Thinning; ++Draw) {
        const double Size = std::ldexp(1 + Random.Random(), int(Random.Random(1053)) - 30);
        Angles.push_back(Random.Random(2) == 0 ? Size : -Size);
    }
    return Angles;
}

// ---- The correctly rounded sine and cosine ----

TEST(CorrectSinCos, IsMpfrsRoundingOnTheRoundingTiesOfTheGardenPixel) {
    ExpectMpfrsRounding(TieAngles(), CorrectSinCos);
}

TEST(CorrectSinCos, IsMpfrsRoundingForAnglesOfAllSizes) {
    ExpectMpfrsRounding(AnglesOfAllSizes(), CorrectSinCos);
}

TEST(GardenPixelOnTheRoundingTies, IsThePixelOfMpfrsSineAndCosine) {
    // The rules compute Round(100 + r sin(a)) in doubles: the product and the sum are rounded,
    // and at a tie that decides the pixel (100 + 1 * sin(pi/6 rounded) is exactly 100.5 in
    // doubles and goes to 100; the exact real sum lies a little above and would go to 101).
    // So the yardstick is that same expression with MPFR's rounded sine and cosine, at every
    // radius, through GardenPixel's fast path and its fallback alike.
    std::int64_t Differing = 0, ExactHalves = 0;
    for (const double Angle : TieAngles()) {
        const TSinCos Mpfr = MpfrSinCos(Angle);
        for (int Radius = 0; Radius <= GardenRadius; ++Radius) {
            const double X = GardenCentreX + Radius * Mpfr.Sin;
            const double Y = GardenCentreY + Radius * Mpfr.Cos;
            const TGardenPixel Expected{int(std::nearbyint(X)), int(std::nearbyint(Y))};
            ExactHalves += (X - std::floor(X) == 0.5) + (Y - std::floor(Y) == 0.5);
            const TGardenPixel Pixel = GardenPixel(Angle, Radius);
            if (!(Pixel == Expected) && ++Differing <= 5)
                ADD_FAILURE() << std::hexfloat << "angle " << Angle << std::dec << ", radius "
                              << Radius << ": " << testing::PrintToString(Pixel) << ", MPFR's "
                              << testing::PrintToString(Expected);
        }
    }
    EXPECT_EQ(Differing, 0);
    // Guards the construction: it reaches sums that are exactly halves.
    EXPECT_GT(ExactHalves, 0);
}

// ---- The stages ----

TEST(DoubleDoubleSinCos, StaysWithinItsProvenErrorBound) {
    // |High + Low - true| <= DoubleDoubleRelativeError |true| + DoubleDoubleAbsoluteError, with
    // the true value and the difference in MPFR at 320 bits (High + Low is exact there).
    std::vector<double> Angles = TieAngles();
    for (const double Angle : AnglesOfAllSizes())
        if (std::fabs(Angle) >= TinyAngle && std::fabs(Angle) <= DoubleDoubleMaxAngle)
            Angles.push_back(Angle);
    TMpfr X(53), Sin(320), Cos(320), Ours(320), Error(320), Bound(320);
    int Exceeding = 0;
    auto Check = [&](double Angle, const char* Name, TDoubleDouble Value, mpfr_ptr True) {
        mpfr_set_d(Ours.Get(), Value.High, MPFR_RNDN);
        mpfr_add_d(Ours.Get(), Ours.Get(), Value.Low, MPFR_RNDN);
        mpfr_sub(Error.Get(), Ours.Get(), True, MPFR_RNDN);
        mpfr_abs(Error.Get(), Error.Get(), MPFR_RNDN);
        mpfr_abs(Bound.Get(), True, MPFR_RNDN);
        mpfr_mul_d(Bound.Get(), Bound.Get(), DoubleDoubleRelativeError, MPFR_RNDN);
        mpfr_add_d(Bound.Get(), Bound.Get(), DoubleDoubleAbsoluteError, MPFR_RNDN);
        if (mpfr_greater_p(Error.Get(), Bound.Get()) && ++Exceeding <= 5)
            ADD_FAILURE() << std::hexfloat << Name << " of " << Angle << ": " << Value.High << " + "
                          << Value.Low << " is off by " << mpfr_get_d(Error.Get(), MPFR_RNDN);
    };
    for (const double Angle : Angles) {
        mpfr_set_d(X.Get(), Angle, MPFR_RNDN);
        mpfr_sin_cos(Sin.Get(), Cos.Get(), X.Get(), MPFR_RNDN);
        const TDoubleDoubleSinCos Value = DoubleDoubleSinCos(Angle);
        Check(Angle, "sine", Value.Sin, Sin.Get());
        Check(Angle, "cosine", Value.Cos, Cos.Get());
    }
    EXPECT_EQ(Exceeding, 0);
}

TEST(WideSinCos, IsMpfrsRoundingOnItsOwn) {
    // The wide stage decides where the double-double one cannot, so it must round correctly
    // by itself: at all sizes, and on every 64th angle of the ties (it is some twenty times
    // slower than the double-double stage).
    std::vector<double> Angles = AnglesOfAllSizes();
    const std::vector<double>& Ties = TieAngles();
    for (std::size_t I = 0; I < Ties.size(); I += 64)
        Angles.push_back(Ties[I]);
    ExpectMpfrsRounding(Angles, WideSinCos);
}

struct TRoundingCase {
    double High, Low;
    bool Sure;
};

void PrintTo(const TRoundingCase& C, std::ostream* Out) {
    *Out << std::hexfloat << C.High << " + " << C.Low << std::defaultfloat;
}

class RoundsSurelyCase : public ::testing::TestWithParam<TRoundingCase> {};

TEST_P(RoundsSurelyCase, DecidesOnlyOutsideTheBoundAroundAHalfwayPoint) {
    // The test's bound is 2^-95 |High| + 2^-140; the halfway points lie half a step from High,
    // the smaller step where High is a power of two.
    const TRoundingCase C = GetParam();
    double Result = -1;
    EXPECT_EQ(RoundsSurely({C.High, C.Low}, Result), C.Sure);
    EXPECT_EQ(Result, C.Sure ? C.High : -1.0) << "a refusal leaves the result as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundsSurelyCase,
    ::testing::Values(
        TRoundingCase{1.5, 0, true}, TRoundingCase{1.5, 0x1p-60, true},
        // 1.5: the halfway points are 2^-53 away, the bound about 1.5 x 2^-95.
        TRoundingCase{1.5, 0x1p-53 - 0x1p-93, true}, TRoundingCase{1.5, 0x1p-53 - 0x1p-95, false},
        TRoundingCase{-1.5, -0x1p-53 + 0x1p-93, true},
        TRoundingCase{-1.5, -0x1p-53 + 0x1p-95, false},
        // 1: the halfway point below is 2^-54 away.
        TRoundingCase{1.0, -0x1p-54 + 0x1p-93, true}, TRoundingCase{1.0, -0x1p-54 + 0x1p-96, false},
        // A small sine (an angle near pi): the absolute part of the bound rules.
        TRoundingCase{0x1p-54, 0x1p-200, true}, TRoundingCase{0x1p-54, 0x1p-108 - 0x1p-139, true},
        TRoundingCase{0x1p-54, 0x1p-108 - 0x1p-141, false},
        // A true sine or cosine is never 0: nothing to decide there.
        TRoundingCase{0, 0, false}));

} // namespace
} // namespace wimmelfeld
