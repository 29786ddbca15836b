#include "WebRun.h"

#include "ConditionPresets.h"
#include "ConditionsRefusal.h"
#include "ConditionsSummary.h"
#include "Descent.h"
#include "FieldPicture.h"
#include "FieldPointing.h"
#include "HistoryRows.h"
#include "PhylogenyCsv.h"
#include "PhylogenyNewick.h"
#include "PngWriter.h"
#include "StatisticsCsv.h"
#include "Turning.h"
#include "WorldFile.h"
#include "WorldFileRefusal.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cassert>
#include <charconv>
#include <cstring>

namespace wimmelfeld {

namespace {

constexpr std::size_t PixelCount = std::size_t(FieldWidth) * FieldHeight;

std::vector<std::string_view> Split(std::string_view Text, char Separator) {
    std::vector<std::string_view> Parts;
    for (;;) {
        const std::size_t At = Text.find(Separator);
        Parts.push_back(Text.substr(0, At));
        if (At == std::string_view::npos)
            return Parts;
        Text.remove_prefix(At + 1);
    }
}

// "„Text“", as the window quotes a name.
std::string Quoted(std::string_view Text) {
    return "„" + std::string(Text) + "“";
}

} // namespace

TWebRun::TWebRun() : FNative(PixelCount), FRgba(PixelCount) {}

void TWebRun::NewWorld() {
    FRun.NewWorld();
    FFieldOverlays.Clear();
}

std::uint32_t TWebRun::Step(std::uint32_t Count) {
    const TOverlayOptions Recorded{.Trails = FOverlays.Trails, .Heat = FOverlays.Heat};
    std::uint32_t Ran = 0;
    while (Ran < Count && FRun.Step()) {
        ++Ran;
        if (Recorded.Any())
            FFieldOverlays.Record(FRun, Recorded);
    }
    return Ran;
}

std::uint32_t TWebRun::StepUnrecorded(std::uint32_t Count) {
    std::uint32_t Ran = 0;
    while (Ran < Count && FRun.Step())
        ++Ran;
    return Ran;
}

void TWebRun::SetOverlays(TOverlayOptions On) {
    // Trails and heat map start when turned on, not where an earlier showing left them.
    if (On.Trails && !FOverlays.Trails)
        FFieldOverlays.ClearTrails();
    if (On.Heat && !FOverlays.Heat)
        FFieldOverlays.ClearHeat();
    FOverlays = On;
}

const std::uint8_t* TWebRun::Paint() {
    const std::uint32_t* Native = FRun.World().Picture.NativeData();
    if (FOverlays.Any()) {
        FFieldOverlays.Paint(FRun, FOverlays, FNative.data());
        Native = FNative.data();
    }
    // 0xFFRRGGBB words to the bytes R, G, B, 255: on a little-endian machine the word
    // 0xFFBBGGRR, red and blue swapped in place.
    static_assert(std::endian::native == std::endian::little);
    for (std::size_t I = 0; I < PixelCount; ++I) {
        const std::uint32_t P = Native[I];
        FRgba[I] = 0xFF000000u | (P & 0x0000FF00u) | (P >> 16 & 0xFFu) | (P & 0xFFu) << 16;
    }
    return reinterpret_cast<const std::uint8_t*>(FRgba.data());
}

bool TWebRun::CursorAt(int X, int Y) const {
    return ShowsBeast(FRun.World(), X, Y);
}

int TWebRun::BeastAt(int X, int Y) const {
    // The window shows several matches in turn, and the last stays.
    const TBeastTable& Beasts = FRun.World().Beasts;
    int Shown = 0;
    for (int Slot = 1; Beasts.Occupied(Slot); ++Slot)
        if (AnswersClick(Beasts[Slot], X, Y))
            Shown = Slot;
    return Shown;
}

TBeastInfo TWebRun::BeastInfo(int Slot) const {
    assert(FRun.World().Beasts.Occupied(Slot));
    const TBeast& Beast = FRun.World().Beasts[Slot];
    return {Beast.Generation, Beast.Age, Beast.Energy, TurnPercentages(Beast.Genes)};
}

namespace {

// The runner's CSV of Rows of Run, with a column for each condition that differs from its
// default somewhere in the run, holding the value under which the row's tick ran.
std::string CsvOf(const TRun& Run, const std::vector<TStatisticsRow>& Rows) {
    TConditionColumns Columns;
    Columns.Add(Run);
    std::string Text = Columns.Header() + '\n';
    for (const TStatisticsRow& Row : Rows)
        Text += Columns.Row(Row, Run.ConditionsAt(Row.Tick));
    return Text;
}

} // namespace

std::string TWebRun::HistoryCsv() const {
    return CsvOf(FRun, RowsUpToNow(FRun));
}

std::string TWebRun::HistoryJson() const {
    // The CSV's own fields, so that the chart shows the very numbers that a saved history holds;
    // each is a JSON number as written (digits, a point, perhaps a sign) or empty.
    const std::vector<TStatisticsRow> Rows = RowsUpToNow(FRun);
    const std::string Csv = CsvOf(FRun, Rows);
    const std::vector<std::string_view> Lines = Split(Csv, '\n');
    const std::vector<std::string_view> Names = Split(Lines.front(), ',');
    std::string Json = "{\"rows\":[";
    for (std::size_t L = 1; L < Lines.size(); ++L) {
        if (Lines[L].empty())
            continue;
        if (L > 1)
            Json += ',';
        const std::vector<std::string_view> Fields = Split(Lines[L], ',');
        assert(Fields.size() == Names.size());
        Json += '{';
        for (std::size_t F = 0; F < Fields.size(); ++F) {
            if (F > 0)
                Json += ',';
            Json += '"';
            Json += Names[F];
            Json += "\":";
            Json += Fields[F].empty() ? std::string_view("null") : Fields[F];
        }
        Json += '}';
    }
    const auto Ticks = [](const std::vector<std::uint64_t>& List) {
        std::string Text = "[";
        for (std::size_t I = 0; I < List.size(); ++I) {
            if (I > 0)
                Text += ',';
            Text += std::to_string(List[I]);
        }
        return Text + ']';
    };
    Json += "],\"changes\":" + Ticks(ConditionChangeTicks(FRun));
    Json += ",\"coalescences\":" + Ticks(MrcaJumps(Rows));
    // The last row is the run's now (RowsUpToNow): its ancestor is the one shown beside the chart.
    const std::optional<std::uint64_t> Mrca =
        Rows.empty() ? FRun.Measure().MrcaTick : Rows.back().Stats.MrcaTick;
    Json += ",\"mrcaTick\":" + (Mrca ? std::to_string(*Mrca) : std::string("null")) + '}';
    return Json;
}

std::string TWebRun::FieldPng() const {
    return EncodePng(FRun.World().Picture);
}

std::string TWebRun::SaveWorld() const {
    return EncodeWorldFile(FRun);
}

std::string TWebRun::LoadWorld(std::string_view Bytes, std::string_view FileName) {
    const TDecodedWorld Decoded = DecodeWorldFile(Bytes);
    if (!Decoded.World)
        return WorldFileRefusal(FileName, Decoded.Error);
    ApplyWorldFile(*Decoded.World, FRun);
    FFieldOverlays.Clear();
    return {};
}

std::string TWebRun::ConditionsJson() const {
    static const TConditions Defaults;
    nlohmann::json Fields = nlohmann::json::array();
    for (const TConditionInfo& Info : ConditionTable) {
        const int Now = FRun.Conditions().*Info.Field;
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
            {"shaped", Info.NewWorld ? FRun.StartConditions().*Info.Field : Now},
        };
        Fields.push_back(std::move(Field));
    }
    nlohmann::json Presets = nlohmann::json::array();
    for (const TConditionPreset& Preset : ConditionPresets()) {
        nlohmann::json Values = nlohmann::json::object();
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

std::string TWebRun::SetConditions(std::string_view Text) {
    TConditions Conditions = FRun.Conditions();
    if (!Text.empty())
        for (std::string_view Part : Split(Text, '&')) {
            const std::size_t Equals = Part.find('=');
            if (Equals == std::string_view::npos)
                return Quoted(Part) + " ist keine Angabe der Form Name=Wert.";
            const std::string_view Name = Part.substr(0, Equals), Value = Part.substr(Equals + 1);
            const TConditionInfo* Info = FindCondition(Name);
            if (Info == nullptr)
                return "Eine Bedingung " + Quoted(Name) +
                       " gibt es nicht (gemeint: " + Quoted(NearestConditionName(Name)) + "?).";
            int Number = 0;
            const auto [End, Error] =
                std::from_chars(Value.data(), Value.data() + Value.size(), Number);
            if (Error != std::errc() || End != Value.data() + Value.size())
                return Quoted(Value) + " ist für " + std::string(Info->Label) +
                       " keine ganze Zahl.";
            Conditions.*Info->Field = Number;
        }
    // CheckConditions's reason is the runner's, in English: the page words it in German.
    if (const std::optional<TConditionFault> Fault = FindConditionFault(Conditions))
        return ConditionsRefusalReason(*Fault) + '.';
    FRun.SetConditions(Conditions);
    return {};
}

bool TWebRun::ApplyPreset(int Index) {
    const std::vector<TConditionPreset>& Presets = ConditionPresets();
    if (Index < 0 || std::size_t(Index) >= Presets.size())
        return false;
    FRun.SetConditions(WithPreset(Presets[std::size_t(Index)], FRun.Conditions()));
    return true;
}

std::string TWebRun::ConditionsSummary() const {
    return wimmelfeld::ConditionsSummary(FRun);
}

std::string TWebRun::DescentJson(int Slot) const {
    const TLineage* Lineage = FRun.Lineage();
    if (Lineage == nullptr || !FRun.World().Beasts.Occupied(Slot))
        return "{}";
    const std::optional<TDescent> Line = DescentOf(*Lineage, Lineage->IdAt(Slot));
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
    const TLineage* Lineage = FRun.Lineage();
    return Lineage ? wimmelfeld::PhylogenyCsv(*Lineage) : std::string();
}

std::string TWebRun::PhylogenyNewick() const {
    const TLineage* Lineage = FRun.Lineage();
    return Lineage ? wimmelfeld::PhylogenyNewick(*Lineage, FRun.Ticks()) : std::string();
}

} // namespace wimmelfeld
