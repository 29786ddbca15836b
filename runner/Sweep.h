// The worlds of a run, each on a worker thread, and the one thread that writes what they
// produce: the statistics rows on stdout in the order of the seeds, then each seed's files.
#pragma once

#include "Arguments.h"
#include "Output.h"
#include "Progress.h"
#include "RunFilm.h"
#include "StatisticsCsv.h"
#include "WorldFile.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace wimmelfeld::runner {

// One run as the writer sees it (a seed, and with --vary a combination): the rows it has
// produced and not yet written, its finished files, its faults.
struct TSeedRun {
    std::uint32_t Seed = 0;
    std::uint64_t Combination = 0; // of TConditionPlan
    std::uint64_t Index = 0;       // the run's number in the sweep, from 0
    std::string Rows;
    std::vector<std::pair<std::string, std::string>> Files; // path, bytes
    std::vector<std::string> Faults;
    std::vector<std::string> Notes; // told after the files, without failing the run
    bool Done = false;
};

// The worlds of a run, each on a worker thread, and the one thread (the caller's) that writes
// what they produce: stdout in the order of the runs, then each run's files. Writing on one
// thread keeps the output's order fixed whatever the number of workers, and keeps the atomic
// writer's signal cleanup sound (the workers block the signals it handles). The runs are those
// of TConditionPlan's order, Count of them from number FirstRun (from 0).
class TSweep {
public:
    TSweep(const TRunOptions& Options, const TLoadedWorld* Loaded, const TConditionColumns& Columns,
           std::uint64_t FirstRun, std::uint64_t Count, unsigned Workers)
        : Options(Options), Loaded(Loaded), Columns(Columns), FirstRun(FirstRun), Count(Count),
          SeedsPerCombination(std::max<std::uint64_t>(Options.Seeds.Count(), 1)), Workers(Workers),
          // Seeds started ahead of the one being written: enough to keep every worker busy
          // while one seed lags, few enough to bound the worlds and files held.
          Ahead(2 * std::uint64_t(Workers)), MaxWaiting(Workers * RowsPerWorker) {}

    // Runs every seed; CSV rows go to Csv, messages and the bar to Err. False when a file
    // could not be written.
    bool Run(TOutput& Csv, std::FILE* Err, TProgressBar& Progress);

private:
    // The seed of run number Index of the sweep, each combination running every seed.
    std::uint32_t SeedAt(std::uint64_t Index) const {
        if (Options.Seeds.Count() > 0)
            return Options.Seeds.At(Index % SeedsPerCombination);
        return FirstSeed;
    }
    void Work();
    // One run: made or loaded, stepped with its schedule of changes, its rows handed over as
    // they come, its film and files made.
    void RunWorld(TSeedRun& Slot);
    // The run's ticks: their rows into Rows, handed over in batches, the film's frames and the
    // shared count of ticks. False when the sweep stops (stdout failed).
    bool StepRun(TSeedRun& Slot, TRun& Run, TRunFilm& Film, std::string& Rows);
    // After the last tick: the files, and the slot handed over whole.
    void FinishRun(TSeedRun& Slot, const TRun& Run, std::uint64_t First, const std::string* Vary,
                   const std::string& Rows, std::vector<std::string>& Faults);
    // The row of Run's tick Tick: with the conditions in force at it, when some condition
    // leaves its default.
    std::string Row(const TRun& Run, std::uint64_t Tick, const TStatistics& Stats) const;
    // Writes rows of the front slot to Csv; a failure stops the sweep.
    void WriteRows(const std::string& Rows, TOutput& Csv, TProgressBar& Progress);
    // Writes what the front slot left after its rows, Done: its faults, its files, its notes.
    // False when a file was not written.
    bool WriteFiles(const TSeedRun& Done, std::FILE* Err, TProgressBar& Progress);
    void Publish(TSeedRun& Slot, std::string& Rows);
    void Hold(TSeedRun& Slot, const std::string& Rows);
    bool Full(const TSeedRun& Slot) const;

public:
    std::uint32_t FirstSeed = 0; // the one seed of a run without --seeds

private:
    const TRunOptions& Options;
    const TLoadedWorld* Loaded;
    const TConditionColumns& Columns; // none: the rows are today's StatisticsRow
    const std::uint64_t FirstRun;
    const std::uint64_t Count;
    const std::uint64_t SeedsPerCombination;
    const unsigned Workers;
    const std::uint64_t Ahead;
    // Rows held for the writer, in bytes: a seed's rows wait whole until its slot reaches the
    // front, so a row every tick would otherwise keep whole seeds in memory (130 MB a million
    // ticks). 4 MiB a worker (some 30 000 rows) lets a worker run far ahead of a lagging seed;
    // beyond that it waits, and a sweep stays within a few MB per worker whatever --every is.
    static constexpr std::size_t RowsPerWorker = std::size_t(4) << 20;
    const std::size_t MaxWaiting; // in all the slots behind the front
    // Films encoded at once at most: a run with a film of the field's 800 x 600 takes some
    // 80 MB (MP4) to 128 MB (WebM) against 7 MB without, and one core (each encoder has one
    // thread, which keeps a film's bytes fixed), so that a film on each of 8 cores took a sweep
    // to 410 and 695 MB; four at once take 230 and 444 MB. A run past these waits for a film
    // to end before its first tick. The films are given in the runs' order, so that the run
    // being written, which the others may wait for, never waits for them.
    static constexpr unsigned MaxFilms = 4;
    void BeginFilm(const TSeedRun& Slot);
    void EndFilm();

    std::mutex Lock;
    std::condition_variable Changed; // a slot gained rows or ended, rows were taken, a slot freed
    std::deque<TSeedRun> Slots;      // Slots[i] is run number FirstRun + Written + i
    std::size_t Waiting = 0;         // bytes of rows in Slots[1] onwards
    std::uint64_t Written = 0;       // runs whose output is complete
    std::uint64_t Started = 0;       // runs handed to a worker
    std::uint64_t FilmTurn = 0;      // the run whose film may begin next
    unsigned Filming = 0;            // films being encoded
    std::atomic<bool> Stop{false};   // stdout failed: end every run
    std::atomic<std::uint64_t> TicksDone{0};
    std::atomic<std::uint64_t> SeedsDone{0};
};

} // namespace wimmelfeld::runner
