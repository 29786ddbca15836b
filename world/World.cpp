#include "World.h"

#include "Round.h"
#include "Rules.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <numbers>

namespace wimmelfeld {

TWorld::TWorld(std::uint32_t Seed) : OwnRandom(Seed) {
    TurnTables.fill(MakeTurnTable(TGenes{}));
}

void TWorld::Randomize(std::uint32_t Seed) {
    OwnRandom.Seed(Seed);
    Rng = &OwnRandom;
}

bool TWorld::SetRandomState(std::string_view State) {
    if (!OwnRandom.SetState(State))
        return false;
    Rng = &OwnRandom;
    return true;
}

void TWorld::SetConditions(const TConditions& Conditions) {
    [[maybe_unused]] std::string Why;
    assert(CheckConditions(Conditions, Why));
    FConditions = Conditions;
    Garden = {double(Conditions.GardenX), double(Conditions.GardenY),
              double(Conditions.GardenRadius)};
    const TConditions Defaults;
    DefaultRain =
        Conditions.OpenDrops == Defaults.OpenDrops &&
        Conditions.GardenDrops == Defaults.GardenDrops && Conditions.GardenX == Defaults.GardenX &&
        Conditions.GardenY == Defaults.GardenY && Conditions.GardenRadius == Defaults.GardenRadius;
}

// ---- Beast table ----

void TWorld::ClearBeasts() {
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        Beasts[Slot] = TBeast{};
    FEvents.Clear();
    if (FLineage)
        FLineage->Clear();
}

void TWorld::SeedBeasts() {
    const int Count = FConditions.SeedBeasts;
    for (int Slot = 1; Slot <= Count; ++Slot) {
        TBeast& B = Beasts[Slot];
        B.Alive = 1;
        // X, then Y, then heading: the order of draws is part of the rules. The last beast
        // starts in a box around the garden's centre (80..119 for the default garden).
        if (Slot < Count) {
            B.X = std::int32_t(Random(SeedMaxX - SeedMinX + 1)) + SeedMinX;
            B.Y = std::int32_t(Random(SeedMaxY - SeedMinY + 1)) + SeedMinY;
        } else {
            B.X = std::int32_t(Random(SeedBoxSize)) + FConditions.GardenX - SeedBoxBefore;
            B.Y = std::int32_t(Random(SeedBoxSize)) + FConditions.GardenY - SeedBoxBefore;
        }
        B.OldX = B.X;
        B.OldY = B.Y;
        B.Direction = std::uint8_t(Random(6) + 1);
        B.Age = 0;
        B.Generation = 1;
        B.Energy = FConditions.SeedEnergy;
        B.Genes = TGenes{};
    }
    if (FLineage)
        FLineage->Seed(Beasts, Count, FConditions);
}

int TWorld::CountBeasts() const {
    int Count = 0;
    while (Beasts.Occupied(Count + 1))
        ++Count;
    return Count;
}

void TWorld::RemoveSlot(int Slot) {
    const int Count = CountBeasts();
    assert(Slot >= 1 && Slot <= Count);
    TTickEvent Death;
    Death.Kind = TTickEventKind::Death;
    Death.Count = std::int16_t(Count);
    Death.Slot = std::int16_t(Slot);
    FEvents.Add(Death);
    for (int S = Slot; S < Count; ++S) {
        Beasts[S] = Beasts[S + 1];
        TurnTables[std::size_t(S - 1)] = TurnTables[std::size_t(S)];
    }
    Beasts[Count] = TBeast{};
}

// ---- New world, food rain, draw pass ----

// One shower of OpenDrops drops anywhere and GardenDrops into Disc, a drop's radius
// Random(Reach). Inline, so that the default rain below gets today's code: its counts and its
// garden known at compile time, the loops unrolled.
inline void TWorld::Rain(int OpenDrops, int GardenDrops, std::uint32_t Reach, const TGarden& Disc) {
    for (int Drop = 0; Drop < OpenDrops; ++Drop) {
        const int X = int(Random(FieldWidth - 1)) + 1; // X before Y
        const int Y = int(Random(FieldHeight - 1)) + 1;
        Picture.SetPixel(X, Y, FoodColor);
    }
    for (int Drop = 0; Drop < GardenDrops; ++Drop) {
        // Angle before radius. The radius is uniform, so food thickens towards the centre.
        const double Angle = Random() * 2 * std::numbers::pi;
        const double Radius = Random(Reach);
        // Round(GardenX + Radius * sin(Angle)), Round(GardenY + Radius * cos(Angle)) with the
        // correctly rounded sine and cosine, mostly without computing them.
        const TGardenPixel Pixel = GardenPixel(Angle, Radius, Disc);
        Picture.SetPixel(Pixel.X, Pixel.Y, FoodColor);
    }
}

void TWorld::RainFood() {
    // The same draws and pixels either way; the first is only faster (a new world rains 16 000
    // showers).
    if (DefaultRain)
        Rain(OpenDropsPerShower, GardenDropsPerShower, GardenReach, TGarden{});
    else
        Rain(FConditions.OpenDrops, FConditions.GardenDrops,
             std::uint32_t(FConditions.GardenRadius) + 1, Garden);
}

void TWorld::NewWorld() {
    Picture.BrushColor = FieldColor;
    Picture.FillRect(Rect(0, 0, FieldWidth, FieldHeight));
    for (int Shower = 0; Shower < FConditions.Showers; ++Shower)
        RainFood();
    ClearBeasts();
    SeedBeasts();
    DrawBeasts();
}

void TWorld::DrawBeasts() {
    // Each old square is wiped just before the new one is drawn, so a later beast's wipe can
    // blank part of an earlier beast's new square until the next pass.
    for (int Slot = 1; Beasts.Occupied(Slot); ++Slot) {
        const TBeast& B = Beasts[Slot];
        MarkSquare(Picture, B.OldX, B.OldY, FieldColor);
        MarkSquare(Picture, B.X, B.Y, BeastColor);
    }
}

// ---- Turning and moving ----

// TurnTableOf, DrawTurn and Move are private and inline: the walk of StepWorld runs them tens
// of millions of times a second, and calls between them cost as much as their work (inlining
// them doubled the beast-steps per second).

inline const TTurnTable& TWorld::TurnTableOf(int Slot) {
    TTurnTable& Table = TurnTables[std::size_t(Slot - 1)];
    if (!(Table.Genes == Beasts[Slot].Genes))
        Table = MakeTurnTable(Beasts[Slot].Genes);
    return Table;
}

inline std::uint8_t TWorld::DrawTurn(int Slot) {
    const TTurnTable& Table = TurnTableOf(Slot);
    return Table.Turn[Random(Table.Total)];
}

void TWorld::ChooseTurn(int Slot) {
    LastTurn = DrawTurn(Slot);
}

inline void TWorld::Move(int Slot) {
    TBeast& B = Beasts[Slot];
    B.OldX = B.X;
    B.OldY = B.Y;
    LastTurn = DrawTurn(Slot);
    B.Direction = Turned(B.Direction, LastTurn);
    B.X += StepX[B.Direction];
    B.Y += StepY[B.Direction];
    // Columns first, then rows: a beast in a corner goes through both bounces.
    if (B.X < MinX || B.X > MaxX) {
        B.X = B.X < MinX ? Reentry : MaxX;
        B.Direction = ColumnBounce[B.Direction];
    }
    if (B.Y < MinY || B.Y > MaxY) {
        B.Y = B.Y < MinY ? Reentry : MaxY;
        B.Direction = RowBounce[B.Direction];
    }
}

void TWorld::MoveBeast(int Slot) {
    Move(Slot);
}

// ---- The tick ----

namespace {

// A gene shifted by Change (-MutationStep..MutationStep). Genes are unbounded in principle; at the
// ends of the 32-bit range, some two thousand million divisions away, they stay put instead of
// wrapping.
std::int32_t Mutated(std::int32_t Gene, std::int32_t Change) {
    const std::int64_t Shifted = std::int64_t(Gene) + Change;
    return std::int32_t(std::clamp<std::int64_t>(Shifted, INT32_MIN, INT32_MAX));
}

} // namespace

void TWorld::StepWorld() {
    FEvents.Clear();
    RainFood();
    // Read once per tick: nothing in the walk changes them, and in locals they stay in
    // registers across the calls of a death or a division.
    const int FoodEnergy = FConditions.FoodEnergy, StepCost = FConditions.StepCost;
    const int MaxEnergy = FConditions.MaxEnergy;
    const int DivisionAge = FConditions.DivisionAge, DivisionEnergy = FConditions.DivisionEnergy;
    // The table changes under the walk: a death moves the next beast into this slot (it is
    // tested for division but not moved this tick), a birth appends a beast that is moved
    // when the walk reaches it.
    for (int Slot = 1; Beasts.Occupied(Slot); ++Slot) {
        Move(Slot);
        TBeast& B = Beasts[Slot];
        ++B.Age;
        // Only the lower-right pixel is tested, and the food stays until the draw pass
        // overdraws it: a second beast on the same pixel this tick eats it too.
        if (IsFood(Picture, B.X, B.Y))
            B.Energy += FoodEnergy;
        else
            B.Energy -= StepCost;
        if (B.Energy > MaxEnergy)
            B.Energy = MaxEnergy;
        if (B.Energy < 1)
            Kill(Slot);
        const TBeast& Now = Beasts[Slot]; // afresh: after a death, the next beast
        if (Now.Age > DivisionAge && Now.Energy > DivisionEnergy)
            Divide(Slot);
    }
    DrawBeasts();
}

void TWorld::Kill(int Slot) {
    MarkSquare(Picture, Beasts[Slot].OldX, Beasts[Slot].OldY, FieldColor);
    RemoveSlot(Slot);
}

void TWorld::Divide(int Slot) {
    const int Count = CountBeasts();
    // A full table leaves the beast as it is, without a draw; it divides on a later tick
    // when a slot has come free.
    if (Count >= MaxBeasts)
        return;
    // Parent heading, parent gene, parent change, child heading, child gene, child change:
    // the order of draws is part of the rules. A change is Random(2 Step + 1) - Step, so that a
    // step of 0 still draws (Random(1)) and the draws stay in step with a mutating run.
    const std::uint32_t Changes = 2 * std::uint32_t(FConditions.MutationStep) + 1;
    const std::int32_t Step = FConditions.MutationStep;
    TBeast& Parent = Beasts[Slot];
    Parent.Direction = std::uint8_t(Random(6) + 1);
    Parent.Age = 1;
    Parent.Energy = Round(Parent.Energy / 2.0);
    ++Parent.Generation;
    const int ParentGene = int(Random(GeneCount)) + 1;
    Parent.Genes[ParentGene] =
        Mutated(Parent.Genes[ParentGene], std::int32_t(Random(Changes)) - Step);

    TBeast& Child = Beasts[Count + 1];
    Child = Parent;
    Child.Direction = std::uint8_t(Random(6) + 1);
    const int ChildGene = int(Random(GeneCount)) + 1;
    Child.Genes[ChildGene] = Mutated(Child.Genes[ChildGene], std::int32_t(Random(Changes)) - Step);
    TTickEvent Division;
    Division.Kind = TTickEventKind::Division;
    Division.Count = std::int16_t(Count);
    Division.Slot = std::int16_t(Slot);
    Division.X = Child.X;
    Division.Y = Child.Y;
    Division.Genes = Parent.Genes;
    Division.ChildGenes = Child.Genes;
    FEvents.Add(Division);
}

void TWorld::KillBeast(int Slot) {
    FEvents.Clear();
    Kill(Slot);
    if (FLineage)
        FLineage->Follow(FEvents, FConditions);
}

void TWorld::DivideBeast(int Slot) {
    FEvents.Clear();
    Divide(Slot); // on a full table nothing, and nothing recorded
    if (FLineage)
        FLineage->Follow(FEvents, FConditions);
}

} // namespace wimmelfeld
