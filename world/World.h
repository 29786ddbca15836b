// The world: the field picture, the beast table, the last turn drawn, the random source and the
// record of what the last tick did to the table, with the procedures that make a new world and
// advance it by ticks.
#pragma once

#include "Beast.h"
#include "Conditions.h"
#include "FieldPicture.h"
#include "GardenDrop.h"
#include "Lineage.h"
#include "RandomSource.h"
#include "TickEvents.h"
#include "Turning.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace wimmelfeld {

class TWorld {
public:
    // An empty table on a field of FieldColor, the random source seeded with Seed.
    explicit TWorld(std::uint32_t Seed = 5489u);
    TWorld(const TWorld&) = delete;
    TWorld& operator=(const TWorld&) = delete;

    TFieldPicture Picture;
    TBeastTable Beasts;
    std::uint8_t LastTurn = 1; // result of the most recent ChooseTurn, 1..6

    // Reseeds the world's own generator (and makes it the active source again).
    void Randomize(std::uint32_t Seed);
    // Puts another source in place of the world's own, for tests; it must outlive its use.
    void UseRandomSource(TRandomSource& Source) { Rng = &Source; }
    TRandomSource& RandomSource() { return *Rng; }
    // The complete state of the world's own generator (TMtRandom::State), whichever source is
    // active, for saving a world.
    std::string RandomState() const { return OwnRandom.State(); }
    // Puts a state written by RandomState into the world's own generator and makes it the
    // active source again, as Randomize does. False, changing nothing, for a text that
    // TMtRandom::SetState refuses.
    bool SetRandomState(std::string_view State);

    // The conditions the rules read, the defaults until set. They take effect from the next
    // call that reads them (RainFood, StepWorld, SeedBeasts, NewWorld); the conditions of a new
    // world (showers, seed-beasts, seed-energy) matter only to NewWorld and SeedBeasts. They
    // must pass CheckConditions (an assertion): the faces check what a user gives.
    void SetConditions(const TConditions& Conditions);
    const TConditions& Conditions() const { return FConditions; }

    // The lineage told of each seeding and of each death and division made by hand (KillBeast,
    // DivideBeast) from now on, or none (nullptr, the default); a tick's deaths and divisions it
    // reads from Events() after the tick (TRun::Step does). It must outlive its use, and should
    // be set before a new world: a beast seeded before it has no id.
    void KeepLineage(TLineage* Lineage) { FLineage = Lineage; }
    const TLineage* Lineage() const { return FLineage; }

    // The deaths and divisions of the last StepWorld, in the order it made them; after a
    // KillBeast or DivideBeast by hand, that one change; empty after ClearBeasts (and so after a
    // new world). Read it after the tick: the next tick starts it anew. The faces read the
    // population after a tick (CountBeasts), the world tells them nothing during it.
    const TTickEvents& Events() const { return FEvents; }

    // Beast table.
    void ClearBeasts(); // empties the lineage and the events too
    void SeedBeasts();  // only right after ClearBeasts
    int CountBeasts() const;

    // New world, food and drawing.
    void RainFood();
    void NewWorld();
    void DrawBeasts();

    // Turning and moving.
    void ChooseTurn(int Slot);
    void MoveBeast(int Slot);

    // The tick. KillBeast and DivideBeast by hand, between ticks: Events() then holds their
    // one change, and the lineage kept by KeepLineage follows it at once.
    void StepWorld();
    void KillBeast(int Slot);
    void DivideBeast(int Slot);

private:
    // The death and the division of StepWorld's walk, which record what they did in FEvents.
    void Kill(int Slot);
    void Divide(int Slot);
    void RemoveSlot(int Slot);
    inline void Rain(int OpenDrops, int GardenDrops, std::uint32_t Reach, const TGarden& Disc);
    // The lottery of the beast in Slot, made anew only when its genes differ from those the
    // table was made for: divisions change genes, and so may whoever writes Beasts directly.
    inline const TTurnTable& TurnTableOf(int Slot);
    // ChooseTurn's draw and MoveBeast's whole step, inline in World.cpp for the walk of
    // StepWorld; the public two call them.
    inline std::uint8_t DrawTurn(int Slot);
    inline void Move(int Slot);

    // The world's own generator is called directly, so that its draws inline into the hot
    // loops; another source goes through the virtual call.
    std::uint32_t Random(std::uint32_t Range) {
        return Rng == &OwnRandom ? OwnRandom.Random(Range) : Rng->Random(Range);
    }
    double Random() { return Rng == &OwnRandom ? OwnRandom.Random() : Rng->Random(); }

    TMtRandom OwnRandom;
    TRandomSource* Rng = &OwnRandom;
    // TurnTables[s - 1] beside Beasts[s], outside the beast record that the table's users
    // copy and compare: it moves down with the beasts when one dies, so that it still fits.
    std::array<TTurnTable, MaxBeasts> TurnTables;
    // Last, so that the members before keep the places they had before the conditions (the
    // hot loop measured a few percent slower with them ahead of the random source).
    TConditions FConditions;
    TGarden Garden;          // FConditions' garden, as the rain's arithmetic takes it
    bool DefaultRain = true; // FConditions' rain is the rules' (drops and garden)
    TLineage* FLineage = nullptr;
    TTickEvents FEvents;
};

} // namespace wimmelfeld
