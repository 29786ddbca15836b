/*
 * Reads the state's beast table, history and conditions into the run's structures, refusing at the
 * first fault through Refuse. Each reader works in two stages: first the kind and type range of
 * every field, with the helpers of WorldStateFields, then the rules of ValidWorld
 * (CheckLivingBeast, CheckHistoryRow, CheckConditionRecord and others), whose reason becomes the
 * detail. The version sets the history row's width and decides whether conditions must, may or
 * must not be present.
 */
#include "WorldStateReaders.h"

#include "ValidWorld.h"
#include "WorldStateFields.h"

#include <array>
#include <climits>
#include <vector>

namespace wimmelfeld::worldfile {

namespace {

// Version 3's fields of a row after RowFields: the habit shares, all numbers or all null, and
// the common ancestor's tick or null.
void ReadLineageFields(const TJson& Entry, const std::string& What, TStatistics& S) {
    std::size_t F = RowFields;
    // The first habit share decides for all twelve, which must be null or numbers alike. With
    // RowFields at 25 the shares sit at 25..36 and the ancestor's tick at 37, the last of
    // LineageRowFields' 38.
    const bool Unknown = Entry[F].is_null();
    S.HabitsKnown = !Unknown;
    for (THabitShares* Shares : {&S.GardenHabit, &S.FieldHabit})
        for (double& Share : *Shares) {
            const TJson& Value = Entry[F++];
            if (Unknown != Value.is_null())
                Refuse(TWorldFault::BadState, What + ": habit shares both known and unknown");
            // Unknown shares are stored as 0.
            Share = Unknown ? 0 : RealOf(Value, What + " habit share");
        }
    const TJson& Mrca = Entry[F];
    // A null tick leaves MrcaTick as S had it.
    if (!Mrca.is_null())
        S.MrcaTick = UnsignedOf(Mrca, What + " common ancestor's tick");
}

// Every condition, once, as an integer in its range; Name says which set ("start", "change 2
// at tick 500") for the message. Whether the garden fits the field is CheckConditionRecord's.
TConditions ReadConditionSet(const TJson& Object, const std::string& Name) {
    if (!Object.is_object())
        Refuse(TWorldFault::BadState, Name + ": the conditions are not an object");
    TConditions Conditions;
    // Every condition of ConditionTable must be present; a wrong kind is BadState, and a value
    // outside its bounds is BadConditions.
    for (const TConditionInfo& Info : ConditionTable) {
        const std::string Key(Info.Name);
        const auto It = Object.find(Key);
        if (It == Object.end())
            Refuse(TWorldFault::BadState, Name + ": no condition \"" + Key + "\"");
        const std::int64_t Value = IntegerOf(*It, Name + ": " + Key);
        if (Value < Info.Min || Value > Info.Max)
            Refuse(TWorldFault::BadConditions,
                   Name + ": " + Key + " " + RangeText(Value, Info.Min, Info.Max));
        // Stored through the member pointer that the table entry names.
        Conditions.*Info.Field = int(Value);
    }
    // Every table key was found, so a differing size can only mean extra keys, and equal sizes
    // skip the search; with N conditions and N + 1 keys, one key is reported as unknown.
    if (Object.size() != ConditionTable.size())
        for (const auto& [Key, Value] : Object.items())
            if (!FindCondition(Key))
                Refuse(TWorldFault::BadState, Name + ": unknown condition \"" + Key + "\"");
    return Conditions;
}

} // namespace

void ReadBeasts(const TJson& Table, std::uint64_t Ticks, const TBeastLimits& Limits,
                TBeastTable& Beasts) {
    if (!Table.is_array())
        Refuse(TWorldFault::BadState, "\"beasts\" is not an array");
    // Every entry a slot of BeastFields integers; the values are range-checked afterwards.
    std::vector<std::array<std::int64_t, BeastFields>> Values(Table.size());
    int Living = 0;
    for (std::size_t I = 0; I < Table.size(); ++I) {
        const std::string What = "slot " + std::to_string(I + 1);
        const TJson& Entry = ArrayOf(Table[I], What, BeastFields);
        for (std::size_t F = 0; F < BeastFields; ++F)
            Values[I][F] = IntegerOf(Entry[F], What + " field " + std::to_string(F + 1));
        // Any nonzero Alive counts, so a value like 2 counts as living here and is refused for its
        // slot below.
        Living += Values[I][0] != 0;
    }
    // Checked before the table's length, so a table that is too long and too full reports the
    // count of beasts, not of slots.
    if (Living > MaxBeasts)
        Refuse(TWorldFault::TooManyBeasts,
               std::to_string(Living) + " beasts, at most " + std::to_string(MaxBeasts));
    if (Table.size() != std::size_t(MaxBeasts))
        Refuse(TWorldFault::BadState,
               std::to_string(Table.size()) + " slots, the table has " + std::to_string(MaxBeasts));
    int FirstEmpty = 0;
    // The table must be packed: once a slot is empty, no later slot may live. With slots 1 and 2
    // living, 3 empty and 4 living, slot 4 is refused after slot 3.
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot) {
        const std::int64_t Alive = Values[std::size_t(Slot - 1)][0];
        if (Alive != 0 && Alive != 1)
            Refuse(TWorldFault::BadBeast, "alive " + RangeText(Alive, 0, 1), Slot);
        if (Alive == 0 && FirstEmpty == 0)
            FirstEmpty = Slot;
        if (Alive == 1 && FirstEmpty != 0)
            Refuse(TWorldFault::NotPacked, "a beast in slot " + std::to_string(Slot) +
                                               " after the empty slot " +
                                               std::to_string(FirstEmpty));
    }
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot) {
        const auto& V = Values[std::size_t(Slot - 1)];
        // Every field's type first, so that the record holds exactly the numbers of the file.
        static constexpr const char* Names[BeastFields] = {
            "alive",   "X",      "Y",          "last drawn X", "last drawn Y",
            "heading", "age",    "generation", "energy",       "gene 1",
            "gene 2",  "gene 3", "gene 4",     "gene 5",       "gene 6"};
        // Field 0 is already held to 0 or 1; the others must fit int32 before they are narrowed
        // into the record.
        for (std::size_t F = 1; F < BeastFields; ++F)
            if (V[F] < INT32_MIN || V[F] > INT32_MAX)
                Refuse(TWorldFault::BadBeast,
                       std::string(Names[F]) + " " + RangeText(V[F], INT32_MIN, INT32_MAX), Slot);
        if (V[5] < 0 || V[5] > 255)
            Refuse(TWorldFault::BadBeast, "heading " + RangeText(V[5], 1, MaxHeading), Slot);
        TBeast& B = Beasts[Slot];
        B.Alive = std::uint8_t(V[0]);
        B.X = std::int32_t(V[1]);
        B.Y = std::int32_t(V[2]);
        B.OldX = std::int32_t(V[3]);
        B.OldY = std::int32_t(V[4]);
        B.Direction = std::uint8_t(V[5]);
        B.Age = std::int32_t(V[6]);
        B.Generation = std::int32_t(V[7]);
        B.Energy = std::int32_t(V[8]);
        for (int K = 1; K <= GeneCount; ++K)
            B.Genes[K] = std::int32_t(V[std::size_t(8 + K)]);
        std::string Why;
        // A living beast is checked against the tick count and the limits, an empty slot against
        // the limits alone; the failing check's reason is the detail.
        if (!(B.Alive ? CheckLivingBeast(B, Ticks, Limits, Why) : CheckEmptySlot(B, Limits, Why)))
            Refuse(TWorldFault::BadBeast, Why, Slot);
    }
}

void ReadHistory(const TJson& Object, std::uint64_t Ticks, const TBeastLimits& Limits,
                 std::int64_t Version, THistory& History) {
    // A row has 25 fields before version 3 and 38 from it on.
    const std::size_t Fields = Version >= LineageVersion ? LineageRowFields : RowFields;
    if (!Object.is_object())
        Refuse(TWorldFault::BadState, "\"history\" is not an object");
    // Only "stride" and "rows" are allowed, and Member then requires both.
    OnlyKnown(Object, "the history", {"stride", "rows"});
    const std::uint64_t Stride = UnsignedOf(Member(Object, "stride"), "history stride");
    const TJson& Table = Member(Object, "rows");
    if (!Table.is_array())
        Refuse(TWorldFault::BadState, "history rows are not an array");
    // Checked before reading them all: a longer list cannot be restored anyway.
    if (Table.size() > History.Capacity())
        Refuse(TWorldFault::BadHistory, std::to_string(Table.size()) + " rows, at most " +
                                            std::to_string(History.Capacity()));
    std::vector<TStatisticsRow> Rows(Table.size());
    for (std::size_t I = 0; I < Table.size(); ++I) {
        const std::string What = "history row " + std::to_string(I + 1);
        const TJson& Entry = ArrayOf(Table[I], What, Fields);
        TStatisticsRow& Row = Rows[I];
        TStatistics& S = Row.Stats;
        // The seed must fit 32 bits unsigned; the tick may be any unsigned 64-bit integer.
        Row.Seed = std::uint32_t(IntegerIn(Entry[0], What + " seed", 0, UINT32_MAX));
        Row.Tick = UnsignedOf(Entry[1], What + " tick");
        S.Population = int(IntegerIn(Entry[2], What + " population", INT32_MIN, INT32_MAX));
        S.InGarden = int(IntegerIn(Entry[3], What + " in the garden", INT32_MIN, INT32_MAX));
        S.GenerationMax =
            int(IntegerIn(Entry[4], What + " largest generation", INT32_MIN, INT32_MAX));
        S.GenerationMean = RealOf(Entry[5], What + " mean generation");
        S.EnergyMean = RealOf(Entry[6], What + " mean energy");
        std::size_t F = 7;
        // Three arrays of six turn means fill fields 7 to 24, in the row's order.
        for (TTurnMeans* Means : {&S.TurnMean, &S.GardenTurnMean, &S.FieldTurnMean})
            for (double& Mean : *Means)
                Mean = RealOf(Entry[F++], What + " turn chance");
        // Rows of the versions before habits were measured: shares unknown, no ancestor.
        S.HabitsKnown = false;
        if (Version >= LineageVersion)
            ReadLineageFields(Entry, What, S);
        std::string Why;
        // The habits and the common ancestor are checked only when the row knows them.
        if (!CheckHistoryRow(Row, Ticks, Limits, JsonText, Why) ||
            (S.HabitsKnown && !CheckHabitsAndAncestor(Row, JsonText, Why)))
            Refuse(TWorldFault::BadHistory, What + ": " + Why);
    }
    std::string Why;
    // Each row is checked on its own first. The history then takes them with the stride, and only
    // the restored history can be fitted against the tick count.
    if (!History.Restore(Stride, Rows, Why) || !CheckHistoryFit(History, Ticks, Why))
        Refuse(TWorldFault::BadHistory, Why);
}

void ReadConditions(const TJson& State, std::int64_t Version, TWorldRun& Run) {
    const auto Found = State.find("conditions");
    // Version 1 must not have conditions and version 2 must. From version 3 on they are absent
    // when the run kept the defaults, which leaves Run.StartConditions and Run.Changes as they
    // were.
    if (Version == PlainVersion) {
        if (Found != State.end())
            Refuse(TWorldFault::BadState, "a version 1 state with \"conditions\"");
        return;
    }
    if (Found == State.end()) {
        if (Version == ConditionsVersion)
            Refuse(TWorldFault::BadState, "no field \"conditions\" in a version 2 state");
        return; // version 3 at the defaults
    }
    const TJson& Record = *Found;
    // Two members, both found by Member, means exactly "start" and "changes".
    if (!Record.is_object() || Record.size() != 2)
        Refuse(TWorldFault::BadState, "\"conditions\" is not an object of \"start\" and "
                                      "\"changes\"");
    Run.StartConditions = ReadConditionSet(Member(Record, "start"), "start");
    const TJson& Changes = Member(Record, "changes");
    if (!Changes.is_array())
        Refuse(TWorldFault::BadState, "the changes of the conditions are not an array");
    for (std::size_t I = 0; I < Changes.size(); ++I) {
        const TJson& Entry = Changes[I];
        const std::string What = "change " + std::to_string(I + 1);
        if (!Entry.is_object() || Entry.size() != 2)
            Refuse(TWorldFault::BadState,
                   What + " is not an object of \"tick\" and \"conditions\"");
        const std::uint64_t Tick = UnsignedOf(Member(Entry, "tick"), What + "'s tick");
        // Each change is appended to Run.Changes in the file's order, its set named by its index
        // and tick for the messages.
        Run.Changes.push_back({Tick, ReadConditionSet(Member(Entry, "conditions"),
                                                      What + " at tick " + std::to_string(Tick))});
    }
    // Run.Ticks is read here, so it must already hold the state's tick count when ReadConditions
    // is called.
    if (std::string Why; !CheckConditionRecord(Run.StartConditions, Run.Changes, Run.Ticks, Why))
        Refuse(TWorldFault::BadConditions, Why);
}

} // namespace wimmelfeld::worldfile
