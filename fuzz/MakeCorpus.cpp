// Writes the fuzzing seed corpus into the folder given: small world files (a flat field
// compresses to a few kilobytes) and two broken ones. Run by hand when the format changes:
//   world-file-make-corpus fuzz/corpus
#include "FieldPicture.h"
#include "History.h"
#include "Run.h"
#include "Statistics.h"
#include "World.h"
#include "WorldFile.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace wimmelfeld;

bool Write(const std::string& Path, const std::string& Bytes) {
    std::ofstream Stream(Path, std::ios::binary);
    Stream.write(Bytes.data(), std::streamsize(Bytes.size()));
    return bool(Stream);
}

// A flat field with the twenty seeded beasts (no new world's rain, which would not compress),
// run for Ticks with a history as the window keeps it.
std::string YoungWorld(std::uint32_t Seed, std::uint64_t Ticks, bool WithBeasts) {
    TRun Run(Seed);
    TWorld& World = Run.World();
    World.Picture.BrushColor = FieldColor;
    World.Picture.FillRect(Rect(0, 0, FieldWidth, FieldHeight));
    World.ClearBeasts();
    if (WithBeasts)
        World.SeedBeasts();
    World.DrawBeasts();
    Run.TakeOver(Seed, 0, THistory()); // a history with its row at tick 0
    for (std::uint64_t Tick = 0; Tick < Ticks; ++Tick)
        Run.Step();
    return EncodeWorldFile(Run);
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
    const bool Written = Write(Folder + "/empty-world.png", Empty) &&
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
