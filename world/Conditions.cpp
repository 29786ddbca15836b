#include "Conditions.h"

#include "Beast.h"
#include "FieldPicture.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace wimmelfeld {

// clang-format off
const std::array<TConditionInfo, ConditionCount> ConditionTable = {{
    {"open-drops", "Tropfen im Feld", "Futter", "Tropfen", "drops", 0, 1000,
     "Food drops anywhere on the field per shower.",
     "Futtertropfen, die je Schauer irgendwo ins Feld fallen.", false, &TConditions::OpenDrops},
    {"garden-drops", "Tropfen im Garten", "Futter", "Tropfen", "drops", 0, 1000,
     "Food drops into the garden per shower.",
     "Futtertropfen, die je Schauer in den Garten fallen.", false, &TConditions::GardenDrops},
    {"garden-x", "Garten X", "Garten", "Pixel", "pixels", 0, FieldWidth - 1,
     "Column of the garden's centre; the garden and the last seeded beast's box must fit the field.",
     "Spalte der Gartenmitte; Garten und Startfeld des letzten Tiers müssen ins Feld passen.",
     false, &TConditions::GardenX},
    {"garden-y", "Garten Y", "Garten", "Pixel", "pixels", 0, FieldHeight - 1,
     "Row of the garden's centre; the garden and the last seeded beast's box must fit the field.",
     "Zeile der Gartenmitte; Garten und Startfeld des letzten Tiers müssen ins Feld passen.",
     false, &TConditions::GardenY},
    {"garden-radius", "Gartenradius", "Garten", "Pixel", "pixels", 0, MaxGardenRadius,
     "Largest distance of a garden drop from the centre; the statistics' garden is this disc.",
     "Größter Abstand eines Gartentropfens von der Mitte; die Statistik zählt diese Scheibe.",
     false, &TConditions::GardenRadius},
    {"food-energy", "Futterenergie", "Energie", "Energie", "energy", 0, 1500,
     "Energy a beast gains on a food pixel.",
     "Energie, die ein Tier auf einem Futterpunkt gewinnt.", false, &TConditions::FoodEnergy},
    {"step-cost", "Schrittkosten", "Energie", "Energie", "energy", 0, 1500,
     "Energy a beast loses on a step without food.",
     "Energie, die ein Tier bei einem Schritt ohne Futter verliert.", false,
     &TConditions::StepCost},
    {"max-energy", "Höchstenergie", "Energie", "Energie", "energy", 1, 1000000,
     "Energy above this is cut to it.",
     "Mehr Energie als diese wird abgeschnitten.", false, &TConditions::MaxEnergy},
    {"division-age", "Teilungsalter", "Teilung", "Takte", "ticks", 0, 1000000,
     "A beast divides when its age is above this (and its energy above division-energy).",
     "Ein Tier teilt sich, wenn sein Alter darüber liegt (und seine Energie über der Teilungsenergie).",
     false, &TConditions::DivisionAge},
    {"division-energy", "Teilungsenergie", "Teilung", "Energie", "energy", 0, 1000000,
     "A beast divides when its energy is above this (and its age above division-age).",
     "Ein Tier teilt sich, wenn seine Energie darüber liegt (und sein Alter über dem Teilungsalter).",
     false, &TConditions::DivisionEnergy},
    {"mutation-step", "Mutationsschritt", "Mutation", "Genwert", "gene value", 0, 100,
     "On division each half changes one gene by up to this much either way; 0 is a control.",
     "Bei der Teilung ändert jede Hälfte ein Gen um höchstens so viel; 0 ist eine Kontrolle.",
     false, &TConditions::MutationStep},
    {"showers", "Schauer der neuen Welt", "Neue Welt", "Schauer", "showers", 0, 1000000,
     "Showers of food that fall at once on a new world.",
     "Futterschauer, die auf eine neue Welt auf einmal fallen.", true, &TConditions::Showers},
    {"seed-beasts", "Starttiere", "Neue Welt", "Tiere", "beasts", 1, MaxBeasts,
     "Beasts of a new world; the last starts in a box around the garden's centre.",
     "Tiere einer neuen Welt; das letzte beginnt nahe der Gartenmitte.", true,
     &TConditions::SeedBeasts},
    {"seed-energy", "Startenergie", "Neue Welt", "Energie", "energy", 1, 1500,
     "Energy of a seeded beast.",
     "Energie eines Starttiers.", true, &TConditions::SeedEnergy},
}};
// clang-format on

const TConditionInfo* FindCondition(std::string_view Name) {
    for (const TConditionInfo& Info : ConditionTable)
        if (Info.Name == Name)
            return &Info;
    return nullptr;
}

namespace {

// Levenshtein distance: insertions, deletions and substitutions of one character each.
std::size_t EditDistance(std::string_view A, std::string_view B) {
    std::vector<std::size_t> Row(B.size() + 1);
    for (std::size_t J = 0; J <= B.size(); ++J)
        Row[J] = J;
    for (std::size_t I = 1; I <= A.size(); ++I) {
        std::size_t Diagonal = Row[0];
        Row[0] = I;
        for (std::size_t J = 1; J <= B.size(); ++J) {
            const std::size_t Above = Row[J];
            Row[J] = std::min({Row[J] + 1, Row[J - 1] + 1, Diagonal + (A[I - 1] != B[J - 1])});
            Diagonal = Above;
        }
    }
    return Row[B.size()];
}

} // namespace

std::string_view NearestConditionName(std::string_view Name) {
    std::string_view Best = ConditionTable[0].Name;
    std::size_t BestDistance = EditDistance(Name, Best);
    for (const TConditionInfo& Info : ConditionTable) {
        const std::size_t Distance = EditDistance(Name, Info.Name);
        if (Distance < BestDistance) {
            Best = Info.Name;
            BestDistance = Distance;
        }
    }
    return Best;
}

// Where the garden's centre may lie, for a radius. Two things bound it:
// - The disc: a garden drop lands on Round(centre + Radius sin), at most Radius pixels from the
//   centre along each axis (|sin| <= 1, and the rounding of a whole centre plus at most Radius
//   stays within), so centre - Radius >= 0 and centre + Radius <= FieldWidth - 1 (columns) or
//   FieldHeight - 1 (rows) keep every drop on the picture. The disc need not lie within the
//   moving range MinX..MaxX: food on the outer columns is simply out of reach, as column 1 and
//   row 1 are today.
// - The last seeded beast's box, columns centre - SeedBoxBefore .. centre - SeedBoxBefore +
//   SeedBoxSize - 1 (centre - 20 .. centre + 19), must lie in the seeding range SeedMinX..
//   SeedMaxX (rows SeedMinY..SeedMaxY), where every other seeded beast stands and where a
//   valid world allows a beast that has not moved yet: columns 25..780, rows 25..580.
TCentreRange GardenXRange(int Radius) {
    return {std::max(Radius, SeedMinX + SeedBoxBefore),
            std::min(FieldWidth - 1 - Radius, SeedMaxX - SeedBoxSize + 1 + SeedBoxBefore)};
}

TCentreRange GardenYRange(int Radius) {
    return {std::max(Radius, SeedMinY + SeedBoxBefore),
            std::min(FieldHeight - 1 - Radius, SeedMaxY - SeedBoxSize + 1 + SeedBoxBefore)};
}

std::optional<TConditionFault> FindConditionFault(const TConditions& Conditions) {
    for (const TConditionInfo& Info : ConditionTable) {
        const int Value = Conditions.*Info.Field;
        if (Value < Info.Min || Value > Info.Max)
            return TConditionFault{&Info, Value, Info.Min, Info.Max, std::nullopt};
    }
    // The radius is in its range here, so each centre's range is a real one.
    const int Radius = Conditions.GardenRadius;
    for (const auto& [Name, Range] : {std::pair{"garden-x", GardenXRange(Radius)},
                                      std::pair{"garden-y", GardenYRange(Radius)}}) {
        const TConditionInfo* Info = FindCondition(Name);
        const int Value = Conditions.*Info->Field;
        if (Value < Range.Min || Value > Range.Max)
            return TConditionFault{Info, Value, Range.Min, Range.Max, Radius};
    }
    return std::nullopt;
}

std::string RangeText(std::int64_t Value, std::int64_t Min, std::int64_t Max) {
    return std::to_string(Value) + ", allowed " + std::to_string(Min) + " to " +
           std::to_string(Max);
}

bool CheckConditions(const TConditions& Conditions, std::string& Why) {
    const std::optional<TConditionFault> Fault = FindConditionFault(Conditions);
    if (!Fault)
        return true;
    Why = std::string(Fault->Info->Name) + " " + RangeText(Fault->Value, Fault->Min, Fault->Max);
    if (Fault->Radius)
        Why += " with garden-radius " + std::to_string(*Fault->Radius) +
               ": the garden and the last seeded beast's box must lie inside the field";
    return false;
}

} // namespace wimmelfeld
