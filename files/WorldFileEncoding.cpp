#include "WorldFile.h"

#include "LineageOrder.h"
#include "PictureDigest.h"
#include "PngWriter.h"
#include "StateCompression.h"
#include "WorldFileFormat.h"

#include <utility>

namespace wimmelfeld {

namespace {

using namespace worldfile;

TJson BeastJson(const TBeast& B) {
    TJson Entry = TJson::array(
        {B.Alive, B.X, B.Y, B.OldX, B.OldY, B.Direction, B.Age, B.Generation, B.Energy});
    for (int K = 1; K <= GeneCount; ++K)
        Entry.push_back(B.Genes[K]);
    return Entry;
}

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

// A set of conditions as one object of every condition by its command-line name, so that the
// state names what it holds ("garden-radius": 49).
TJson ConditionsJson(const TConditions& Conditions) {
    TJson Object = TJson::object();
    for (const TConditionInfo& Info : ConditionTable)
        Object[std::string(Info.Name)] = Conditions.*Info.Field;
    return Object;
}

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
// for each of its nodes. Both in the order of the ids (NodesById): loading and saving again
// must give the same bytes.
TJson LineageJson(const TLineage& Lineage) {
    TJson Slots = TJson::array();
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        Slots.push_back(Lineage.IdAt(Slot));
    const auto IsOnlyHalf = [&Lineage](const TLineageNode& Node) {
        if (Node.Ancestor == 0)
            return false;
        const auto Ancestor = Lineage.Nodes().find(Node.Ancestor);
        return Ancestor != Lineage.Nodes().end() && OnlyHalf(Lineage, Ancestor->second) == &Node;
    };
    TJson Nodes = TJson::array();
    TJson Chains = TJson::array();
    for (const TLineageNode* Node : NodesById(Lineage)) {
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

} // namespace wimmelfeld
