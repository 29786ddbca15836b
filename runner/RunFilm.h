// The film of one run of the sweep (--film): the first tick's frame, then one after every
// --film-every-th tick, with the overlays of --film-colours and --film-trails painted over the
// world's picture.
#pragma once

#include "Arguments.h"
#include "FieldOverlays.h"
#include "FilmWriter.h"
#include "Run.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace wimmelfeld::runner {

// A tick that no run reaches: past the last tick a run counts.
inline constexpr std::uint64_t NoTick = std::numeric_limits<std::uint64_t>::max();

// A film that fails (a full disk) ends there with its fault in Faults, and the run goes on to
// its rows and other files. The trails are recorded only over the TTrails::Length ticks before
// each frame, which is all that a frame shows of them: the run's loop compares its tick with
// RecordTick alone, which stands for both.
class TRunFilm {
public:
    TRunFilm(const TRunOptions& Options, std::vector<std::string>& Faults);
    TRunFilm(const TRunFilm&) = delete;
    TRunFilm& operator=(const TRunFilm&) = delete;

    // Opens the film at Path and adds Run's frame now, its first.
    void Begin(const std::string& Path, const TRun& Run);
    // The first tick from which Record is due at every tick: NoTick without a film.
    std::uint64_t RecordTick() const { return FRecordTick; }
    // After a tick from RecordTick on: records the trails, and adds the frame when it is due.
    void Record(const TRun& Run);
    // After the last tick: completes the film, or removes what a film that failed left.
    void End();

private:
    void AddFrame(const TRun& Run);

    const TRunOptions& Options;
    std::vector<std::string>& Faults;
    const TOverlayOptions Overlays;
    TFilmWriter Film;
    TFieldOverlays Painter;
    std::vector<std::uint32_t> Frame; // the picture with the overlays
    std::uint64_t FFrameTick = NoTick, FRecordTick = NoTick;
};

} // namespace wimmelfeld::runner
