/*
 * Handles one run's film. Begin opens it and adds the first frame. The run calls Record after
 * every tick from RecordTick on, and AddFrame then sets the next frame's tick and the tick from
 * which trails must be recorded. A write fault sets both ticks to NoTick, so Record is no longer
 * called, and End finishes the film or discards it.
 */
#include "RunFilm.h"

#include "FieldPicture.h"
#include "Trails.h"

#include <span>

namespace wimmelfeld::runner {

namespace {

// The first tick after Tick that is a multiple of Every; NoTick past the last tick a run counts.
std::uint64_t NextMultiple(std::uint64_t Tick, std::uint64_t Every) {
    // Tick 7 with Every 5 gives 5, so 10 is returned; tick 10 gives 10, so 15 is returned.
    const std::uint64_t Next = Tick / Every * Every;
    // Capping at NoTick keeps Next + Every from wrapping past the largest tick.
    return Next > NoTick - Every ? NoTick : Next + Every;
}

} // namespace

TRunFilm::TRunFilm(const TRunOptions& Options, std::vector<std::string>& Faults)
    : Options(Options), Faults(Faults), Overlays{Options.FilmColours, Options.FilmTrails, false} {}

void TRunFilm::Begin(const std::string& Path, const TRun& Run) {
    if (const auto Fault = Film.Open(Path)) {
        Faults.push_back(Fault->Message());
        return;
    }
    FFrameTick = Run.Ticks();
    Record(Run);
}

void TRunFilm::Record(const TRun& Run) {
    // Trails are recorded on every call from RecordTick on; a frame is added only at its own tick.
    if (Overlays.Trails)
        Painter.Record(Run, Overlays);
    if (Run.Ticks() == FFrameTick)
        AddFrame(Run);
}

void TRunFilm::AddFrame(const TRun& Run) {
    std::span<const std::uint32_t> Pixels(Run.World().Picture.NativeData(),
                                          std::size_t(FieldWidth) * FieldHeight);
    // With overlays, the picture is painted into Frame and Pixels is pointed at it instead of the
    // world's picture.
    if (Overlays.Any()) {
        Frame.resize(Pixels.size());
        Painter.Paint(Run, Overlays, Frame.data());
        Pixels = Frame;
    }
    if (const auto Fault = Film.Add(Pixels)) {
        Faults.push_back(Fault->Message());
        FFrameTick = FRecordTick = NoTick;
        return;
    }
    const std::uint64_t Now = Run.Ticks();
    FFrameTick = NextMultiple(Now, Options.FilmEvery);
    constexpr std::uint64_t Recorded = TTrails::Length - 1; // ticks before the frame's
    // After a frame at tick 50 with the next at 60, trail recording starts at 60 - Recorded if
    // that is later than 51, otherwise at 51. Without trails, recording starts at the frame tick
    // itself.
    FRecordTick = !Overlays.Trails || FFrameTick == NoTick ? FFrameTick
                  : FFrameTick - Now > Recorded            ? FFrameTick - Recorded
                                                           : Now + 1;
}

void TRunFilm::End() {
    if (Film.Recording())
        if (const auto Fault = Film.Finish())
            Faults.push_back(Fault->Message());
    Film.Abandon(); // a film that failed or was not begun holds nothing more
    FFrameTick = FRecordTick = NoTick;
}

} // namespace wimmelfeld::runner
