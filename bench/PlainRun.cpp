// The plain transcription of the rules as a whole program, the yardstick for the runner's
// speed: the reference model of the tests (tests/world/ReferenceModel.h, the lottery built
// anew with pow at every step) makes a new world from a seed and runs it for a number of
// ticks, as `wimmelfeld-run --seed N --ticks T` does, and prints the digests of its table and
// picture in the tests' form (tests/world/Digest.h). The README's benchmark table compares the
// two whole runs with hyperfine.
#include "ReferenceModel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int Count, char** Arguments) {
    unsigned long Seed = 7, Ticks = 1000;
    for (int I = 1; I + 1 < Count; I += 2) {
        if (std::strcmp(Arguments[I], "--seed") == 0)
            Seed = std::strtoul(Arguments[I + 1], nullptr, 10);
        else if (std::strcmp(Arguments[I], "--ticks") == 0)
            Ticks = std::strtoul(Arguments[I + 1], nullptr, 10);
        else
            Count = 0; // an unknown argument: show the usage below
    }
    if (Count % 2 == 0) {
        std::fprintf(stderr, "wimmelfeld-plain-run: usage: wimmelfeld-plain-run [--seed N] "
                             "[--ticks N]\n");
        return 2;
    }
    wimmelfeld::test::TModel Model(static_cast<std::uint32_t>(Seed));
    Model.NewWorld();
    for (unsigned long Tick = 0; Tick < Ticks; ++Tick)
        Model.Step();
    std::printf("seed %lu, ticks %lu: population %zu, table digest %016llx, picture digest "
                "%016llx\n",
                Seed, Ticks, Model.Living.size(),
                static_cast<unsigned long long>(TableDigest(Model)),
                static_cast<unsigned long long>(PictureDigest(Model)));
    return 0;
}
