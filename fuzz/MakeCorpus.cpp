// Writes the fuzzing seed corpus into the folder given: small world files (a flat field
// compresses to a few kilobytes), some of a run under other conditions changed on the way, some
// with the tree of descent, and five broken ones. Run by hand when the format changes:
//   world-file-make-corpus fuzz/corpus
// The corpus keeps files of the versions before, written by the writers of then
// (version-1-young-world.png, version-2-changed-conditions.png, version-3-young-world.png and
// version-3-tree.png); this program does not remake them.
#include "Conditions.h"
#include "FieldPicture.h"
#include "History.h"
#include "PngReader.h"
#include "PngWriter.h"
#include "Run.h"
#include "StateCompression.h"
#include "Statistics.h"
#include "World.h"
#include "WorldFile.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace wimmelfeld;

bool Write(const std::string& Path, const std::string& Bytes) {
    std::ofstream Stream(Path, std::ios::binary);
    Stream.write(Bytes.data(), std::streamsize(Bytes.size()));
    return bool(Stream);
}

// A change of the conditions after tick Tick.
struct TStep {
    std::uint64_t Tick;
    TConditions Conditions;
};

// A flat field with the twenty seeded beasts (no new world's rain, which would not compress),
// run for Ticks with a history as the window keeps it, under Start and then each change of
// Changes after its tick; with Tree, the beasts' ids and tree from the seeding on (pruned, or
// whole with KeepAll).
std::string YoungWorld(std::uint32_t Seed, std::uint64_t Ticks, bool WithBeasts,
                       const TConditions& Start = {}, const std::vector<TStep>& Changes = {},
                       bool Tree = false, bool KeepAll = false) {
    TRun Run(Seed);
    Run.KeepLineage(true, KeepAll);
    TWorld& World = Run.World();
    World.SetConditions(Start); // for the seeding: the last beast starts at the garden
    World.Picture.BrushColor = FieldColor;
    World.Picture.FillRect(Rect(0, 0, FieldWidth, FieldHeight));
    World.ClearBeasts();
    if (WithBeasts)
        World.SeedBeasts();
    World.DrawBeasts();
    const TLineage Seeded = *Run.Lineage();
    // A history with its row at tick 0.
    Run.TakeOver(Seed, 0, THistory(), Start, {}, Tree ? &Seeded : nullptr);
    for (std::uint64_t Tick = 0;; ++Tick) {
        for (const TStep& Change : Changes)
            if (Change.Tick == Tick)
                Run.SetConditions(Change.Conditions);
        if (Tick == Ticks)
            break;
        Run.Step();
    }
    return EncodeWorldFile(Run);
}

// File with the text From in its state replaced by To (the first place), and a right checksum.
std::string Replaced(const std::string& File, const std::string& From, const std::string& To) {
    TFieldPicture Picture;
    std::vector<std::string> States;
    if (DecodePng(File, "wfST", MaxStateChunkBytes, Picture, States) || States.size() != 1)
        return {};
    std::string Why;
    std::optional<std::string> Text = InflateText(States.front(), MaxStateTextBytes, Why);
    if (!Text)
        return {};
    const std::size_t At = Text->find(From);
    if (At == std::string::npos)
        return {};
    Text->replace(At, From.size(), To);
    return EncodePng(Picture, TPngChunk{"wfST", DeflateText(*Text)});
}

} // namespace

int main(int Argc, char** Argv) {
    if (Argc != 2) {
        std::fprintf(stderr, "usage: world-file-make-corpus FOLDER\n");
        return 2;
    }
    const std::string Folder = Argv[1];
    const std::string Empty = YoungWorld(7, 0, false);
    const std::string Young = YoungWorld(11, 250, true);
    std::string Flipped = Young;
    Flipped[Flipped.size() - 100] ^= 0x20; // inside the state chunk
    // A garden elsewhere with richer food from the new world on; after tick 100 a higher cap
    // and division at any age and energy (edges of what a beast may hold); after tick 150 a
    // larger mutation step, and the new world's conditions.
    TConditions Start;
    Start.GardenX = 300;
    Start.GardenY = 250;
    Start.GardenRadius = 30;
    Start.FoodEnergy = 50;
    TConditions Edges = Start;
    Edges.MaxEnergy = 3000;
    Edges.DivisionAge = 0;
    Edges.DivisionEnergy = 0;
    TConditions Later = Edges;
    Later.MutationStep = 5;
    Later.SeedBeasts = 3;
    const std::string Changed = YoungWorld(13, 200, true, Start, {{100, Edges}, {150, Later}});
    TConditions NoGarden;
    NoGarden.GardenDrops = 0;
    const std::string Tick0Change = YoungWorld(5, 0, true, {}, {{0, NoGarden}});
    // The first change moved after the second: refused, a step from being taken.
    const std::string OutOfOrder = Replaced(Changed, "\"tick\":100", "\"tick\":160");
    // Trees: pruned, whole, and under changed conditions (the garden at birth by the conditions
    // then); one whole tree read as pruned, refused for its dead lines.
    const std::string Tree = YoungWorld(23, 2500, true, {}, {}, true);
    const std::string WholeTree = YoungWorld(19, 1500, true, {}, {}, true, true);
    const std::string ChangedTree =
        YoungWorld(23, 400, true, Start, {{100, Edges}, {150, Later}}, true);
    const std::string PrunedWholeTree =
        Replaced(WholeTree, "\"keepAll\":true", "\"keepAll\":false");
    // Long enough, and fed enough, for lines of only halves, stored as chains of steps.
    TConditions Rich;
    Rich.FoodEnergy = 120;
    const std::string ChainedTree = YoungWorld(17, 6000, true, Rich, {}, true);
    // A field twice: refused, a step from being taken.
    const std::string FieldTwice = Replaced(Young, "\"seed\":", "\"seed\":11,\"seed\":");
    const bool Written =
        Write(Folder + "/tree.png", Tree) && Write(Folder + "/whole-tree.png", WholeTree) &&
        Write(Folder + "/tree-under-changed-conditions.png", ChangedTree) &&
        Write(Folder + "/chained-tree.png", ChainedTree) && !FieldTwice.empty() &&
        Write(Folder + "/field-twice.png", FieldTwice) && !PrunedWholeTree.empty() &&
        Write(Folder + "/whole-tree-read-as-pruned.png", PrunedWholeTree) &&
        Write(Folder + "/empty-world.png", Empty) &&
        Write(Folder + "/changed-conditions.png", Changed) &&
        Write(Folder + "/change-at-tick-0.png", Tick0Change) && !OutOfOrder.empty() &&
        Write(Folder + "/changes-out-of-order.png", OutOfOrder) &&
        Write(Folder + "/young-world.png", Young) &&
        Write(Folder + "/tick-0-world.png", YoungWorld(3, 0, true)) &&
        Write(Folder + "/cut-short.png", Young.substr(0, Young.size() / 2)) &&
        Write(Folder + "/flipped-byte.png", Flipped);
    if (!Written) {
        std::fprintf(stderr, "world-file-make-corpus: cannot write into %s\n", Folder.c_str());
        return 1;
    }
    return 0;
}
