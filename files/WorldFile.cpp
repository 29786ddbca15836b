#include "WorldFile.h"

#include "PictureDigest.h"
#include "PngReader.h"
#include "PngWriter.h"
#include "StateCompression.h"
#include "Statistics.h"
#include "ValidWorld.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <initializer_list>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wimmelfeld {

namespace {

using TJson = nlohmann::json;

// Ancillary (lowercase first letter: a viewer skips it), private (lowercase second), and not
// safe to copy (uppercase fourth): an editor that changes the pixels must drop it, since the
// state describes exactly these pixels.
constexpr std::string_view ChunkName = "wfST";
constexpr std::string_view FormatName = "wimmelfeld-world";
// Version 2 is version 1 with the run's conditions: a run at the defaults wrote version 1,
// byte for byte as before conditions, and a build that knows no conditions refuses a file with
// them instead of running on under the defaults. Version 3 adds the ids and the tree of descent
// (null for a run that keeps none), and each history row's habit shares and common ancestor; its
// conditions are there when they leave the defaults, as between versions 1 and 2; versions 1
// and 2 are read without a tree and with the rows' habits unknown.
// Version 4 is version 3 compressed: the chunk holds the state's text as a zlib stream, and the
// tree stores each chain of only halves (the trunk of a pruned tree, a node per generation) as
// a run of short steps. Every file is written as version 4; a chunk whose data begins with
// "{" holds the plain text of versions 1 to 3, read as before.
constexpr std::int64_t PlainVersion = 1;
constexpr std::int64_t ConditionsVersion = 2;
constexpr std::int64_t LineageVersion = 3;
constexpr std::int64_t PackedVersion = 4;

// The deepest the state nests: the state, its lineage, the chains, a chain, a step. Anything
// deeper is no state, and is refused while parsing.
constexpr int MaxNesting = 8;

// The beast record as one array: Alive, X, Y, OldX, OldY, Direction, Age, Generation, Energy,
// then the genes 1..6.
constexpr std::size_t BeastFields = 9 + GeneCount;
// A history row as one array: Seed, Tick, Population, InGarden, GenerationMax,
// GenerationMean, EnergyMean, then TurnMean, GardenTurnMean and FieldTurnMean for turns 1..6.
constexpr std::size_t RowFields = 7 + 3 * GeneCount;
// Version 3's row: those, then GardenHabit and FieldHabit for turns 1..6 (all 12 null where the
// habits are unknown) and MrcaTick (null for none). The angles and pooled turns are derived.
constexpr std::size_t LineageRowFields = RowFields + 2 * GeneCount + 1;
// A node of the tree as one array: Id, Ancestor (0 for a seeded beast), Origin, End (null
// while alive), Generation, the genes 1..6 at birth, X, Y, Garden (0 or 1).
constexpr std::size_t NodeFields = 5 + GeneCount + 3;
// Version 4's step of a chain, a node that is the only half that the tree holds of the node
// before it: its id less the one before's, its life (End - Origin, null while alive), X, Y,
// Garden, then its genes less the one before's. Its ancestor is the node before, its origin
// that node's end, its generation one more.
constexpr std::size_t StepFields = 5 + GeneCount;

// ---- Refusals ----

// Thrown inside the decoder only, caught by DecodeWorldFile.
struct TRefusal {
    TWorldFileError Error;
};

[[noreturn]] void Refuse(TWorldFault Fault, std::string Detail, int Slot = 0) {
    throw TRefusal{TWorldFileError{Fault, Slot, std::move(Detail)}};
}

// ---- Fields of the state ----

const TJson& Member(const TJson& Object, const char* Name) {
    const auto It = Object.find(Name);
    if (It == Object.end())
        Refuse(TWorldFault::BadState, std::string("no field \"") + Name + "\"");
    return *It;
}

// An integer of any size as JSON has it; one beyond 64 bits signed reads as INT64_MAX, which
// every range check below refuses. Not an integer (a fraction, a string): BadState.
std::int64_t IntegerOf(const TJson& Value, const std::string& What) {
    if (Value.is_number_unsigned()) {
        const std::uint64_t U = Value.get<std::uint64_t>();
        return U > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(U);
    }
    if (Value.is_number_integer())
        return Value.get<std::int64_t>();
    Refuse(TWorldFault::BadState, What + " is not an integer");
}

std::uint64_t UnsignedOf(const TJson& Value, const std::string& What) {
    if (!Value.is_number_unsigned())
        Refuse(TWorldFault::BadState, What + " is not an integer 0 or more");
    return Value.get<std::uint64_t>();
}

// An integer in Min..Max: BadState outside, for the fields whose range is their type.
std::int64_t IntegerIn(const TJson& Value, const std::string& What, std::int64_t Min,
                       std::int64_t Max) {
    const std::int64_t Number = IntegerOf(Value, What);
    if (Number < Min || Number > Max)
        Refuse(TWorldFault::BadState, What + " " + RangeText(Number, Min, Max));
    return Number;
}

double RealOf(const TJson& Value, const std::string& What) {
    if (!Value.is_number())
        Refuse(TWorldFault::BadState, What + " is not a number");
    return Value.get<double>();
}

// A real number as the state spells it, for the rules' messages.
std::string JsonText(double Value) {
    return TJson(Value).dump();
}

const TJson& ArrayOf(const TJson& Value, const std::string& What, std::size_t Size) {
    if (!Value.is_array() || Value.size() != Size)
        Refuse(TWorldFault::BadState, What + " is not an array of " + std::to_string(Size));
    return Value;
}

// Refuses a field of Object that Known does not name: the file holds nothing that this reader
// would drop.
void OnlyKnown(const TJson& Object, const std::string& What,
               std::initializer_list<std::string_view> Known) {
    for (const auto& Item : Object.items())
        if (std::find(Known.begin(), Known.end(), Item.key()) == Known.end())
            Refuse(TWorldFault::BadState, "unknown field \"" + Item.key() + "\" in " + What);
}

// ---- The beast table ----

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
        Living += Values[I][0] != 0;
    }
    if (Living > MaxBeasts)
        Refuse(TWorldFault::TooManyBeasts,
               std::to_string(Living) + " beasts, at most " + std::to_string(MaxBeasts));
    if (Table.size() != std::size_t(MaxBeasts))
        Refuse(TWorldFault::BadState,
               std::to_string(Table.size()) + " slots, the table has " + std::to_string(MaxBeasts));
    int FirstEmpty = 0;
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
        if (!(B.Alive ? CheckLivingBeast(B, Ticks, Limits, Why) : CheckEmptySlot(B, Limits, Why)))
            Refuse(TWorldFault::BadBeast, Why, Slot);
    }
}

TJson BeastJson(const TBeast& B) {
    TJson Entry = TJson::array(
        {B.Alive, B.X, B.Y, B.OldX, B.OldY, B.Direction, B.Age, B.Generation, B.Energy});
    for (int K = 1; K <= GeneCount; ++K)
        Entry.push_back(B.Genes[K]);
    return Entry;
}

// ---- The history ----

// A row as version 3 writes it.
TJson RowJson(const TStatisticsRow& Row) {
    const TStatistics& S = Row.Stats;
    TJson Entry = TJson::array({Row.Seed, Row.Tick, S.Population, S.InGarden, S.GenerationMax,
                                S.GenerationMean, S.EnergyMean});
    for (const TTurnMeans* Means : {&S.TurnMean, &S.GardenTurnMean, &S.FieldTurnMean})
        for (double Mean : *Means)
            Entry.push_back(Mean);
    for (const THabitShares* Shares : {&S.GardenHabit, &S.FieldHabit})
        for (double Share : *Shares)
            Entry.push_back(S.HabitsKnown ? TJson(Share) : TJson(nullptr));
    Entry.push_back(S.MrcaTick ? TJson(*S.MrcaTick) : TJson(nullptr));
    return Entry;
}

// Version 3's fields of a row after RowFields: the habit shares, all numbers or all null, and
// the common ancestor's tick or null.
void ReadLineageFields(const TJson& Entry, const std::string& What, TStatistics& S) {
    std::size_t F = RowFields;
    const bool Unknown = Entry[F].is_null();
    S.HabitsKnown = !Unknown;
    for (THabitShares* Shares : {&S.GardenHabit, &S.FieldHabit})
        for (double& Share : *Shares) {
            const TJson& Value = Entry[F++];
            if (Unknown != Value.is_null())
                Refuse(TWorldFault::BadState, What + ": habit shares both known and unknown");
            Share = Unknown ? 0 : RealOf(Value, What + " habit share");
        }
    const TJson& Mrca = Entry[F];
    if (!Mrca.is_null())
        S.MrcaTick = UnsignedOf(Mrca, What + " common ancestor's tick");
}

void ReadHistory(const TJson& Object, std::uint64_t Ticks, const TBeastLimits& Limits,
                 std::int64_t Version, THistory& History) {
    const std::size_t Fields = Version >= LineageVersion ? LineageRowFields : RowFields;
    if (!Object.is_object())
        Refuse(TWorldFault::BadState, "\"history\" is not an object");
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
        Row.Seed = std::uint32_t(IntegerIn(Entry[0], What + " seed", 0, UINT32_MAX));
        Row.Tick = UnsignedOf(Entry[1], What + " tick");
        S.Population = int(IntegerIn(Entry[2], What + " population", INT32_MIN, INT32_MAX));
        S.InGarden = int(IntegerIn(Entry[3], What + " in the garden", INT32_MIN, INT32_MAX));
        S.GenerationMax =
            int(IntegerIn(Entry[4], What + " largest generation", INT32_MIN, INT32_MAX));
        S.GenerationMean = RealOf(Entry[5], What + " mean generation");
        S.EnergyMean = RealOf(Entry[6], What + " mean energy");
        std::size_t F = 7;
        for (TTurnMeans* Means : {&S.TurnMean, &S.GardenTurnMean, &S.FieldTurnMean})
            for (double& Mean : *Means)
                Mean = RealOf(Entry[F++], What + " turn chance");
        // Rows of the versions before habits were measured: shares unknown, no ancestor.
        S.HabitsKnown = false;
        if (Version >= LineageVersion)
            ReadLineageFields(Entry, What, S);
        std::string Why;
        if (!CheckHistoryRow(Row, Ticks, Limits, JsonText, Why) ||
            (S.HabitsKnown && !CheckHabitsAndAncestor(Row, JsonText, Why)))
            Refuse(TWorldFault::BadHistory, What + ": " + Why);
    }
    std::string Why;
    if (!History.Restore(Stride, Rows, Why) || !CheckHistoryFit(History, Ticks, Why))
        Refuse(TWorldFault::BadHistory, Why);
}

// ---- The conditions ----

// A set of conditions as one object of every condition by its command-line name, so that the
// state names what it holds ("garden-radius": 49).
TJson ConditionsJson(const TConditions& Conditions) {
    TJson Object = TJson::object();
    for (const TConditionInfo& Info : ConditionTable)
        Object[std::string(Info.Name)] = Conditions.*Info.Field;
    return Object;
}

// Every condition, once, as an integer in its range; Name says which set ("start", "change 2
// at tick 500") for the message. Whether the garden fits the field is CheckConditionRecord's.
TConditions ReadConditionSet(const TJson& Object, const std::string& Name) {
    if (!Object.is_object())
        Refuse(TWorldFault::BadState, Name + ": the conditions are not an object");
    TConditions Conditions;
    for (const TConditionInfo& Info : ConditionTable) {
        const std::string Key(Info.Name);
        const auto It = Object.find(Key);
        if (It == Object.end())
            Refuse(TWorldFault::BadState, Name + ": no condition \"" + Key + "\"");
        const std::int64_t Value = IntegerOf(*It, Name + ": " + Key);
        if (Value < Info.Min || Value > Info.Max)
            Refuse(TWorldFault::BadConditions,
                   Name + ": " + Key + " " + RangeText(Value, Info.Min, Info.Max));
        Conditions.*Info.Field = int(Value);
    }
    if (Object.size() != ConditionTable.size())
        for (const auto& [Key, Value] : Object.items())
            if (!FindCondition(Key))
                Refuse(TWorldFault::BadState, Name + ": unknown condition \"" + Key + "\"");
    return Conditions;
}

// The start conditions and the changes since, when the state has them: a run that kept every
// condition at its default saves none, and its file reads as one saved before there were
// conditions.
void ReadConditions(const TJson& State, std::int64_t Version, TWorldRun& Run) {
    const auto Found = State.find("conditions");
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
        Run.Changes.push_back({Tick, ReadConditionSet(Member(Entry, "conditions"),
                                                      What + " at tick " + std::to_string(Tick))});
    }
    if (std::string Why; !CheckConditionRecord(Run.StartConditions, Run.Changes, Run.Ticks, Why))
        Refuse(TWorldFault::BadConditions, Why);
}

// ---- The lineage ----

TJson NodeJson(const TLineageNode& Node) {
    TJson Entry = TJson::array({Node.Id, Node.Ancestor, Node.Origin,
                                Node.End ? TJson(*Node.End) : TJson(nullptr), Node.Generation});
    for (int K = 1; K <= GeneCount; ++K)
        Entry.push_back(Node.Genes[K]);
    Entry.push_back(Node.X);
    Entry.push_back(Node.Y);
    Entry.push_back(Node.Garden ? 1 : 0);
    return Entry;
}

// Node as a step after Before, its ancestor (StepFields).
TJson StepJson(const TLineageNode& Before, const TLineageNode& Node) {
    TJson Step = TJson::array({Node.Id - Before.Id,
                               Node.End ? TJson(*Node.End - Node.Origin) : TJson(nullptr), Node.X,
                               Node.Y, Node.Garden ? 1 : 0});
    for (int K = 1; K <= GeneCount; ++K)
        Step.push_back(std::int64_t(Node.Genes[K]) - Before.Genes[K]);
    return Step;
}

// The one half of Node that the tree holds, or 0 for none or both.
const TLineageNode* OnlyHalf(const TLineage& Lineage, const TLineageNode& Node) {
    const TLineageNode* Only = nullptr;
    for (const std::uint64_t Half : Node.Children) {
        const auto It = Half == 0 ? Lineage.Nodes().end() : Lineage.Nodes().find(Half);
        if (It == Lineage.Nodes().end())
            continue;
        if (Only)
            return nullptr;
        Only = &It->second;
    }
    return Only;
}

// Version 4's lineage: the nodes that are not an only half in "nodes", as version 3 writes
// each; every chain of only halves in "chains", as the id of the node it follows and a step
// for each of its nodes. Both in the order of the ids: the map's order depends on the library
// and on its history, and loading and saving again must give the same bytes.
TJson LineageJson(const TLineage& Lineage) {
    TJson Slots = TJson::array();
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        Slots.push_back(Lineage.IdAt(Slot));
    std::vector<const TLineageNode*> Sorted;
    Sorted.reserve(Lineage.Nodes().size());
    for (const auto& Entry : Lineage.Nodes())
        Sorted.push_back(&Entry.second);
    std::sort(Sorted.begin(), Sorted.end(),
              [](const TLineageNode* A, const TLineageNode* B) { return A->Id < B->Id; });
    const auto IsOnlyHalf = [&Lineage](const TLineageNode& Node) {
        if (Node.Ancestor == 0)
            return false;
        const auto Ancestor = Lineage.Nodes().find(Node.Ancestor);
        return Ancestor != Lineage.Nodes().end() && OnlyHalf(Lineage, Ancestor->second) == &Node;
    };
    TJson Nodes = TJson::array();
    TJson Chains = TJson::array();
    for (const TLineageNode* Node : Sorted) {
        if (IsOnlyHalf(*Node))
            continue; // a step of the chain that follows its ancestor
        Nodes.push_back(NodeJson(*Node));
        const TLineageNode* Next = OnlyHalf(Lineage, *Node);
        if (!Next)
            continue;
        TJson Chain = TJson::array({Node->Id});
        for (const TLineageNode* Before = Node; Next;
             Before = Next, Next = OnlyHalf(Lineage, *Next))
            Chain.push_back(StepJson(*Before, *Next));
        Chains.push_back(std::move(Chain));
    }
    return TJson::object({{"keepAll", Lineage.KeepsAll()},
                          {"lastId", Lineage.LastId()},
                          {"slots", std::move(Slots)},
                          {"nodes", std::move(Nodes)},
                          {"chains", std::move(Chains)}});
}

TLineageNode ReadNode(const TJson& Value, const std::string& What) {
    const TJson& Entry = ArrayOf(Value, What, NodeFields);
    TLineageNode Node;
    Node.Id = UnsignedOf(Entry[0], What + " id");
    Node.Ancestor = UnsignedOf(Entry[1], What + " ancestor");
    Node.Origin = UnsignedOf(Entry[2], What + " origin");
    if (!Entry[3].is_null())
        Node.End = UnsignedOf(Entry[3], What + " end");
    Node.Generation = std::int32_t(IntegerIn(Entry[4], What + " generation", 1, INT32_MAX));
    for (int K = 1; K <= GeneCount; ++K)
        Node.Genes[K] = std::int32_t(IntegerIn(
            Entry[std::size_t(4 + K)], What + " gene " + std::to_string(K), INT32_MIN, INT32_MAX));
    Node.X = std::int32_t(IntegerIn(Entry[5 + GeneCount], What + " X", INT32_MIN, INT32_MAX));
    Node.Y = std::int32_t(IntegerIn(Entry[6 + GeneCount], What + " Y", INT32_MIN, INT32_MAX));
    Node.Garden = IntegerIn(Entry[7 + GeneCount], What + " garden", 0, 1) == 1;
    return Node;
}

// The node a step makes after Before, its ancestor; what is derived cannot overflow.
TLineageNode ReadStep(const TJson& Value, const std::string& What, const TLineageNode& Before) {
    const TJson& Step = ArrayOf(Value, What, StepFields);
    if (!Before.End)
        Refuse(TWorldFault::BadLineage,
               What + ": follows node " + std::to_string(Before.Id) + ", which lives");
    if (Before.Generation == INT32_MAX)
        Refuse(TWorldFault::BadLineage,
               What + ": a generation beyond " + std::to_string(INT32_MAX));
    TLineageNode Node;
    const std::uint64_t IdStep = UnsignedOf(Step[0], What + " id step");
    if (IdStep == 0 || IdStep > UINT64_MAX - Before.Id)
        Refuse(TWorldFault::BadLineage, What + ": id step " + std::to_string(IdStep) +
                                            " after node " + std::to_string(Before.Id));
    Node.Id = Before.Id + IdStep;
    Node.Ancestor = Before.Id;
    Node.Origin = *Before.End;
    if (!Step[1].is_null()) {
        const std::uint64_t Life = UnsignedOf(Step[1], What + " life");
        if (Life > UINT64_MAX - Node.Origin)
            Refuse(TWorldFault::BadLineage, What + ": a life of " + std::to_string(Life) +
                                                " ticks from tick " + std::to_string(Node.Origin));
        Node.End = Node.Origin + Life;
    }
    Node.X = std::int32_t(IntegerIn(Step[2], What + " X", INT32_MIN, INT32_MAX));
    Node.Y = std::int32_t(IntegerIn(Step[3], What + " Y", INT32_MIN, INT32_MAX));
    Node.Garden = IntegerIn(Step[4], What + " garden", 0, 1) == 1;
    Node.Generation = Before.Generation + 1;
    for (int K = 1; K <= GeneCount; ++K) {
        const std::string Name = What + " gene " + std::to_string(K);
        const std::int64_t Change = IntegerIn(Step[std::size_t(4 + K)], Name + " change",
                                              -std::int64_t(UINT32_MAX), UINT32_MAX);
        Node.Genes[K] =
            std::int32_t(IntegerIn(Before.Genes[K] + Change, Name, INT32_MIN, INT32_MAX));
    }
    return Node;
}

// The tree of a version 3 or 4 state, for the table Beasts at tick Ticks; none where it is
// null and in the versions before.
void ReadLineage(const TJson& State, std::int64_t Version, const TBeastTable& Beasts,
                 std::uint64_t Ticks, TWorldRun& Run) {
    const auto Found = State.find("lineage");
    if (Version < LineageVersion) {
        if (Found != State.end())
            Refuse(TWorldFault::BadState,
                   "a version " + std::to_string(Version) + " state with \"lineage\"");
        return;
    }
    if (Found == State.end())
        Refuse(TWorldFault::BadState,
               "no field \"lineage\" in a version " + std::to_string(Version) + " state");
    const TJson& Object = *Found;
    if (Object.is_null())
        return; // a run that kept none
    const bool Chained = Version >= PackedVersion;
    if (!Object.is_object() || Object.size() != (Chained ? 5u : 4u))
        Refuse(TWorldFault::BadState, Chained ? "\"lineage\" is not an object of \"keepAll\", "
                                                "\"lastId\", \"slots\", \"nodes\" and \"chains\""
                                              : "\"lineage\" is not an object of \"keepAll\", "
                                                "\"lastId\", \"slots\" and \"nodes\"");
    TSavedLineage Saved;
    const TJson& KeepAll = Member(Object, "keepAll");
    if (!KeepAll.is_boolean())
        Refuse(TWorldFault::BadState, "the lineage's \"keepAll\" is not true or false");
    Saved.KeepAll = KeepAll.get<bool>();
    Saved.LastId = UnsignedOf(Member(Object, "lastId"), "the lineage's last id");
    const TJson& Slots = ArrayOf(Member(Object, "slots"), "the lineage's slots", MaxBeasts);
    for (std::size_t I = 0; I < Saved.SlotIds.size(); ++I)
        Saved.SlotIds[I] = UnsignedOf(Slots[I], "the id of slot " + std::to_string(I + 1));
    const TJson& Nodes = Member(Object, "nodes");
    if (!Nodes.is_array())
        Refuse(TWorldFault::BadState, "the lineage's nodes are not an array");
    Saved.Nodes.reserve(Nodes.size());
    for (std::size_t I = 0; I < Nodes.size(); ++I)
        Saved.Nodes.push_back(ReadNode(Nodes[I], "lineage node " + std::to_string(I + 1)));
    if (Chained) {
        const TJson& Chains = Member(Object, "chains");
        if (!Chains.is_array())
            Refuse(TWorldFault::BadState, "the lineage's chains are not an array");
        // Each chain follows a node of "nodes"; a node twice is Restore's to refuse.
        std::unordered_map<std::uint64_t, std::size_t> Listed;
        for (std::size_t I = 0; I < Saved.Nodes.size(); ++I)
            Listed.emplace(Saved.Nodes[I].Id, I);
        for (std::size_t I = 0; I < Chains.size(); ++I) {
            const std::string What = "lineage chain " + std::to_string(I + 1);
            const TJson& Chain = Chains[I];
            if (!Chain.is_array() || Chain.size() < 2)
                Refuse(TWorldFault::BadState, What + " is not an array of an id and steps");
            const std::uint64_t First = UnsignedOf(Chain[0], What + " first id");
            const auto Anchor = Listed.find(First);
            if (Anchor == Listed.end())
                Refuse(TWorldFault::BadLineage,
                       What + ": follows node " + std::to_string(First) + ", not among the nodes");
            TLineageNode Before = Saved.Nodes[Anchor->second];
            for (std::size_t J = 1; J < Chain.size(); ++J) {
                Before = ReadStep(Chain[J], What + " step " + std::to_string(J), Before);
                Saved.Nodes.push_back(Before);
            }
        }
    }
    Run.Lineage.emplace();
    if (std::string Why; !Run.Lineage->Restore(Saved, Beasts, Ticks, Why))
        Refuse(TWorldFault::BadLineage, Why);
}

// ---- The whole state ----

// The state's text as JSON, held to one rule for the whole file: only what a writer of it
// writes. JSON text alone (RFC 8259): no byte-order mark and no NUL, which nlohmann's parser
// would skip or stop at, and no object with one field twice (the parser keeps the last).
// Nested at most MaxNesting deep, refused as soon as the text goes deeper.
TJson ParseState(const std::string& Text) {
    if (Text.starts_with("\xEF\xBB\xBF"))
        Refuse(TWorldFault::BadState, "the state begins with a byte-order mark");
    if (const std::size_t Nul = Text.find('\0'); Nul != std::string::npos)
        Refuse(TWorldFault::BadState, "a NUL byte in the state at byte " + std::to_string(Nul));
    std::vector<std::vector<std::string>> Open; // the fields of each object being read
    const TJson::parser_callback_t Check = [&Open](int Depth, TJson::parse_event_t Event,
                                                   TJson& Parsed) {
        using TEvent = TJson::parse_event_t;
        switch (Event) {
        case TEvent::object_start:
        case TEvent::array_start:
            // Depth counts the containers around this one.
            if (Depth >= MaxNesting)
                Refuse(TWorldFault::BadState,
                       "the state nests deeper than " + std::to_string(MaxNesting));
            if (Event == TEvent::object_start)
                Open.emplace_back();
            break;
        case TEvent::key: {
            std::vector<std::string>& Fields = Open.back();
            const std::string& Name = Parsed.get_ref<const std::string&>();
            if (std::find(Fields.begin(), Fields.end(), Name) != Fields.end())
                Refuse(TWorldFault::BadState, "the field \"" + Name + "\" twice in one object");
            Fields.push_back(Name);
            break;
        }
        case TEvent::object_end:
            Open.pop_back();
            break;
        default:
            break;
        }
        return true;
    };
    // Without exceptions: malformed text gives a discarded value. nlohmann's parser keeps its
    // nesting on the heap, so a deep file cannot exhaust the stack.
    TJson State = TJson::parse(Text, Check, false);
    if (State.is_discarded())
        Refuse(TWorldFault::BadState, "the state is not valid JSON");
    return State;
}

// Packed: the chunk held a zlib stream (version 4 on), not plain text (versions 1 to 3).
void ReadState(const std::string& Text, bool Packed, TLoadedWorld& Loaded) {
    const TJson State = ParseState(Text);
    if (!State.is_object())
        Refuse(TWorldFault::BadState, "the state is not a JSON object");
    const TJson& Format = Member(State, "format");
    if (!Format.is_string() || Format.get<std::string>() != FormatName)
        Refuse(TWorldFault::BadState, "the format is not \"" + std::string(FormatName) + "\"");
    const std::int64_t Version = IntegerOf(Member(State, "version"), "the version");
    if (Version < PlainVersion || Version > PackedVersion)
        Refuse(TWorldFault::UnknownVersion,
               "version " + std::to_string(Version) + ", this program reads versions " +
                   std::to_string(PlainVersion) + " to " + std::to_string(PackedVersion));
    if (Packed != (Version >= PackedVersion))
        Refuse(TWorldFault::BadState, "a version " + std::to_string(Version) + " state " +
                                          (Packed ? "compressed" : "as plain text"));
    // Which version may have "conditions" and "lineage" is theirs to say, below.
    OnlyKnown(State, "the state",
              {"format", "version", "seed", "ticks", "pictureDigest", "penColor", "brushColor",
               "lastTurn", "random", "beasts", "history", "conditions", "lineage"});

    const TJson& Saved = Member(State, "pictureDigest");
    if (!Saved.is_string())
        Refuse(TWorldFault::BadState, "the picture digest is not a string");
    const std::string Digest = PictureDigest(Loaded.Picture);
    if (Saved.get<std::string>() != Digest)
        Refuse(TWorldFault::Altered, "the pixels' digest is " + Digest + ", saved " +
                                         Saved.get<std::string>().substr(0, 16));

    Loaded.Run.Seed = std::uint32_t(IntegerIn(Member(State, "seed"), "the seed", 0, UINT32_MAX));
    Loaded.Run.Ticks = UnsignedOf(Member(State, "ticks"), "the tick count");
    if (std::string Why; !CheckTicks(Loaded.Run.Ticks, Why))
        Refuse(TWorldFault::BadTicks, Why);
    Loaded.Picture.PenColor =
        TColor(IntegerIn(Member(State, "penColor"), "the pen colour", 0, 0xFFFFFF));
    Loaded.Picture.BrushColor =
        TColor(IntegerIn(Member(State, "brushColor"), "the brush colour", 0, 0xFFFFFF));
    Loaded.LastTurn = std::uint8_t(IntegerIn(Member(State, "lastTurn"), "the last turn", 1, 6));

    ReadConditions(State, Version, Loaded.Run);
    // What the beasts and the history may hold follows from the conditions they were made under.
    const TBeastLimits Limits =
        BeastLimits(Loaded.Run.StartConditions, Loaded.Run.Changes, Loaded.Run.Ticks);

    ReadBeasts(Member(State, "beasts"), Loaded.Run.Ticks, Limits, Loaded.Beasts);

    const TJson& Random = Member(State, "random");
    if (!Random.is_string())
        Refuse(TWorldFault::BadState, "the random state is not a string");
    if (!TMtRandom::ValidState(Random.get<std::string>()))
        Refuse(TWorldFault::BadRandomState,
               "not 624 words below 2^32 and an index 0 to 624, or all zero");
    Loaded.RandomState = Random.get<std::string>();

    ReadHistory(Member(State, "history"), Loaded.Run.Ticks, Limits, Version, Loaded.Run.History);

    ReadLineage(State, Version, Loaded.Beasts, Loaded.Run.Ticks, Loaded.Run);
}

// The fault of a world file for the fault of its PNG.
TWorldFault FaultOf(TPngReadError::TKind Kind) {
    switch (Kind) {
    case TPngReadError::TKind::NotPng:
        return TWorldFault::NotPng;
    case TPngReadError::TKind::Damaged:
        return TWorldFault::Damaged;
    case TPngReadError::TKind::WrongPicture:
        return TWorldFault::WrongPicture;
    }
    return TWorldFault::Damaged;
}

TDecodedWorld Decode(std::string_view Bytes) {
    auto Loaded = std::make_unique<TLoadedWorld>();
    std::vector<std::string> States;
    if (const auto Error = DecodePng(Bytes, ChunkName, MaxStateChunkBytes, Loaded->Picture, States))
        Refuse(FaultOf(Error->Kind), Error->Detail);
    if (States.empty())
        Refuse(TWorldFault::NoState, "no world state in the PNG");
    if (States.size() > 1)
        Refuse(TWorldFault::BadState, std::to_string(States.size()) + " world states");
    // Versions 1 to 3 wrote the text itself, which begins with its object; version 4 a zlib
    // stream, whose first byte is never "{" (its method is 8, deflate).
    const std::string& Data = States.front();
    if (Data.starts_with('{')) {
        ReadState(Data, false, *Loaded);
    } else {
        std::string Why;
        const std::optional<std::string> Text = InflateText(Data, MaxStateTextBytes, Why);
        if (!Text)
            Refuse(TWorldFault::BadState, Why);
        ReadState(*Text, true, *Loaded);
    }
    return TDecodedWorld{std::move(Loaded), {}};
}

} // namespace

std::string EncodeWorldFile(const TRun& Run) {
    const TWorld& World = Run.World();
    const bool AtDefaults = Run.StartConditions() == TConditions{} && Run.Changes().empty();
    // A lineage begun after its world was seeded (KeepLineage on a peopled world), or one beside
    // beasts put into the table by hand, holds no id of some beast: saved as none, as it cannot
    // be restored.
    const TLineage* Lineage = Run.Lineage();
    for (int Slot = 1; Lineage && World.Beasts.Occupied(Slot); ++Slot)
        if (Lineage->IdAt(Slot) == 0)
            Lineage = nullptr;
    TJson Beasts = TJson::array();
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        Beasts.push_back(BeastJson(World.Beasts[Slot]));
    TJson Rows = TJson::array();
    for (const TStatisticsRow& Row : Run.History().Rows())
        Rows.push_back(RowJson(Row));
    TJson State = {
        {"format", FormatName},
        {"version", PackedVersion},
        {"seed", Run.Seed()},
        {"ticks", Run.Ticks()},
        {"pictureDigest", PictureDigest(World.Picture)},
        {"penColor", World.Picture.PenColor},
        {"brushColor", World.Picture.BrushColor},
        {"lastTurn", World.LastTurn},
        {"random", World.RandomState()},
        {"beasts", std::move(Beasts)},
        {"history", {{"stride", Run.History().Stride()}, {"rows", std::move(Rows)}}},
    };
    // Only when needed: a run at the defaults keeps the bytes of a file from before conditions.
    if (!AtDefaults) {
        TJson Changes = TJson::array();
        for (const TConditionChange& Change : Run.Changes())
            Changes.push_back(TJson::object(
                {{"tick", Change.Tick}, {"conditions", ConditionsJson(Change.Conditions)}}));
        State["conditions"] = TJson::object(
            {{"start", ConditionsJson(Run.StartConditions())}, {"changes", std::move(Changes)}});
    }
    State["lineage"] = Lineage ? LineageJson(*Lineage) : TJson(nullptr);
    // dump writes each double in the shortest form that reads back to the same bits.
    const std::string Text = State.dump();
    // The reader's limits, so that what is written loads.
    const auto TooLarge = [](const char* What, std::size_t Size, std::size_t Max) {
        return TWorldTooLarge("the world is too large to save: " + std::string(What) + " " +
                                  std::to_string(Size) + " bytes, a world file holds at most " +
                                  std::to_string(Max),
                              Size, Max);
    };
    if (Text.size() > MaxStateTextBytes)
        throw TooLarge("its state's text takes", Text.size(), MaxStateTextBytes);
    const std::string Packed = DeflateText(Text);
    if (Packed.size() > MaxStateChunkBytes)
        throw TooLarge("its state takes", Packed.size(), MaxStateChunkBytes);
    std::string File = EncodePng(World.Picture, TPngChunk{ChunkName, Packed});
    if (File.size() > MaxWorldFileSize)
        throw TooLarge("its file takes", File.size(), MaxWorldFileSize);
    return File;
}

TDecodedWorld DecodeWorldFile(std::string_view Bytes) {
    try {
        return Decode(Bytes);
    } catch (const TRefusal& Refusal) {
        return TDecodedWorld{nullptr, Refusal.Error};
    } catch (const std::bad_alloc&) {
        return TDecodedWorld{nullptr, {TWorldFault::BadState, 0, "out of memory"}};
    } catch (const std::exception& Error) {
        // nlohmann's type errors and the like: the checks above should leave none.
        return TDecodedWorld{nullptr, {TWorldFault::BadState, 0, Error.what()}};
    }
}

void ApplyWorldFile(const TLoadedWorld& Loaded, TRun& Run) {
    TWorld& World = Run.World();
    // The turn tables beside the slots need nothing: TWorld remakes a slot's table whenever
    // its genes differ from those the table was made for, and a table is a function of the
    // genes alone, so one made for other beasts with the same genes is the same table.
    World.Picture = Loaded.Picture;
    World.Beasts = Loaded.Beasts;
    World.LastTurn = Loaded.LastTurn;
    if (!World.SetRandomState(Loaded.RandomState))
        throw std::invalid_argument("ApplyWorldFile: the random state was not checked");
    Run.TakeOver(Loaded.Run.Seed, Loaded.Run.Ticks, Loaded.Run.History, Loaded.Run.StartConditions,
                 Loaded.Run.Changes, Loaded.Run.Lineage ? &*Loaded.Run.Lineage : nullptr);
}

std::string TWorldFileError::Message() const {
    const char* Kind = "";
    switch (Fault) {
    case TWorldFault::NotPng:
        Kind = "not a PNG file";
        break;
    case TWorldFault::Damaged:
        Kind = "the PNG file is damaged";
        break;
    case TWorldFault::WrongPicture:
        Kind = "the picture is not a world's field";
        break;
    case TWorldFault::NoState:
        Kind = "the PNG holds no saved world";
        break;
    case TWorldFault::UnknownVersion:
        Kind = "a world file of another version";
        break;
    case TWorldFault::BadState:
        Kind = "the saved world is malformed";
        break;
    case TWorldFault::Altered:
        Kind = "the picture was changed after the world was saved";
        break;
    case TWorldFault::NotPacked:
        Kind = "the beast table has gaps";
        break;
    case TWorldFault::TooManyBeasts:
        Kind = "too many beasts";
        break;
    case TWorldFault::BadBeast:
        Kind = "a beast outside the rules";
        break;
    case TWorldFault::BadRandomState:
        Kind = "the random state is unusable";
        break;
    case TWorldFault::BadHistory:
        Kind = "the history does not fit the run";
        break;
    case TWorldFault::BadTicks:
        Kind = "the tick count leaves no room to run on";
        break;
    case TWorldFault::BadConditions:
        Kind = "the saved conditions are outside the rules";
        break;
    case TWorldFault::BadLineage:
        Kind = "the saved tree of descent does not fit the world";
        break;
    }
    std::string Text = Fault == TWorldFault::BadBeast ? "beast " + std::to_string(Slot) : Kind;
    if (!Detail.empty())
        Text += ": " + Detail;
    else if (Fault == TWorldFault::BadBeast)
        Text += std::string(": ") + Kind;
    // One line whatever libpng or the file put into the detail.
    for (char& C : Text)
        if (C == '\n' || C == '\r')
            C = ' ';
    return Text;
}

std::optional<TReadError> ReadWorldFile(const std::string& Path, std::string& Bytes) {
    return ReadWholeFile(Path, MaxWorldFileSize, Bytes);
}

} // namespace wimmelfeld
