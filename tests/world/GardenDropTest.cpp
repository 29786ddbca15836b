// The garden drop's fast pixel against the exact one from the correctly rounded sine and
// cosine: the same pixel for every angle tried (the generator's, a dense sweep, the quadrant
// edges and the rounding ties), and the fallback where the argument in GardenDrop.h says it
// must happen. CorrectSinCosTest checks the sine and cosine themselves against MPFR.
#include "GardenDrop.h"
#include "CorrectSinCos.h"
#include "FieldPicture.h"
#include "RandomSource.h"
#include "Rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ios>
#include <numbers>
#include <ostream>

namespace wimmelfeld {

void PrintTo(const TGardenPixel& Pixel, std::ostream* Out) {
    *Out << "(" << Pixel.X << ", " << Pixel.Y << ")";
}

namespace {

constexpr double Pi = std::numbers::pi;

// The rules' expression written out here, as the yardstick, from the correctly rounded sine
// and cosine of the angle.
TGardenPixel ExactPixel(double Sin, double Cos, int Radius) {
    return {int(std::nearbyint(GardenCentreX + Radius * Sin)),
            int(std::nearbyint(GardenCentreY + Radius * Cos))};
}

TGardenPixel ExactPixel(double Angle, int Radius) {
    const TSinCos SinCos = CorrectSinCos(Angle);
    return ExactPixel(SinCos.Sin, SinCos.Cos, Radius);
}

// Tries angles over a range of radii and keeps what it saw: the pixels compared, those that
// differed from the exact one (with the first one), the drops that fell back, and the largest
// distance of FastSinCos from the correctly rounded sine and cosine.
struct TSweep {
    std::int64_t Pixels = 0;
    std::int64_t Differing = 0;
    std::int64_t Fallbacks = 0;
    double WorstSinCos = 0;
    double FirstAngle = 0;
    int FirstRadius = -1;

    // Drops at Angle with every radius FromRadius..ToRadius; true when the last one fell back.
    bool Try(double Angle, int FromRadius = 0, int ToRadius = GardenRadius) {
        const TSinCos Exact = CorrectSinCos(Angle);
        const TSinCos Fast = FastSinCos(Angle);
        WorstSinCos = std::max(
            {WorstSinCos, std::fabs(Fast.Sin - Exact.Sin), std::fabs(Fast.Cos - Exact.Cos)});
        bool FellBack = false;
        for (int Radius = FromRadius; Radius <= ToRadius; ++Radius) {
            TGardenPixel Pixel;
            FellBack = !FastGardenPixel(Angle, Radius, Pixel);
            if (FellBack) {
                ++Fallbacks;
                Pixel = GardenPixel(Angle, Radius);
            }
            ++Pixels;
            if (!(Pixel == ExactPixel(Exact.Sin, Exact.Cos, Radius)) && Differing++ == 0) {
                FirstAngle = Angle;
                FirstRadius = Radius;
            }
        }
        return FellBack;
    }
};

// No pixel differs, and FastSinCos keeps the distance from the correct values that the
// argument allows: its own error plus their half ulp (2^-53 for values up to 1).
void ExpectAgreement(const TSweep& Sweep) {
    EXPECT_GT(Sweep.Pixels, 0);
    EXPECT_EQ(Sweep.Differing, 0) << "first at angle " << std::hexfloat << Sweep.FirstAngle
                                  << ", radius " << std::dec << Sweep.FirstRadius;
    EXPECT_LE(Sweep.WorstSinCos, FastSinCosError + 0x1p-53);
}

// ---- The generator's angles ----

class GardenPixelSeed : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(GardenPixelSeed, IsTheExactPixelForEveryAngleOfTheGenerator) {
    // First the 64 000 garden angles of this seed's new world, drawn in the rain's order
    // (two open drops, X before Y, then angle before radius four times), then more angles of
    // the same generator; each angle at every radius.
    TMtRandom Random(GetParam());
    TSweep Sweep;
    for (int Shower = 0; Shower < NewWorldShowers; ++Shower) {
        for (int Drop = 0; Drop < OpenDropsPerShower; ++Drop) {
            Random.Random(FieldWidth - 1);
            Random.Random(FieldHeight - 1);
        }
        for (int Drop = 0; Drop < GardenDropsPerShower; ++Drop) {
            Sweep.Try(Random.Random() * 2 * Pi);
            Random.Random(GardenReach);
        }
    }
    for (int More = 0; More < 500'000; ++More)
        Sweep.Try(Random.Random() * 2 * Pi);
    ExpectAgreement(Sweep);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GardenPixelSeed, ::testing::Values(1u, 7u, 2024u, 4294967295u));

// ---- Sweeps ----

TEST(GardenPixel, IsTheExactPixelOnADenseSweepOfTheTurn) {
    // 2^21 evenly spaced angles, and the largest angle the generator can give.
    constexpr int Steps = 1 << 21;
    TSweep Sweep;
    for (int Step = 0; Step < Steps; ++Step)
        Sweep.Try(Step * (2 * Pi / Steps));
    Sweep.Try((9007199254740991.0 / 9007199254740992.0) * 2 * Pi);
    Sweep.Try(std::nextafter(2 * Pi, 0.0));
    Sweep.Try(2 * Pi);
    ExpectAgreement(Sweep);
}

TEST(GardenPixel, IsTheExactPixelAroundTheMultiplesOfPiOver4) {
    // At odd multiples of pi/4 the reduction changes quadrant and the polynomials work at the
    // edge of their range; at even ones a sine or cosine passes through 0 or 1. Each
    // neighbourhood is walked ulp by ulp and then in steps of 1e-7.
    TSweep Sweep;
    for (int Eighth = 0; Eighth <= 8; ++Eighth) {
        const double Centre = Eighth * (Pi / 4);
        double Up = Centre, Down = Centre;
        for (int Ulp = 0; Ulp < 2000; ++Ulp) {
            Sweep.Try(Up);
            Up = std::nextafter(Up, 10.0);
            if (Down > 0) {
                Sweep.Try(Down);
                Down = std::nextafter(Down, -1.0);
            }
        }
        for (int Step = -1000; Step <= 1000; ++Step)
            if (Centre + Step * 1e-7 >= 0)
                Sweep.Try(Centre + Step * 1e-7);
    }
    ExpectAgreement(Sweep);
}

TEST(GardenPixel, IsTheExactPixelAndFallsBackAtTheRoundingTies) {
    // For every radius and every half k + 0.5 that 100 + R sin or 100 + R cos can reach, the
    // angles that put the exact sum on that half, found with asin and acos, and 32 ulps
    // either side of each. Wherever the exact sum lies within TieMargin / 2 of the half, the
    // fast sum lies within TieMargin of it (the argument's bound is some 1e-12), so the drop
    // must fall back.
    TSweep Sweep;
    std::int64_t NearTies = 0, ExactHalves = 0, NearTiesKept = 0;
    auto TryAround = [&](double Angle, int Radius, double Half, bool ForSine) {
        if (Angle < 0)
            Angle += 2 * Pi;
        double A = Angle;
        for (int Ulp = 0; Ulp < 32; ++Ulp)
            A = std::nextafter(A, -1.0);
        for (int Ulp = -32; Ulp <= 32; ++Ulp, A = std::nextafter(A, 10.0)) {
            if (A < 0)
                continue;
            const TSinCos Exact = CorrectSinCos(A);
            const double Sum =
                ForSine ? GardenCentreX + Radius * Exact.Sin : GardenCentreY + Radius * Exact.Cos;
            const bool FellBack = Sweep.Try(A, Radius, Radius);
            if (std::fabs(Sum - Half) <= TieMargin / 2) {
                ++NearTies;
                ExactHalves += Sum == Half;
                NearTiesKept += !FellBack;
            }
        }
    };
    for (int Radius = 1; Radius <= GardenRadius; ++Radius)
        for (int K = GardenCentreX - Radius; K < GardenCentreX + Radius; ++K) {
            const double Half = K + 0.5;
            const double Ratio = (Half - GardenCentreX) / Radius; // strictly inside -1..1
            TryAround(std::asin(Ratio), Radius, Half, true);
            TryAround(Pi - std::asin(Ratio), Radius, Half, true);
            TryAround(std::acos(Ratio), Radius, Half, false);
            TryAround(2 * Pi - std::acos(Ratio), Radius, Half, false);
        }
    ExpectAgreement(Sweep);
    EXPECT_EQ(NearTiesKept, 0) << "of " << NearTies << " drops near a tie";
    // Guards the construction: it reaches ties, exact halves among them.
    EXPECT_GT(NearTies, 100'000);
    EXPECT_GT(ExactHalves, 0);
}

// ---- Other gardens ----

// A garden of the conditions, in pixels: any centre and radius up to MaxGardenRadius whose
// disc lies on the field.
struct TGardenCase {
    int X, Y, Radius;
};

void PrintTo(const TGardenCase& C, std::ostream* Out) {
    *Out << "garden (" << C.X << ", " << C.Y << ") radius " << C.Radius;
}

class OtherGarden : public ::testing::TestWithParam<TGardenCase> {};

TEST_P(OtherGarden, GetsTheExactPixelAndFallsBackAtItsTies) {
    // The argument in GardenDrop.h for the largest radius and any centre on the field: the
    // generator's angles at the smallest, a middle and the largest radius, and the angles
    // around every half that the largest radius reaches, as for the default garden above.
    const TGardenCase C = GetParam();
    const TGarden Garden{double(C.X), double(C.Y), double(C.Radius)};
    const auto Exact = [&](double Angle, int Radius) -> TGardenPixel {
        const TSinCos SinCos = CorrectSinCos(Angle);
        return {int(std::nearbyint(C.X + Radius * SinCos.Sin)),
                int(std::nearbyint(C.Y + Radius * SinCos.Cos))};
    };
    std::int64_t Differing = 0, FastOnes = 0, NearTies = 0, NearTiesKept = 0;
    const auto Try = [&](double Angle, int Radius) {
        TGardenPixel Fast;
        const bool Kept = FastGardenPixel(Angle, Radius, Fast, Garden);
        FastOnes += Kept;
        const TGardenPixel Pixel = GardenPixel(Angle, Radius, Garden);
        if (Kept) {
            EXPECT_EQ(Fast, Pixel);
        }
        if (!(Pixel == Exact(Angle, Radius)) && Differing++ == 0)
            ADD_FAILURE() << "first at angle " << std::hexfloat << Angle << ", radius " << std::dec
                          << Radius;
        return Kept;
    };
    TMtRandom Random(C.X * 1000u + C.Y);
    for (int Draw = 0; Draw < 100'000; ++Draw) {
        const double Angle = Random.Random() * 2 * Pi;
        for (int Radius : {0, C.Radius / 2, C.Radius})
            Try(Angle, Radius);
    }
    const int R = C.Radius;
    for (bool ForSine : {true, false}) {
        const int Centre = ForSine ? C.X : C.Y;
        for (int K = Centre - R; K < Centre + R; ++K) {
            const double Half = K + 0.5;
            const double Ratio = (Half - Centre) / R;
            const double First = ForSine ? std::asin(Ratio) : std::acos(Ratio);
            for (double Angle : {First, (ForSine ? Pi : 2 * Pi) - First}) {
                double A = Angle < 0 ? Angle + 2 * Pi : Angle;
                for (int Ulp = 0; Ulp < 16; ++Ulp)
                    A = std::nextafter(A, -1.0);
                for (int Ulp = -16; Ulp <= 16; ++Ulp, A = std::nextafter(A, 10.0)) {
                    const TSinCos SinCos = CorrectSinCos(A);
                    const double Sum = Centre + R * (ForSine ? SinCos.Sin : SinCos.Cos);
                    const bool Kept = Try(A, R);
                    if (std::fabs(Sum - Half) <= TieMargin / 2) {
                        ++NearTies;
                        NearTiesKept += Kept;
                    }
                }
            }
        }
    }
    EXPECT_EQ(Differing, 0);
    EXPECT_EQ(NearTiesKept, 0) << "of " << NearTies << " drops near a tie";
    EXPECT_GT(NearTies, 0); // the construction reaches ties
    EXPECT_GT(FastOnes, 0); // and the fast path serves this garden
    // A drop beyond the garden's radius is refused by the fast path, and still exact.
    TGardenPixel Fast;
    EXPECT_FALSE(FastGardenPixel(1.0, R + 1, Fast, Garden));
    EXPECT_EQ(GardenPixel(1.0, R + 1, Garden), Exact(1.0, R + 1));
}

INSTANTIATE_TEST_SUITE_P(Gardens, OtherGarden,
                         ::testing::Values(TGardenCase{400, 300, 20}, TGardenCase{299, 299, 299},
                                           TGardenCase{500, 300, 299}, TGardenCase{150, 420, 120},
                                           TGardenCase{25, 25, 25}, TGardenCase{700, 60, 55}));

// ---- Worked values ----

struct TTieCase {
    double Turn; // the angle is Turn x 2 x pi, as the rain computes it
    int Radius;
    TGardenPixel Pixel;
};

void PrintTo(const TTieCase& C, std::ostream* Out) {
    *Out << C.Turn << " turn, radius " << C.Radius;
}

class GardenPixelAtAnExactHalf : public ::testing::TestWithParam<TTieCase> {};

TEST_P(GardenPixelAtAnExactHalf, FallsBackAndRoundsTheHalfToEven) {
    // With twelfths of a turn the sums come out as exact halves in doubles (see the guard
    // below): the fast path must refuse them, and the exact values round them to even.
    const TTieCase C = GetParam();
    const double Angle = C.Turn * 2 * Pi;
    TGardenPixel Fast{-1, -1};
    EXPECT_FALSE(FastGardenPixel(Angle, C.Radius, Fast));
    EXPECT_EQ(Fast, (TGardenPixel{-1, -1})) << "a refused drop leaves the pixel as it was";
    EXPECT_EQ(GardenPixel(Angle, C.Radius), C.Pixel);
    EXPECT_EQ(ExactPixel(Angle, C.Radius), C.Pixel);
}

INSTANTIATE_TEST_SUITE_P(Twelfths, GardenPixelAtAnExactHalf,
                         ::testing::Values(TTieCase{1.0 / 12, 1, {100, 101}}, // X 100.5 -> 100
                                           TTieCase{1.0 / 12, 3, {102, 103}}, // X 101.5 -> 102
                                           TTieCase{1.0 / 12, 5, {102, 104}}, // X 102.5 -> 102
                                           TTieCase{7.0 / 12, 3, {98, 97}},   // X 98.5 -> 98
                                           TTieCase{1.0 / 6, 1, {101, 100}},  // Y 100.5 -> 100
                                           TTieCase{1.0 / 3, 7, {106, 96}},   // Y 96.5 -> 96
                                           TTieCase{5.0 / 6, 5, {96, 102}})); // Y 102.5 -> 102

TEST(TwelfthsOfATurn, GiveExactHalves) {
    // Guards the table above, with the sine and cosine of the exact pixel.
    EXPECT_EQ(GardenCentreX + 1 * CorrectSinCos(1.0 / 12 * 2 * Pi).Sin, 100.5);
    EXPECT_EQ(GardenCentreX + 3 * CorrectSinCos(1.0 / 12 * 2 * Pi).Sin, 101.5);
    EXPECT_EQ(GardenCentreX + 5 * CorrectSinCos(1.0 / 12 * 2 * Pi).Sin, 102.5);
    EXPECT_EQ(GardenCentreX + 3 * CorrectSinCos(7.0 / 12 * 2 * Pi).Sin, 98.5);
    EXPECT_EQ(GardenCentreY + 1 * CorrectSinCos(1.0 / 6 * 2 * Pi).Cos, 100.5);
    EXPECT_EQ(GardenCentreY + 7 * CorrectSinCos(1.0 / 3 * 2 * Pi).Cos, 96.5);
    EXPECT_EQ(GardenCentreY + 5 * CorrectSinCos(5.0 / 6 * 2 * Pi).Cos, 102.5);
}

struct TNearCase {
    double Value;
    bool Near;
};

void PrintTo(const TNearCase& C, std::ostream* Out) {
    *Out << std::hexfloat << C.Value << std::defaultfloat;
}

class RoundingTie : public ::testing::TestWithParam<TNearCase> {};

TEST_P(RoundingTie, IsNearWithinTheMarginOfAHalf) {
    const TNearCase C = GetParam();
    EXPECT_EQ(NearRoundingTie(C.Value), C.Near) << std::hexfloat << C.Value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundingTie,
    ::testing::Values(TNearCase{100.5, true}, TNearCase{51.5, true}, TNearCase{148.5, true},
                      TNearCase{100.5 + 0.9e-9, true}, TNearCase{100.5 - 0.9e-9, true},
                      TNearCase{101.5 - 0.9e-9, true}, TNearCase{100.5 + 1.1e-9, false},
                      TNearCase{100.5 - 1.1e-9, false}, TNearCase{100.5 + 1e-6, false},
                      TNearCase{100.0, false}, TNearCase{149.0, false}, TNearCase{51.0, false},
                      TNearCase{99.75, false}, TNearCase{100.25, false}));

TEST(RoundHalfEven, AgreesWithNearbyint) {
    // The halves go to the even neighbour; then many values of the generator over the
    // coordinates' range 51..149 and over the whole range below 2^51.
    struct TCase {
        double Value, Rounded;
    };
    for (const TCase C :
         {TCase{100.5, 100}, TCase{101.5, 102}, TCase{51.5, 52}, TCase{148.5, 148}, TCase{0.5, 0},
          TCase{2.5, 2}, TCase{std::nextafter(100.5, 0.0), 100},
          TCase{std::nextafter(100.5, 200.0), 101}, TCase{0x1p51 - 0.5, 0x1p51}, TCase{0, 0}})
        EXPECT_EQ(RoundHalfEven(C.Value), C.Rounded) << std::hexfloat << C.Value;
    TMtRandom Random(3);
    for (int Draw = 0; Draw < 100'000; ++Draw) {
        const double Coordinate = 51 + 98 * Random.Random();
        ASSERT_EQ(RoundHalfEven(Coordinate), std::nearbyint(Coordinate))
            << std::hexfloat << Coordinate;
        const double Large = std::ldexp(Random.Random(), int(Random.Random(52)));
        ASSERT_EQ(RoundHalfEven(Large), std::nearbyint(Large)) << std::hexfloat << Large;
    }
}

struct TOutsideCase {
    double Angle;
    int Radius;
};

void PrintTo(const TOutsideCase& C, std::ostream* Out) {
    *Out << "angle " << C.Angle << ", radius " << C.Radius;
}

class GardenPixelOutsideTheArgument : public ::testing::TestWithParam<TOutsideCase> {};

TEST_P(GardenPixelOutsideTheArgument, IsTheExactPixel) {
    // A scripted random source may give angles and radii the rain never draws; the fast path
    // refuses them and the pixel is still the exact one.
    const TOutsideCase C = GetParam();
    TGardenPixel Fast;
    EXPECT_FALSE(FastGardenPixel(C.Angle, C.Radius, Fast));
    EXPECT_EQ(GardenPixel(C.Angle, C.Radius), ExactPixel(C.Angle, C.Radius));
}

INSTANTIATE_TEST_SUITE_P(Values, GardenPixelOutsideTheArgument,
                         ::testing::Values(TOutsideCase{-0.3, 20}, TOutsideCase{-1e-300, 49},
                                           TOutsideCase{7.1, 20}, TOutsideCase{100.0, 30},
                                           TOutsideCase{1.0, GardenReach}, TOutsideCase{1.0, -7}));

} // namespace
} // namespace wimmelfeld
