#include "ConditionPresets.h"

#include "FieldPicture.h"

#include <algorithm>

namespace wimmelfeld {

namespace {

// The presets, each the defaults with one thing changed. Their values are chosen to show
// their effect within a few hundred thousand ticks and to leave the population alive.
std::vector<TConditionPreset> PresetTable() {
    const TConditions Defaults;
    // The garden's four drops fall on the open field instead: the same food per shower, so that
    // the run differs from the control only in where the food falls.
    TConditions NoGarden = Defaults;
    NoGarden.GardenDrops = 0;
    NoGarden.OpenDrops = Defaults.OpenDrops + Defaults.GardenDrops;
    // The radius of the three-radii experiment's largest garden; the centre stays, which
    // radius 80 still allows (GardenXRange).
    TConditions LargeGarden = Defaults;
    LargeGarden.GardenRadius = 80;
    // The field's middle: 800 x 600 pixels.
    TConditions MiddleGarden = Defaults;
    MiddleGarden.GardenX = FieldWidth / 2;
    MiddleGarden.GardenY = FieldHeight / 2;
    // Half the drops on the open field; the garden keeps its own.
    TConditions PoorField = Defaults;
    PoorField.OpenDrops = Defaults.OpenDrops / 2;
    TConditions NoMutation = Defaults;
    NoMutation.MutationStep = 0;
    return {
        {("Grundeinstellung"), ("Alle Bedingungen wie zu Beginn: die Kontrolle für jeden Versuch."),
         Defaults},
        {("Ohne Garten"),
         ("Die vier Gartentropfen fallen irgendwo ins Feld: gleich viel Futter, "
          "aber nirgends eine reiche Stelle."),
         NoGarden},
        {("Großer Garten"),
         ("Gartenradius 80 statt 49 Pixel: die vier Gartentropfen verteilen sich "
          "auf eine größere Scheibe."),
         LargeGarden},
        {("Garten in der Mitte"),
         ("Der Garten liegt in der Mitte des Feldes (400, 300) statt nahe der "
          "linken oberen Ecke."),
         MiddleGarden},
        {("Armes Feld"),
         ("Nur ein Tropfen je Schauer fällt irgendwo ins Feld statt zwei; der "
          "Garten bleibt, wie er ist."),
         PoorField},
        {("Ohne Mutation"),
         ("Die Gene ändern sich bei der Teilung nicht mehr: was sich durchsetzt, "
          "war schon da."),
         NoMutation},
    };
}

} // namespace

const std::vector<TConditionPreset>& ConditionPresets() {
    static const std::vector<TConditionPreset> Presets = PresetTable();
    return Presets;
}

bool PresetNames(const TConditionPreset& Preset, const TConditionInfo& Info) {
    const TConditions Defaults;
    return Preset.Conditions == Defaults || Preset.Conditions.*Info.Field != Defaults.*Info.Field;
}

TConditions WithPreset(const TConditionPreset& Preset, const TConditions& Current) {
    TConditions Result = Current;
    for (const TConditionInfo& Info : ConditionTable)
        if (PresetNames(Preset, Info))
            Result.*Info.Field = Preset.Conditions.*Info.Field;
    const TCentreRange X = GardenXRange(Result.GardenRadius);
    const TCentreRange Y = GardenYRange(Result.GardenRadius);
    Result.GardenX = std::clamp(Result.GardenX, X.Min, X.Max);
    Result.GardenY = std::clamp(Result.GardenY, Y.Min, Y.Max);
    return Result;
}

std::string PresetToolTip(const TConditionPreset& Preset) {
    std::string Named;
    std::size_t Count = 0;
    for (const TConditionInfo& Info : ConditionTable)
        if (PresetNames(Preset, Info)) {
            Named += (Count++ == 0 ? "" : ", ") + std::string(Info.Label);
        }
    if (Count == ConditionTable.size())
        return Preset.Meaning + "\nSetzt jeden Wert auf den Anfang zurück.";
    return Preset.Meaning + "\nÄndert nur: " + Named +
           "; alle anderen Werte bleiben, wie sie sind.";
}

} // namespace wimmelfeld
