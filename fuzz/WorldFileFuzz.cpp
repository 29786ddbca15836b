// The fuzzing entry of the world file's reader: any bytes go to DecodeWorldFile, and a state it
// accepts is put into a world that then runs a few ticks, to show that whatever the checks let
// through is safe to run. libFuzzer calls it; the corpus replay of the ordinary build too.
#include "Run.h"
#include "Statistics.h"
#include "World.h"
#include "WorldFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    using namespace wimmelfeld;
    const TDecodedWorld Decoded =
        DecodeWorldFile(std::string_view(reinterpret_cast<const char*>(Data), Size));
    if (!Decoded.World) {
        // The message is built from the file's particulars: it must be safe too.
        (void)Decoded.Error.Message();
        return 0;
    }
    TRun Run(1);
    ApplyWorldFile(*Decoded.World, Run);
    // Enough for the beasts to move, eat, starve (energy 1) and divide (age and energy near the
    // limits), and for the lottery of every accepted gene to be drawn from; the history takes
    // the rows due on the way.
    for (int Tick = 0; Tick < 3; ++Tick)
        Run.Step();
    (void)Run.Measure();
    return 0;
}
