#include "Sweep.h"

#include "AtomicFile.h"
#include "RunFiles.h"
#include "RunStart.h"
#include "Runner.h"

#include <csignal>
#include <exception>
#include <thread>

#include <pthread.h>

namespace wimmelfeld::runner {

// Adds Rows to Slot's; the lock is held.
void TSweep::Hold(TSeedRun& Slot, const std::string& Rows) {
    Slot.Rows += Rows;
    if (&Slot != &Slots.front())
        Waiting += Rows.size();
}

// True when Slot's worker must wait for the writer: the front slot's rows are taken as they
// come, unless stdout is slower than the worker; the slots behind it give theirs up only
// once they reach the front. The lock is held.
bool TSweep::Full(const TSeedRun& Slot) const {
    return &Slot == &Slots.front() ? Slot.Rows.size() > RowsPerWorker : Waiting > MaxWaiting;
}

void TSweep::Publish(TSeedRun& Slot, std::string& Rows) {
    {
        std::unique_lock Guard(Lock);
        Hold(Slot, Rows);
        if (Full(Slot)) {
            // The writer may be asleep while these rows are the ones it waits for.
            Changed.notify_all();
            Changed.wait(Guard, [this, &Slot] { return Stop || !Full(Slot); });
        }
    }
    Rows.clear();
    Changed.notify_all();
}

void TSweep::BeginFilm(const TSeedRun& Slot) {
    std::unique_lock Guard(Lock);
    Changed.wait(Guard,
                 [this, &Slot] { return Stop || (FilmTurn == Slot.Index && Filming < MaxFilms); });
    ++FilmTurn;
    ++Filming;
}

void TSweep::EndFilm() {
    {
        const std::lock_guard Guard(Lock);
        --Filming;
    }
    Changed.notify_all();
}

std::string TSweep::Row(const TRun& Run, std::uint64_t Tick, const TStatistics& Stats) const {
    const TStatisticsRow Line{Run.Seed(), Tick, Stats};
    return Columns.Empty() ? StatisticsRow(Line) : Columns.Row(Line, Run.ConditionsAt(Tick));
}

void TSweep::RunWorld(TSeedRun& Slot) {
    TRunStart Start = StartRun(Options, Loaded, Slot.Seed, Slot.Combination);
    TRun& Run = *Start.Run;
    const std::uint64_t First = Run.Ticks();
    // The first row before the schedule: a change at the first tick comes after it.
    std::string Rows = Row(Run, First, MeasureWorld(Run.World()));
    Run.Schedule(std::move(Start.Schedule));
    const std::string Combination = Options.Conditions.Name(Slot.Combination);
    const std::string* Vary = Options.Conditions.Vary.empty() ? nullptr : &Combination;

    std::vector<std::string> Faults;
    TRunFilm Film(Options, Faults);
    // Ends the film's turn however the run ends (Stop, an exception).
    struct TFilmTurn {
        TSweep* Sweep = nullptr;
        ~TFilmTurn() {
            if (Sweep)
                Sweep->EndFilm();
        }
    } Turn;
    if (!Options.FilmPath.empty()) {
        BeginFilm(Slot);
        Turn.Sweep = this;
        Film.Begin(PathForRun(Options.FilmPath, Run.Seed(), Vary), Run);
    }
    Publish(Slot, Rows);
    if (!StepRun(Slot, Run, Film, Rows))
        return;
    Film.End();
    if (Turn.Sweep) {
        Turn.Sweep = nullptr;
        EndFilm();
    }
    FinishRun(Slot, Run, First, Vary, Rows, Faults);
}

bool TSweep::StepRun(TSeedRun& Slot, TRun& Run, TRunFilm& Film, std::string& Rows) {
    // Rows are handed over in batches, so that a run with a row every tick takes the lock
    // rarely; the first seed's rows still reach stdout within a fraction of a second.
    constexpr std::size_t Batch = 16384;      // bytes
    constexpr std::uint64_t CountEvery = 256; // ticks between updates of the shared count
    const std::uint64_t Last = Run.Ticks() + Options.Ticks;
    std::uint64_t Uncounted = 0;
    // Counted so that --ticks 18446744073709551615 cannot wrap the counter around.
    for (std::uint64_t Done = 0; Done < Options.Ticks; ++Done) {
        if (!Run.Step()) // what one timer event does, and the changes due after it
            break;       // at MaxTicks, after more than 2^63 ticks of a new world
        const std::uint64_t Tick = Run.Ticks();
        if (RowDue(Tick, Options.Every, Last)) {
            Rows += Row(Run, Tick, Run.Measure()); // measured before a change at Tick
            if (Rows.size() >= Batch)
                Publish(Slot, Rows);
        }
        if (Tick >= Film.RecordTick())
            Film.Record(Run);
        if (++Uncounted == CountEvery) {
            TicksDone.fetch_add(Uncounted, std::memory_order_relaxed);
            Uncounted = 0;
            if (Stop.load(std::memory_order_relaxed))
                return false;
        }
    }
    TicksDone.fetch_add(Uncounted, std::memory_order_relaxed);
    return true;
}

void TSweep::FinishRun(TSeedRun& Slot, const TRun& Run, std::uint64_t First,
                       const std::string* Vary, const std::string& Rows,
                       std::vector<std::string>& Faults) {
    std::vector<std::pair<std::string, std::string>> Files;
    std::vector<std::string> Notes;
    try {
        AddRunFiles(Run, Options, Vary, First, Files, Notes);
    } catch (const std::exception& Error) {
        Faults.push_back(Error.what());
    }
    {
        const std::lock_guard Guard(Lock);
        Hold(Slot, Rows);
        Slot.Files = std::move(Files);
        Slot.Faults = std::move(Faults);
        Slot.Notes = std::move(Notes);
        Slot.Done = true;
    }
    SeedsDone.fetch_add(1, std::memory_order_relaxed);
    Changed.notify_all();
}

void TSweep::WriteRows(const std::string& Rows, TOutput& Csv, TProgressBar& Progress) {
    // The bar and the rows may share one terminal: clear the bar's line first and push the
    // rows out before the bar returns.
    Progress.Hide();
    Csv.PutWhole(Rows);
    if (Progress.Active())
        Csv.Flush();
    if (Csv.Failed())
        Stop = true;
}

bool TSweep::WriteFiles(const TSeedRun& Done, std::FILE* Err, TProgressBar& Progress) {
    bool Ok = true;
    for (const std::string& Fault : Done.Faults) {
        Progress.Hide();
        Complain(Err, Fault);
        Ok = false;
    }
    for (const auto& [Path, Bytes] : Done.Files)
        if (const auto Fault = WriteFileAtomically(Path, Bytes)) {
            Progress.Hide();
            Complain(Err, Fault->Message());
            Ok = false;
        }
    for (const std::string& Note : Done.Notes) {
        Progress.Hide();
        Complain(Err, Note);
    }
    return Ok;
}

void TSweep::Work() {
    // Signals go to the writing thread, whose handler removes its temporary file.
    sigset_t Set;
    sigemptyset(&Set);
    for (const int Signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&Set, Signal);
    pthread_sigmask(SIG_BLOCK, &Set, nullptr);

    for (;;) {
        TSeedRun* Slot = nullptr;
        {
            std::unique_lock Guard(Lock);
            Changed.wait(Guard,
                         [this] { return Stop || Started == Count || Started < Written + Ahead; });
            if (Stop || Started == Count)
                return;
            Slots.emplace_back();
            Slot = &Slots.back(); // a deque keeps its elements in place as it grows
            const std::uint64_t Index = FirstRun + Started++;
            Slot->Seed = SeedAt(Index);
            Slot->Index = Index - FirstRun;
            Slot->Combination = Index / SeedsPerCombination;
        }
        RunWorld(*Slot);
    }
}

bool TSweep::Run(TOutput& Csv, std::FILE* Err, TProgressBar& Progress) {
    std::vector<std::thread> Threads;
    for (unsigned I = 0; I < Workers; ++I)
        Threads.emplace_back([this] { Work(); });

    bool FilesOk = true;
    std::unique_lock Guard(Lock);
    while (Written < Count && !Stop) {
        // Wakes for new output, and often enough to keep the bar moving.
        Changed.wait_for(Guard, std::chrono::milliseconds(100), [this] {
            return !Slots.empty() && (!Slots.front().Rows.empty() || Slots.front().Done);
        });
        std::string Rows;
        bool Done = false;
        // Workers add slots at the back while this thread works without the lock; the front
        // slot stays in place, and once Done its worker no longer touches it.
        TSeedRun* Front = Slots.empty() ? nullptr : &Slots.front();
        if (Front) {
            Rows.swap(Front->Rows);
            Done = Front->Done;
        }
        Guard.unlock();
        if (Rows.size() > RowsPerWorker)
            Changed.notify_all(); // the front slot's worker may wait for these to be taken
        if (!Rows.empty())
            WriteRows(Rows, Csv, Progress);
        if (Done && !Stop) {
            // The rows reach stdout before the files: a file may be stdout itself.
            Csv.Flush();
            FilesOk = WriteFiles(*Front, Err, Progress) && FilesOk;
        }
        Progress.Update(TicksDone.load(std::memory_order_relaxed),
                        SeedsDone.load(std::memory_order_relaxed));
        Guard.lock();
        if (Done && !Stop) {
            Slots.pop_front();
            if (!Slots.empty())
                Waiting -= Slots.front().Rows.size(); // the new front's rows are taken next
            ++Written;
            Changed.notify_all();
        }
    }
    Guard.unlock();
    Changed.notify_all();
    for (std::thread& Thread : Threads)
        Thread.join();
    return FilesOk;
}

} // namespace wimmelfeld::runner
