// The cost of one film frame for each format: encoding a frame of a settled field (seed 7
// after 200 000 ticks, its beasts moving on between the frames), written to a film in the
// temporary directory, for the runner's frames (100 ticks apart, the compact pace) and for the
// window's (20 000 ticks apart, about what a time-lapse frame runs, where the food's pixels
// change wholly between frames; the live pace). A recording keeps up with the window's 30
// frames a second on one core while a frame costs well under 33 ms. And the window's way of
// recording: the frame copied into TFilmRecorder's queue on the calling thread (the window's),
// the encoding on the worker; the CPU column is the calling thread's cost, the time column the
// worker's pace.
#include "FilmRecorder.h"
#include "FilmWriter.h"
#include "Run.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace wimmelfeld;

namespace {

constexpr std::uint64_t SettleTicks = 200000;
constexpr int DistinctFrames = 30;                       // used in turn
constexpr int RunnerApart = 100, TimeLapseApart = 20000; // ticks between frames

const std::vector<std::vector<std::uint32_t>>& SettledFrames(int Apart) {
    static std::map<int, std::vector<std::vector<std::uint32_t>>> Made;
    std::vector<std::vector<std::uint32_t>>& Result = Made[Apart];
    if (Result.empty()) {
        TRun Run(7);
        Run.KeepHistory(false);
        Run.NewWorld();
        for (std::uint64_t T = 0; T < SettleTicks; ++T)
            Run.Step();
        for (int I = 0; I < DistinctFrames; ++I) {
            for (int T = 0; T < Apart; ++T)
                Run.Step();
            const TNativePixel* Raster = Run.World().Picture.NativeData();
            Result.emplace_back(Raster, Raster + std::size_t(FieldWidth) * FieldHeight);
        }
    }
    return Result;
}

void BM_FilmFrame(benchmark::State& State, const char* Extension, int Apart, TFilmPace Pace) {
    const auto& Frames = SettledFrames(Apart);
    const std::string Path = (std::filesystem::temp_directory_path() /
                              ("wimmelfeld-film-bench" + std::string(Extension)))
                                 .string();
    TFilmWriter Writer;
    if (const auto Fault = Writer.Open(Path, Pace)) {
        State.SkipWithError(Fault->Message().c_str());
        return;
    }
    std::size_t Next = 0;
    for (auto _ : State) {
        if (const auto Fault = Writer.Add(Frames[Next])) {
            State.SkipWithError(Fault->Message().c_str());
            return;
        }
        Next = (Next + 1) % Frames.size();
    }
    // The encoder's held frames, after the measured loop.
    if (const auto Fault = Writer.Finish()) {
        State.SkipWithError(Fault->Message().c_str());
        return;
    }
    State.counters["bytes_per_frame"] =
        double(std::filesystem::file_size(Path)) / double(State.iterations());
    State.counters["frames_per_s"] =
        benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove(Path);
}

BENCHMARK_CAPTURE(BM_FilmFrame, mp4, ".mp4", RunnerApart, TFilmPace::Compact)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
BENCHMARK_CAPTURE(BM_FilmFrame, webm, ".webm", RunnerApart, TFilmPace::Compact)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
BENCHMARK_CAPTURE(BM_FilmFrame, mp4_timelapse_compact, ".mp4", TimeLapseApart, TFilmPace::Compact)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
BENCHMARK_CAPTURE(BM_FilmFrame, mp4_timelapse_live, ".mp4", TimeLapseApart, TFilmPace::Live)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
BENCHMARK_CAPTURE(BM_FilmFrame, webm_timelapse, ".webm", TimeLapseApart, TFilmPace::Live)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

// The window's film: time-lapse frames at the live pace.
void BM_RecordFrame(benchmark::State& State, const char* Extension) {
    const auto& Frames = SettledFrames(TimeLapseApart);
    const std::string Path = (std::filesystem::temp_directory_path() /
                              ("wimmelfeld-record-bench" + std::string(Extension)))
                                 .string();
    TFilmRecorder Recorder;
    if (const auto Fault = Recorder.Open(Path)) {
        State.SkipWithError(Fault->Message().c_str());
        return;
    }
    std::size_t Next = 0;
    for (auto _ : State) {
        if (const auto Fault = Recorder.Add(Frames[Next])) {
            State.SkipWithError(Fault->Message().c_str());
            return;
        }
        Next = (Next + 1) % Frames.size();
    }
    // The queue's last frames and the encoder's held ones, after the measured loop.
    if (const auto Fault = Recorder.Finish()) {
        State.SkipWithError(Fault->Message().c_str());
        return;
    }
    State.counters["frames_per_s"] =
        benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove(Path);
}

BENCHMARK_CAPTURE(BM_RecordFrame, mp4, ".mp4")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RecordFrame, webm, ".webm")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

} // namespace
