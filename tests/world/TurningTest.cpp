// Headings, the turn lottery (with weights relative to the largest gene), ChooseTurn and the
// border rules of MoveBeast.
#include "Turning.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

namespace wimmelfeld {
namespace {

using test::Beast;
using test::Genes;
using test::TScriptedRandom;
using test::ZeroGenesDraw;

using TShares = std::array<int, 6>;

// The plain forms: w(k) = 2^gene(k), S = w(1) + ... + w(6); the lottery's share
// c(k) = Round(100 (w(k) / S)), quotient first, and the inspection's percentage
// p(k) = Round(w(k) 100 / S), product first. Finite tells whether each is defined: no
// infinite weight, sum or product, no zero sum (the product overflows from gene 1017 on, where
// the quotient is still fine), and no weight that vanished to 0 below 2^-1074 while it still
// counts beside the largest (then the plain form is finite but wrong: genes -1074 and -1075
// would weigh 1 : 0 instead of 2 : 1).
struct TPlain {
    TShares Share{}, Percent{};
    bool Finite = true, PercentFinite = true;
};

TPlain PlainForm(const TGenes& G) {
    std::array<double, 6> W{};
    double S = 0;
    for (int K = 1; K <= 6; ++K) {
        W[std::size_t(K - 1)] = std::pow(2.0, double(G[K]));
        S += W[std::size_t(K - 1)];
    }
    TPlain P;
    std::int64_t Largest = G[1];
    for (int K = 2; K <= 6; ++K)
        Largest = std::max<std::int64_t>(Largest, G[K]);
    bool NoneLost = true;
    for (int K = 1; K <= 6; ++K)
        NoneLost = NoneLost && (G[K] >= -1074 || G[K] - Largest < -60);
    P.Finite = std::isfinite(S) && S > 0 && NoneLost;
    P.PercentFinite = P.Finite;
    for (std::size_t K = 0; K < 6; ++K)
        P.PercentFinite = P.PercentFinite && std::isfinite(W[K] * 100);
    for (std::size_t K = 0; K < 6 && P.Finite; ++K)
        P.Share[K] = int(std::nearbyint(100 * (W[K] / S)));
    for (std::size_t K = 0; K < 6 && P.PercentFinite; ++K)
        P.Percent[K] = int(std::nearbyint(W[K] * 100 / S));
    return P;
}

TShares SharesOf(const TTurnLottery& L) {
    TShares S{};
    for (std::size_t K = 0; K < 6; ++K)
        S[K] = L.Share[K];
    return S;
}

TShares PercentagesOf(const TGenes& G) {
    const auto P = TurnPercentages(G);
    return {P[0], P[1], P[2], P[3], P[4], P[5]};
}

struct TLotteryCase {
    TGenes Genes;
    TShares Share;
    int Total;
};

void PrintTo(const TLotteryCase& C, std::ostream* Out) {
    wimmelfeld::PrintTo(C.Genes, Out);
}

class TurnLottery : public ::testing::TestWithParam<TLotteryCase> {};

TEST_P(TurnLottery, SharesAndTotal) {
    const TLotteryCase& C = GetParam();
    const TTurnLottery L = MakeTurnLottery(C.Genes);
    EXPECT_EQ(SharesOf(L), C.Share);
    EXPECT_EQ(L.Total, C.Total);
    // The inspection's percentages (product first) agree on all of these.
    EXPECT_EQ(PercentagesOf(C.Genes), C.Share);
    // Where the plain form is defined, relative weights change nothing.
    const TPlain Plain = PlainForm(C.Genes);
    if (Plain.Finite) {
        EXPECT_EQ(Plain.Share, C.Share);
    }
    if (Plain.PercentFinite) {
        EXPECT_EQ(Plain.Percent, C.Share);
    }
}

constexpr std::int32_t Max = INT32_MAX, Min = INT32_MIN;

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnLottery,
    ::testing::Values(
        // The documented cases.
        TLotteryCase{Genes(0, 0, 0, 0, 0, 0), {17, 17, 17, 17, 17, 17}, 102},
        TLotteryCase{Genes(1, 1, 0, 0, 0, 0), {25, 25, 12, 12, 12, 12}, 98}, // 12.5 -> 12
        TLotteryCase{Genes(5, 0, 0, 0, 0, 0), {86, 3, 3, 3, 3, 3}, 101},
        TLotteryCase{Genes(-1, 0, 0, 0, 0, 0), {9, 18, 18, 18, 18, 18}, 99},
        // More ordinary genes.
        TLotteryCase{Genes(0, 1, 2, 3, 4, 5), {2, 3, 6, 13, 25, 51}, 100},
        TLotteryCase{Genes(3, 0, 0, 0, 0, 0), {62, 8, 8, 8, 8, 8}, 102},
        TLotteryCase{Genes(0, 0, 0, 0, 0, -1), {18, 18, 18, 18, 18, 9}, 99},
        TLotteryCase{Genes(0, -1, 0, 1, 0, -1), {17, 8, 17, 33, 17, 8}, 100},
        TLotteryCase{Genes(10, 10, 10, 10, 10, 0), {20, 20, 20, 20, 20, 0}, 100},
        // Extreme genes: 2^gene alone would overflow or vanish.
        TLotteryCase{Genes(1100, 0, 0, 0, 0, 0), {100, 0, 0, 0, 0, 0}, 100},
        TLotteryCase{Genes(-1100, 0, 0, 0, 0, 0), {0, 20, 20, 20, 20, 20}, 100},
        TLotteryCase{Genes(-1075, 0, 0, 0, 0, 0), {0, 20, 20, 20, 20, 20}, 100},
        TLotteryCase{Genes(Max, Min, 0, 0, 0, 0), {100, 0, 0, 0, 0, 0}, 100},
        TLotteryCase{Genes(2000, 2000, 0, 0, 0, 0), {50, 50, 0, 0, 0, 0}, 100},
        TLotteryCase{Genes(-2000, -2000, 0, 0, 0, 0), {0, 0, 25, 25, 25, 25}, 100},
        TLotteryCase{Genes(1024, 1024, 1023, 0, 0, 0), {40, 40, 20, 0, 0, 0}, 100},
        TLotteryCase{Genes(1023, 1023, 1023, 1023, 1023, 1023), {17, 17, 17, 17, 17, 17}, 102},
        TLotteryCase{
            Genes(-1074, -1074, -1074, -1074, -1074, -1074), {17, 17, 17, 17, 17, 17}, 102},
        TLotteryCase{Genes(Max, Max, Max, Max, Max, Max), {17, 17, 17, 17, 17, 17}, 102},
        TLotteryCase{Genes(Min, Min, Min, Min, Min, Min), {17, 17, 17, 17, 17, 17}, 102},
        TLotteryCase{Genes(Min, Max, Min, Max, Min, Max), {0, 33, 0, 33, 0, 33}, 99},
        TLotteryCase{Genes(Min, Min, Min, Min, Min, Max), {0, 0, 0, 0, 0, 100}, 100}));

TEST(TurnLottery, PlainFormReallyBreaksOnTheExtremeCases) {
    // Guards the point of the relative weights: the plain form is undefined here.
    EXPECT_FALSE(PlainForm(Genes(1100, 0, 0, 0, 0, 0)).Finite);
    EXPECT_FALSE(PlainForm(Genes(Max, Min, 0, 0, 0, 0)).Finite);
    EXPECT_FALSE(PlainForm(Genes(1023, 1023, 1023, 1023, 1023, 1023)).Finite);
    EXPECT_FALSE(PlainForm(Genes(Min, Min, Min, Min, Min, Min)).Finite); // S = 0
}

TEST(TurnLottery, PlainFormLosesWeightsThatVanishBelowTwoToTheMinus1074) {
    // Finite but wrong: 2^-1075 rounds to 0 in doubles. The relative weights 1 : 0.5 give the
    // shares that the genes mean, the same as for genes (1, 0, 0, 0, 0, 0).
    const TGenes G = Genes(-1074, -1075, -1075, -1075, -1075, -1075);
    EXPECT_EQ(std::pow(2.0, -1075.0), 0.0);
    EXPECT_FALSE(PlainForm(G).Finite);
    EXPECT_EQ(SharesOf(MakeTurnLottery(G)), (TShares{29, 14, 14, 14, 14, 14}));
    EXPECT_EQ(SharesOf(MakeTurnLottery(Genes(1, 0, 0, 0, 0, 0))),
              (TShares{29, 14, 14, 14, 14, 14}));
}

TEST(TurnLottery, OnlyTheDifferencesBetweenGenesCount) {
    // Adding one number to all six genes changes neither shares nor percentages, even where
    // it takes 2^gene far out of the range of doubles.
    std::mt19937 Pick(29);
    for (int I = 0; I < 5000; ++I) {
        TGenes G;
        for (auto& V : G.Values)
            V = int(Pick() % 41) - 20;
        const std::int64_t Offset = std::int64_t(Pick()) - 2147483648ll;
        const std::int32_t Shift = std::int32_t(std::clamp<std::int64_t>(
            Offset, std::int64_t(INT32_MIN) + 20, std::int64_t(INT32_MAX) - 20));
        TGenes Shifted = G;
        for (auto& V : Shifted.Values)
            V += Shift;
        ASSERT_EQ(SharesOf(MakeTurnLottery(Shifted)), SharesOf(MakeTurnLottery(G)))
            << ::testing::PrintToString(Shifted);
        ASSERT_EQ(PercentagesOf(Shifted), PercentagesOf(G)) << ::testing::PrintToString(Shifted);
        ASSERT_EQ(MakeTurnLottery(Shifted).Total, MakeTurnLottery(G).Total);
    }
}

TEST(TurnLottery, WeightsAreRelativeToTheLargestGene) {
    // Worked by hand: w(k) = 2^(gene(k) - largest), exact; 0 where that lies below the
    // smallest double, 2^-1074 (2^-1075 is the tie between 0 and 2^-1074, and goes to 0).
    struct TCase {
        TGenes Genes;
        std::array<double, 6> Weights;
    };
    const std::vector<TCase> Cases{
        {Genes(0, 0, 0, 0, 0, 0), {1, 1, 1, 1, 1, 1}},
        {Genes(3, 1, 0, -1, -2, 3), {1, 0.25, 0.125, 0.0625, 0.03125, 1}},
        {Genes(Max, Min, 0, 0, 0, 0), {1, 0, 0, 0, 0, 0}},
        {Genes(-1100, 0, 5, 0, 0, 0), {0, 0.03125, 1, 0.03125, 0.03125, 0.03125}},
        {Genes(Min, Min, Min, Min, Min, Min), {1, 1, 1, 1, 1, 1}},
        {Genes(0, -1074, -1075, -1022, -1024, 0), {1, 0x1p-1074, 0, 0x1p-1022, 0x1p-1024, 1}},
        {Genes(1024, 0, 1023, 1, 0, 0), {1, 0x1p-1024, 0.5, 0x1p-1023, 0x1p-1024, 0x1p-1024}}};
    for (const TCase& C : Cases) {
        const auto W = TurnWeights(C.Genes);
        for (std::size_t K = 0; K < 6; ++K)
            EXPECT_EQ(W[K], C.Weights[K]) << ::testing::PrintToString(C.Genes) << ", k " << K + 1;
    }
}

TEST(TurnLottery, SoundAtAnyGenes) {
    const std::array<std::int32_t, 18> Values{
        Min, Min + 1, -1073741824, -1100, -1075, -1074, -1023,      -60,     -1,
        0,   1,       60,          1023,  1024,  1100,  1073741824, Max - 1, Max};
    std::mt19937 Pick(17);
    for (int I = 0; I < 20000; ++I) {
        TGenes G;
        for (auto& V : G.Values)
            V = Values[Pick() % Values.size()];
        const TTurnLottery L = MakeTurnLottery(G);
        const auto W = TurnWeights(G);
        const auto P = TurnPercentages(G);
        int PercentSum = 0;
        for (std::size_t K = 0; K < 6; ++K) {
            ASSERT_TRUE(W[K] >= 0 && W[K] <= 1) << ::testing::PrintToString(G);
            ASSERT_LE(L.Share[K], 100);
            ASSERT_GE(P[K], 0);
            ASSERT_LE(P[K], 100);
            PercentSum += P[K];
        }
        ASSERT_GE(L.Total, 97) << ::testing::PrintToString(G);
        ASSERT_LE(L.Total, 103) << ::testing::PrintToString(G);
        ASSERT_GE(PercentSum, 97) << ::testing::PrintToString(G);
        ASSERT_LE(PercentSum, 103) << ::testing::PrintToString(G);
        const TPlain Plain = PlainForm(G);
        if (Plain.Finite) {
            ASSERT_EQ(SharesOf(L), Plain.Share) << ::testing::PrintToString(G);
        }
        if (Plain.PercentFinite) {
            ASSERT_EQ(PercentagesOf(G), Plain.Percent) << ::testing::PrintToString(G);
        }
    }
}

TEST(TurnLottery, EqualsThePlainFormWhereverThatIsFinite) {
    std::mt19937 Pick(23);
    int Compared = 0;
    for (int I = 0; I < 30000; ++I) {
        // A base anywhere in the range where 2^gene is a normal double, and a spread that
        // goes from a few steps to the whole range.
        const int Spread = 1 << (I % 11);
        const int Base = int(Pick() % 2000) - 1000;
        TGenes G;
        for (auto& V : G.Values)
            V = std::clamp(Base + int(Pick() % std::uint32_t(2 * Spread + 1)) - Spread, -1022,
                           1020);
        const TPlain Plain = PlainForm(G);
        ASSERT_TRUE(Plain.Finite);
        ASSERT_EQ(SharesOf(MakeTurnLottery(G)), Plain.Share) << ::testing::PrintToString(G);
        if (Plain.PercentFinite) {
            ASSERT_EQ(PercentagesOf(G), Plain.Percent) << ::testing::PrintToString(G);
            ++Compared;
        }
    }
    EXPECT_GT(Compared, 25000);
}

TEST(TurnLottery, TurnAtWalksTheBands) {
    TTurnLottery L;
    L.Share = {2, 0, 3, 1, 0, 4};
    L.Total = 10;
    const std::array<int, 10> Expected{1, 1, 3, 3, 3, 4, 6, 6, 6, 6};
    for (int P = 0; P < 10; ++P)
        EXPECT_EQ(L.TurnAt(P), Expected[std::size_t(P)]) << P;
}

// ChooseTurn picks the entry at position r + 1: every r of every lottery of the table above,
// so also both ends of each band, against the bands the table gives.
TEST(ChooseTurn, PicksTheEntryAtPositionRPlusOne) {
    for (const TLotteryCase& C : {
             TLotteryCase{Genes(0, 0, 0, 0, 0, 0), {17, 17, 17, 17, 17, 17}, 102},
             TLotteryCase{Genes(1, 1, 0, 0, 0, 0), {25, 25, 12, 12, 12, 12}, 98},
             TLotteryCase{Genes(5, 0, 0, 0, 0, 0), {86, 3, 3, 3, 3, 3}, 101},
             TLotteryCase{Genes(-1, 0, 0, 0, 0, 0), {9, 18, 18, 18, 18, 18}, 99},
             TLotteryCase{Genes(-1100, 0, 0, 0, 0, 0), {0, 20, 20, 20, 20, 20}, 100},
             TLotteryCase{Genes(Min, Max, Min, Max, Min, Max), {0, 33, 0, 33, 0, 33}, 99},
             TLotteryCase{Genes(10, 10, 10, 10, 10, 0), {20, 20, 20, 20, 20, 0}, 100},
         }) {
        std::vector<int> Expected;
        for (int K = 1; K <= 6; ++K)
            Expected.insert(Expected.end(), std::size_t(C.Share[std::size_t(K - 1)]), K);
        ASSERT_EQ(int(Expected.size()), C.Total);
        TWorld World;
        TScriptedRandom Script;
        World.UseRandomSource(Script);
        World.Beasts[1] = Beast(400, 300, 1, 200, 0, C.Genes);
        for (int R = 0; R < C.Total; ++R) {
            Script.Then(R);
            World.LastTurn = 0;
            World.ChooseTurn(1);
            EXPECT_EQ(World.LastTurn, Expected[std::size_t(R)])
                << ::testing::PrintToString(C.Genes) << ", r " << R;
        }
        EXPECT_EQ(Script.Ranges,
                  std::vector<std::uint32_t>(std::size_t(C.Total), std::uint32_t(C.Total)));
        // ChooseTurn changes nothing in the beast.
        EXPECT_EQ(World.Beasts[1], Beast(400, 300, 1, 200, 0, C.Genes));
    }
}

TEST(ChooseTurn, FollowsTheGenesAsTheyChange) {
    // The lottery for whatever genes the slot holds now, however many gene sets come and go:
    // the genes are written straight into the table, as the window's editing and the tests
    // do. The expected turn is entry r + 1 of the bands that the plain form (powers of two by
    // pow, finite for these genes) gives.
    TWorld World;
    TScriptedRandom Script;
    World.UseRandomSource(Script);
    std::mt19937 Pick(5);
    World.Beasts[1] = Beast(400, 300, 1);
    World.Beasts[2] = Beast(300, 300, 1);
    for (int I = 0; I < 5000; ++I) {
        const int Slot = 1 + I % 2;
        TGenes G;
        for (auto& V : G.Values)
            V = int(Pick() % 9) - 4;
        if (I % 7 == 3) // now and then a slot keeps its genes, or changes a single one
            G = World.Beasts[Slot].Genes;
        if (I % 7 == 4)
            G[1 + I % 6] = World.Beasts[Slot].Genes[1 + I % 6] + 1;
        World.Beasts[Slot].Genes = G;
        const TPlain Plain = PlainForm(G);
        ASSERT_TRUE(Plain.Finite);
        std::vector<int> Entries;
        for (int K = 1; K <= 6; ++K)
            Entries.insert(Entries.end(), std::size_t(Plain.Share[std::size_t(K - 1)]), K);
        const std::uint32_t R = Pick() % std::uint32_t(Entries.size());
        Script.Then(R);
        World.ChooseTurn(Slot);
        ASSERT_EQ(Script.Ranges.back(), std::uint32_t(Entries.size()));
        ASSERT_EQ(World.LastTurn, Entries[R]) << ::testing::PrintToString(G) << ", r " << R;
    }
}

// Heading d turned by t, written out: turn 6 keeps the heading, turn 3 reverses it.
constexpr int TurnedTable[7][7] = {{},
                                   {0, 2, 3, 4, 5, 6, 1},
                                   {0, 3, 4, 5, 6, 1, 2},
                                   {0, 4, 5, 6, 1, 2, 3},
                                   {0, 5, 6, 1, 2, 3, 4},
                                   {0, 6, 1, 2, 3, 4, 5},
                                   {0, 1, 2, 3, 4, 5, 6}};

// Headings: d + t, counted round 1..6.
TEST(Headings, TurningAddsTheTurnRoundSix) {
    for (int D = 1; D <= 6; ++D)
        for (int T = 1; T <= 6; ++T)
            EXPECT_EQ(Turned(D, T), TurnedTable[D][T]) << D << " + " << T;
    EXPECT_EQ(Turned(5, 6), 5); // turn 6 keeps the heading
    EXPECT_EQ(Turned(1, 3), 4); // turn 3 reverses it
    EXPECT_EQ(Turned(4, 3), 1);
    EXPECT_EQ(Turned(3, 3), 6);
}

TEST(MoveBeast, StepsByTheNewHeading) {
    // The step table, heading 1..6.
    const std::array<std::pair<int, int>, 7> Step{
        {{0, 0}, {0, -2}, {2, -1}, {2, 1}, {0, 2}, {-2, 1}, {-2, -1}}};
    for (int D = 1; D <= 6; ++D)
        for (int T = 1; T <= 6; ++T) {
            TWorld World;
            TScriptedRandom Script;
            World.UseRandomSource(Script);
            World.Beasts[1] = Beast(400, 300, D);
            Script.Then(ZeroGenesDraw(T));
            World.MoveBeast(1);
            const int New = TurnedTable[D][T];
            TBeast Expected =
                Beast(400 + Step[std::size_t(New)].first, 300 + Step[std::size_t(New)].second, New);
            Expected.OldX = 400;
            Expected.OldY = 300;
            EXPECT_EQ(World.Beasts[1], Expected) << "heading " << D << ", turn " << T;
            EXPECT_EQ(World.LastTurn, T);
            EXPECT_EQ(Script.Ranges, std::vector<std::uint32_t>{102});
        }
}

struct TBorderCase {
    int X, Y, Heading, Turn;
    int EndX, EndY, EndHeading;
};

void PrintTo(const TBorderCase& C, std::ostream* Out) {
    *Out << "(" << C.X << ", " << C.Y << ") heading " << C.Heading << " turn " << C.Turn;
}

class Border : public ::testing::TestWithParam<TBorderCase> {};

TEST_P(Border, PutsTheBeastBackAndBouncesIt) {
    const TBorderCase C = GetParam();
    TWorld World;
    TScriptedRandom Script;
    World.UseRandomSource(Script);
    World.Beasts[1] = Beast(C.X, C.Y, C.Heading);
    Script.Then(ZeroGenesDraw(C.Turn));
    World.MoveBeast(1);
    const TBeast& B = World.Beasts[1];
    EXPECT_EQ(B.X, C.EndX);
    EXPECT_EQ(B.Y, C.EndY);
    EXPECT_EQ(B.Direction, C.EndHeading);
    EXPECT_EQ(B.OldX, C.X);
    EXPECT_EQ(B.OldY, C.Y);
    EXPECT_EQ(Script.Ranges, std::vector<std::uint32_t>{102});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Border,
    ::testing::Values(
        // X = 3, heading 6 after the turn: to X = 1, put at 4, heading 2.
        TBorderCase{3, 300, 6, 6, 4, 299, 2}, TBorderCase{3, 300, 1, 5, 4, 299, 2},
        // Y = 4, heading 1 after the turn: to Y = 2, back at 4 with heading 4 (stands still).
        TBorderCase{400, 4, 1, 6, 400, 4, 4}, TBorderCase{400, 4, 3, 4, 400, 4, 4},
        // A seeded beast at X = 799 with heading 1 or 4: to 797, heading flips.
        TBorderCase{799, 300, 1, 6, 797, 298, 4}, TBorderCase{799, 300, 4, 6, 797, 302, 1},
        TBorderCase{799, 300, 3, 4, 797, 298, 4},
        // (797, 597) with heading 3 after the turn: 5 after the columns, 6 after the rows.
        TBorderCase{797, 597, 3, 6, 797, 597, 6}, TBorderCase{797, 597, 6, 3, 797, 597, 6},
        // Each column replacement: 2 -> 6, 3 -> 5 on the right, 5 -> 3, 6 -> 2 on the left.
        TBorderCase{796, 300, 2, 6, 797, 299, 6}, TBorderCase{797, 300, 3, 6, 797, 301, 5},
        TBorderCase{4, 300, 5, 6, 4, 301, 3}, TBorderCase{3, 300, 5, 6, 4, 301, 3},
        TBorderCase{4, 300, 6, 6, 4, 299, 2},
        // Each row replacement: 1 -> 4, 2 -> 3, 6 -> 5 at the top; 3 -> 2, 4 -> 1, 5 -> 6 at the
        // bottom.
        TBorderCase{400, 3, 1, 6, 400, 4, 4}, TBorderCase{400, 3, 2, 6, 402, 4, 3},
        TBorderCase{400, 3, 6, 6, 398, 4, 5}, TBorderCase{400, 597, 3, 6, 402, 597, 2},
        TBorderCase{400, 596, 4, 6, 400, 597, 1}, TBorderCase{400, 597, 5, 6, 398, 597, 6},
        // Seeded rows 598, 599: a step down or sideways-down ends at 597.
        TBorderCase{400, 599, 2, 6, 402, 597, 3}, TBorderCase{400, 599, 4, 6, 400, 597, 1},
        TBorderCase{400, 599, 1, 6, 400, 597, 1}, // 599 - 2 = 597: inside, no bounce
        // The limits themselves are inside: no bounce.
        TBorderCase{5, 300, 6, 6, 3, 299, 6}, TBorderCase{795, 300, 2, 6, 797, 299, 2},
        TBorderCase{400, 5, 1, 6, 400, 3, 1}, TBorderCase{400, 4, 2, 6, 402, 3, 2},
        TBorderCase{400, 595, 4, 6, 400, 597, 4}, TBorderCase{3, 3, 4, 6, 3, 5, 4},
        // Corners: columns first, then rows, each replacing the heading the other left.
        TBorderCase{3, 3, 6, 6, 4, 4, 3}, TBorderCase{797, 3, 2, 6, 797, 4, 5},
        TBorderCase{3, 597, 5, 6, 4, 597, 2}, TBorderCase{799, 599, 2, 6, 797, 597, 5},
        TBorderCase{799, 599, 3, 6, 797, 597, 6},
        // The column bounce leaves Y alone: it only counts where the step took Y.
        TBorderCase{3, 4, 6, 6, 4, 3, 2}));

TEST(MoveBeast, KeepsEveryBeastInsideFromAnyPlaceNearTheBorder) {
    const std::array<int, 8> Xs{3, 4, 5, 6, 795, 796, 797, 799};
    const std::array<int, 8> Ys{3, 4, 5, 6, 595, 596, 597, 599};
    TWorld World;
    TScriptedRandom Script;
    World.UseRandomSource(Script);
    for (int X : Xs)
        for (int Y : Ys)
            for (int D = 1; D <= 6; ++D)
                for (int T = 1; T <= 6; ++T) {
                    World.Beasts[1] = Beast(X, Y, D);
                    Script.Then(ZeroGenesDraw(T));
                    World.MoveBeast(1);
                    const TBeast& B = World.Beasts[1];
                    ASSERT_TRUE(B.X >= 3 && B.X <= 797 && B.Y >= 3 && B.Y <= 597)
                        << X << ", " << Y << ", " << D << ", " << T;
                    ASSERT_TRUE(B.Direction >= 1 && B.Direction <= 6);
                }
}

TEST(MoveBeast, ALongWalkStaysInside) {
    TWorld World(3);
    World.Beasts[1] = Beast(799, 599, 2, 200, 0, Genes(0, 0, 0, 0, 0, 3)); // goes straight
    World.Beasts[2] = Beast(5, 5, 5, 200, 0, Genes(1, 0, 0, 0, 0, 0));     // circles
    for (int I = 0; I < 100000; ++I)
        for (int Slot = 1; Slot <= 2; ++Slot) {
            World.MoveBeast(Slot);
            const TBeast& B = World.Beasts[Slot];
            ASSERT_TRUE(B.X >= 3 && B.X <= 797 && B.Y >= 3 && B.Y <= 597) << I;
        }
}

} // namespace
} // namespace wimmelfeld
