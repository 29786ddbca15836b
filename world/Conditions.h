// The conditions of a run: the numbers of the rules that an experiment may change, one value
// of each, with their defaults in Rules.h. The world reads them where it read those constants;
// at their defaults every run is the same, byte for byte, as with the constants. ConditionTable
// describes each one for the faces that set them: the runner's name, the window's German label
// and group, the unit, the range a user cannot leave and what it does.
#pragma once

#include "Rules.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wimmelfeld {

struct TConditions {
    // Food.
    int OpenDrops = OpenDropsPerShower;     // drops anywhere per shower
    int GardenDrops = GardenDropsPerShower; // drops into the garden per shower
    // The garden: its centre and the largest radius of a drop, in pixels. The garden of the
    // statistics is the disc of this radius, edge included.
    int GardenX = GardenCentreX;
    int GardenY = GardenCentreY;
    int GardenRadius = wimmelfeld::GardenRadius;
    // A new world's: read by NewWorld only.
    int Showers = NewWorldShowers;
    int SeedBeasts = SeedCount;
    int SeedEnergy = wimmelfeld::SeedEnergy;
    // Energy, per step.
    int FoodEnergy = wimmelfeld::FoodEnergy;
    int StepCost = wimmelfeld::StepCost;
    int MaxEnergy = wimmelfeld::MaxEnergy;
    // A beast divides when its age and its energy are strictly above these.
    int DivisionAge = wimmelfeld::DivisionAge;
    int DivisionEnergy = wimmelfeld::DivisionEnergy;
    // A half's chosen gene changes by Random(2 MutationStep + 1) - MutationStep.
    int MutationStep = wimmelfeld::MutationStep;

    bool operator==(const TConditions&) const = default;
};

struct TConditionInfo {
    std::string_view Name;  // the command line's, e.g. "garden-radius"
    std::string_view Label; // the window's, German
    std::string_view Group; // the window's group, German: Futter, Garten, ...
    std::string_view Unit;  // German, for the window
    std::string_view UnitEnglish;
    int Min, Max;                   // the valid values, both included
    std::string_view Meaning;       // one English sentence, for --conditions
    std::string_view MeaningGerman; // one German sentence, for the window
    bool NewWorld;                  // read only by a new world (showers, seed-beasts, seed-energy)
    int TConditions::*Field;
};

inline constexpr int ConditionCount = 14;

// Every condition, in the order of the window's groups (Futter, Garten, Energie, Teilung, Mutation,
// Neue Welt): also the order of the CSV's condition columns and of --conditions.
extern const std::array<TConditionInfo, ConditionCount> ConditionTable;

// The condition named Name, or nullptr.
const TConditionInfo* FindCondition(std::string_view Name);
// The known name nearest to Name by edit distance (the first of the table on a draw): what an
// unknown name's message suggests.
std::string_view NearestConditionName(std::string_view Name);

// "Value, allowed Min to Max": how CheckConditions words a number outside its range, and the
// checks of a valid world and the world file's reader theirs, so that every range reads alike.
std::string RangeText(std::int64_t Value, std::int64_t Min, std::int64_t Max);

// True when the conditions make a world a user may run; else false with Why, one line in plain
// words ("garden-radius 300, allowed 0 to 299", "the garden ... lies outside the field").
bool CheckConditions(const TConditions& Conditions, std::string& Why);

// What CheckConditions refuses, for a face that words it in its own language: the first
// condition outside its range, with the range (both ends included). For the garden's centre
// the range is the one its radius leaves (GardenXRange, GardenYRange), and Radius is set.
struct TConditionFault {
    const TConditionInfo* Info;
    int Value;
    int Min, Max;
    std::optional<int> Radius;
};
// Nothing when CheckConditions passes Conditions.
std::optional<TConditionFault> FindConditionFault(const TConditions& Conditions);

// The bounds that CheckConditions derives for the garden's centre from the field and the
// seeding range (see Conditions.cpp).
struct TCentreRange {
    int Min, Max;
};
TCentreRange GardenXRange(int Radius);
TCentreRange GardenYRange(int Radius);

} // namespace wimmelfeld
