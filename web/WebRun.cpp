/*
 * Implements the TWebRun methods that need more than a forwarding call. Paint turns the session's
 * pixel words into the canvas's byte order. LoadWorld resets the save tracking after a load.
 * Several methods put the conditions, presets, start conditions and a beast's line of descent into
 * JSON or plain values. The lineage exports return an empty string or "{}" when the run keeps no
 * lineage.
 */
#include "WebRun.h"

#include "ConditionPresets.h"
#include "ConditionsSummary.h"
#include "Descent.h"
#include "FieldPicture.h"
#include "HistoryRows.h"
#include "PhylogenyCsv.h"
#include "PhylogenyNewick.h"
#include "PngWriter.h"
#include "StatisticsCsv.h"
#include "WorldFile.h"
#include "WorldFileRefusal.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cassert>

namespace wimmelfeld {

namespace {

// Computed in size_t, so the product cannot overflow int.
constexpr std::size_t PixelCount = std::size_t(FieldWidth) * FieldHeight;

} // namespace

// FRgba is sized once here, so each Paint rewrites the same buffer and the returned pointer stays
// put.
TWebRun::TWebRun() : FRgba(PixelCount) {}

const std::uint8_t* TWebRun::Paint() {
    const std::uint32_t* Native = FSession.Paint();
    // 0xFFRRGGBB words to the bytes R, G, B, 255: on a little-endian machine the word
    // 0xFFBBGGRR, red and blue swapped in place.
    static_assert(std::endian::native == std::endian::little);
    for (std::size_t I = 0; I < PixelCount; ++I) {
        const std::uint32_t P = Native[I];
        // Example: P = 0xFF112233 (R 11, G 22, B 33) gives 0xFF000000 | 0x2200 | 0x11 | 0x330000 =
        // 0xFF332211, which is stored as the bytes 11 22 33 FF. The alpha byte is forced to 255
        // whatever P's top byte holds.
        FRgba[I] = 0xFF000000u | (P & 0x0000FF00u) | (P >> 16 & 0xFFu) | (P & 0xFFu) << 16;
    }
    return reinterpret_cast<const std::uint8_t*>(FRgba.data());
}

std::string TWebRun::FieldPng() const {
    return EncodePng(Run().World().Picture);
}

std::string TWebRun::LoadWorld(std::string_view Bytes, std::string_view FileName) {
    // A refused file returns before FTakenAt and FKeeping change.
    if (const std::optional<TWorldFileError> Fault = FSession.LoadWorld(Bytes))
        return WorldFileRefusalInGerman(FileName, *Fault);
    // The loaded world counts as taken at its own tick, so Unsaved is false. Dropping FKeeping
    // keeps a pending KeepWorld of the old world from marking this one as stored.
    FTakenAt = Ticks();
    FKeeping.reset();
    return {};
}

std::string TWebRun::ConditionsJson() const {
    static const TConditions Defaults;
    const TRun& Current = Run();
    nlohmann::json Fields = nlohmann::json::array();
    for (const TConditionInfo& Info : ConditionTable) {
        // The pointer to member picks this condition's int out of the conditions struct.
        const int Now = Current.Conditions().*Info.Field;
        nlohmann::json Field = {
            {"name", Info.Name},
            {"label", Info.Label},
            {"group", Info.Group},
            {"unit", Info.Unit},
            {"meaning", Info.MeaningGerman},
            {"min", Info.Min},
            {"max", Info.Max},
            {"default", Defaults.*Info.Field},
            {"value", Now},
            {"newWorld", Info.NewWorld},
            // A new world's condition shaped this world with the value it had at the last "Neu".
            {"shaped", Info.NewWorld ? Current.StartConditions().*Info.Field : Now},
        };
        Fields.push_back(std::move(Field));
    }
    nlohmann::json Presets = nlohmann::json::array();
    for (const TConditionPreset& Preset : ConditionPresets()) {
        nlohmann::json Values = nlohmann::json::object();
        // Only the conditions the preset names go into its values.
        for (const TConditionInfo& Info : ConditionTable)
            if (PresetNames(Preset, Info))
                Values[std::string(Info.Name)] = Preset.Conditions.*Info.Field;
        Presets.push_back({{"name", Preset.Name},
                           {"meaning", Preset.Meaning},
                           {"toolTip", PresetToolTip(Preset)},
                           {"values", Values}});
    }
    return nlohmann::json{{"fields", Fields}, {"presets", Presets}}.dump();
}

TWebRun::TStartConditions TWebRun::StartConditions() const {
    static const TConditions Defaults;
    const TRun& Current = Run();
    TStartConditions Start;
    for (const TConditionInfo& Info : ConditionTable)
        if (Current.StartConditions().*Info.Field != Defaults.*Info.Field) {
            Start.Names.emplace_back(Info.Name);
            Start.Values.push_back(Current.StartConditions().*Info.Field);
        }
    // Changed is true when a change was recorded or the conditions in force differ from the start.
    Start.Changed = !Current.Changes().empty() || Current.Conditions() != Current.StartConditions();
    return Start;
}

std::string TWebRun::ConditionsSummary() const {
    return wimmelfeld::ConditionsSummary(Run());
}

std::string TWebRun::DescentJson(int Slot) const {
    const TRun& Current = Run();
    const TLineage* Lineage = Current.Lineage();
    // An empty slot or a missing lineage returns before IdAt is asked.
    if (Lineage == nullptr || !Current.World().Beasts.Occupied(Slot))
        return "{}";
    const std::optional<TDescent> Line = DescentOf(*Lineage, Lineage->IdAt(Slot));
    // DescentOf can find no line for the id; the page then gets "{}" too.
    if (!Line)
        return "{}";
    nlohmann::json Steps = nlohmann::json::array();
    for (const TDescentStep& Step : Line->Steps)
        Steps.push_back({{"id", Step.Id},
                         {"origin", Step.Origin},
                         {"generation", Step.Generation},
                         {"chances", Step.Chances},
                         {"garden", Step.Garden},
                         {"descendants", Step.Descendants}});
    return nlohmann::json{{"living", Line->Living}, {"steps", Steps}}.dump();
}

std::string TWebRun::PhylogenyCsv() const {
    const TLineage* Lineage = Run().Lineage();
    return Lineage ? wimmelfeld::PhylogenyCsv(*Lineage) : std::string();
}

std::string TWebRun::PhylogenyNewick() const {
    const TLineage* Lineage = Run().Lineage();
    // The run's current tick lets the living's branches reach now.
    return Lineage ? wimmelfeld::PhylogenyNewick(*Lineage, Run().Ticks()) : std::string();
}

} // namespace wimmelfeld
