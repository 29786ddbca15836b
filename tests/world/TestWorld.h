// Helpers for tests that build a particular world by hand: beasts, rain scripts and picture
// queries.
#pragma once

#include "Beast.h"
#include "FieldPicture.h"
#include "Rules.h"
#include "ScriptedRandom.h"
#include "World.h"

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace wimmelfeld {

// gtest prints a mismatching beast field by field.
inline void PrintTo(const TBeast& B, std::ostream* Out) {
    *Out << "{Alive " << int(B.Alive) << ", X " << B.X << ", Y " << B.Y << ", OldX " << B.OldX
         << ", OldY " << B.OldY << ", Direction " << int(B.Direction) << ", Age " << B.Age
         << ", Generation " << B.Generation << ", Energy " << B.Energy << ", Genes";
    for (int K = 1; K <= GeneCount; ++K)
        *Out << ' ' << B.Genes[K];
    *Out << '}';
}

inline void PrintTo(const TGenes& G, std::ostream* Out) {
    *Out << '(';
    for (int K = 1; K <= GeneCount; ++K)
        *Out << (K > 1 ? ", " : "") << G[K];
    *Out << ')';
}

} // namespace wimmelfeld

namespace wimmelfeld::test {

inline TGenes Genes(std::int32_t G1, std::int32_t G2, std::int32_t G3, std::int32_t G4,
                    std::int32_t G5, std::int32_t G6) {
    TGenes G;
    G.Values = {G1, G2, G3, G4, G5, G6};
    return G;
}

// A living beast that was last drawn where it stands, like a seeded one.
inline TBeast Beast(int X, int Y, int Direction = 1, int Energy = 200, int Age = 0,
                    TGenes Genes = {}) {
    TBeast B;
    B.Alive = 1;
    B.X = B.OldX = X;
    B.Y = B.OldY = Y;
    B.Direction = std::uint8_t(Direction);
    B.Age = Age;
    B.Generation = 1;
    B.Energy = Energy;
    B.Genes = Genes;
    return B;
}

// Puts B, alive, into the next free slot of World's table without drawing it; returns the
// slot. The table stays packed, as the world keeps it.
inline int PlaceBeast(TWorld& World, TBeast B) {
    const int Slot = World.CountBeasts() + 1;
    B.Alive = 1;
    World.Beasts[Slot] = B;
    return Slot;
}

// Clears the table, puts the beasts into slots 1.. in order and draws them, as the end of a
// previous tick would have left them.
inline void Place(TWorld& World, const std::vector<TBeast>& Beasts) {
    World.ClearBeasts();
    for (const TBeast& B : Beasts)
        PlaceBeast(World, B);
    World.DrawBeasts();
}

// The draws of one shower that drop its food where no test beast stands: both open drops on
// (1, 1), all four garden drops on the garden's centre (100, 100).
inline void ScriptQuietRain(TScriptedRandom& Script) {
    Script.Then({0, 0, 0, 0});
    for (int Drop = 0; Drop < 4; ++Drop)
        Script.Then({0.0, 0});
}

// The ranges that one shower draws: X then Y twice, angle then radius four times.
inline std::vector<std::uint32_t> RainRanges() {
    return {799, 599, 799, 599, Real, 50, Real, 50, Real, 50, Real, 50};
}

inline std::vector<std::uint32_t> Join(std::initializer_list<std::vector<std::uint32_t>> Parts) {
    std::vector<std::uint32_t> All;
    for (const auto& Part : Parts)
        All.insert(All.end(), Part.begin(), Part.end());
    return All;
}

// The draw r that makes ChooseTurn give Turn for six genes of 0 (each turn holds 17 entries).
constexpr double ZeroGenesDraw(int Turn) {
    return 17 * (Turn - 1);
}

// The six draws of a division: the ranges in the order the rules give.
inline std::vector<std::uint32_t> DivisionRanges() {
    return {6, 6, 3, 6, 6, 3};
}

inline int CountPixels(const TFieldPicture& Picture, TColor Colour) {
    int Count = 0;
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X)
            Count += Picture.Pixel(X, Y) == Colour;
    return Count;
}

// True when all four pixels of the square whose lower-right pixel is (X, Y) hold Colour.
inline bool SquareIs(const TFieldPicture& Picture, int X, int Y, TColor Colour) {
    return Picture.Pixel(X - 1, Y - 1) == Colour && Picture.Pixel(X, Y - 1) == Colour &&
           Picture.Pixel(X - 1, Y) == Colour && Picture.Pixel(X, Y) == Colour;
}

// 300 beasts of many kinds: some starve on the first tick and free slots, many are ready to
// divide, genes from 0 to both ends of the 32-bit range, a few at the borders.
inline std::vector<TBeast> FullTable() {
    std::vector<TBeast> Beasts;
    for (int I = 0; I < MaxBeasts; ++I) {
        const int X = MinX + (I * 37) % (MaxX - MinX + 1);
        const int Y = MinY + (I * 53) % (MaxY - MinY + 1);
        const int Energy = I % 10 == 0 ? 1 : 100 + (I * 131) % (MaxEnergy - 100 + 1);
        const int Age = 700 + (I * 7) % 120; // up to 819: over DivisionAge
        TGenes G = Genes(I % 5 - 2, I % 3, -(I % 4), I % 7 - 3, 0, I % 2);
        if (I % 50 == 7)
            G = Genes(INT32_MAX, INT32_MIN, 0, INT32_MAX - 1, -5, INT32_MIN + 1);
        TBeast B = Beast(X, Y, 1 + I % 6, Energy, Age, G);
        B.Generation = 1 + I % 9;
        Beasts.push_back(B);
    }
    return Beasts;
}

// The hand-made table claims this many ticks since the new world, so that its ages fit.
constexpr std::uint64_t FullTableTicks = 900;

// The population after each death and division of World's record (its last tick's, or one
// change by hand), in their order: what the population went through during the tick.
inline std::vector<int> Populations(const TWorld& World) {
    std::vector<int> Counts;
    for (const TTickEvent& Event : World.Events())
        Counts.push_back(Event.Count + (Event.Kind == TTickEventKind::Death ? -1 : 1));
    return Counts;
}

} // namespace wimmelfeld::test
