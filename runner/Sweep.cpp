#include "Sweep.h"

#include "AtomicFile.h"
#include "BeastTableCsv.h"
#include "FieldOverlays.h"
#include "FilmWriter.h"
#include "PhylogenyCsv.h"
#include "PhylogenyNewick.h"
#include "PngWriter.h"
#include "Quote.h"
#include "Run.h"
#include "Runner.h"
#include "StatisticsCsv.h"

#include <csignal>
#include <exception>
#include <limits>
#include <memory>
#include <thread>

#include <pthread.h>
#include <sys/stat.h>

namespace wimmelfeld::runner {

namespace {

// The first tick after Tick that is a multiple of Every; Never past the last tick a run counts.
std::uint64_t NextMultiple(std::uint64_t Tick, std::uint64_t Every, std::uint64_t Never) {
    const std::uint64_t Next = Tick / Every * Every;
    return Next > Never - Every ? Never : Next + Every;
}

// The bytes of --phylogeny's Path for Run's tree: Newick or the CSV by the path's extension.
// The tree of a population that died out holds nothing (unless it keeps every beast): a Newick
// file is then empty, since no Newick tree is without a node, and Notes says why. First is the
// run's first tick, a loaded world's.
std::string PhylogenyFile(const TRun& Run, const std::string& Path, const TRunOptions& Options,
                          std::uint64_t First, std::vector<std::string>& Notes) {
    const TLineage& Lineage = *Run.Lineage();
    if (Lineage.Nodes().empty()) {
        const std::optional<std::uint64_t> Tick = Lineage.DiedOut();
        // A world loaded with an empty tree keeps no record of its last beast's death.
        Notes.push_back(
            "--phylogeny: the tree in " + QuoteShortened(Path) +
            " is empty: the population died out " +
            (Tick ? "at tick " + std::to_string(*Tick) : "by tick " + std::to_string(First)));
    }
    if (!IsNewickPath(Path))
        return PhylogenyCsv(Lineage);
    return PhylogenyNewick(Lineage, Run.Ticks(),
                           Options.PhylogenyUnifurcations ? TNewickChains::Kept
                                                          : TNewickChains::Merged);
}

} // namespace

TOutput::TOutput(std::FILE* Stream) : Stream(Stream) {
    struct stat Status;
    RegularFile = fstat(fileno(Stream), &Status) == 0 && S_ISREG(Status.st_mode);
}

void TOutput::PutWhole(const std::string& Text) {
    if (!RegularFile) {
        Put(Text);
        return;
    }
    sigset_t Set, Old;
    sigemptyset(&Set);
    for (const int Signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&Set, Signal);
    pthread_sigmask(SIG_BLOCK, &Set, &Old);
    Put(Text);
    Flush();
    pthread_sigmask(SIG_SETMASK, &Old, nullptr); // a signal that came meanwhile acts now
}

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

void TSweep::RunWorld(TSeedRun& Slot) {
    // The history is kept only for --save, which writes it into the world file.
    auto Run = std::make_unique<TRun>(Slot.Seed);
    Run->KeepHistory(!Options.SavePath.empty());
    // The lineage gives each row its mrca_tick; --phylogeny-all keeps all of it. A loaded world
    // brings its own tree, or none.
    Run->KeepLineage(true, Options.PhylogenyAll);
    const TConditionPlan& Plan = Options.Conditions;
    TConditions Start;
    if (Loaded) {
        ApplyWorldFile(*Loaded, *Run);
        if (Options.Reseed) {
            Run->Randomize(*Options.Reseed);
            // Every row from the loaded tick on names the new seed, a history started there too.
            Run->TakeOver(*Options.Reseed, Run->Ticks(), Loaded->Run.History, Run->Lineage());
        }
        // Put in force after the first row, the loaded world's own: a change after its tick.
        Start = Plan.Start(Run->Conditions(), Slot.Combination);
    } else {
        Start = Plan.Start(TConditions(), Slot.Combination);
        Run->SetConditions(Start); // the new world's conditions, the run's start conditions
        Run->NewWorld();           // what "Neu" does
    }
    const std::vector<TConditionChange> Changes = Plan.ChangesFrom(Start);
    const std::uint64_t First = Run->Ticks(), Last = First + Options.Ticks;

    // A row with the conditions in force at its tick, when some condition leaves its default.
    const auto Row = [&Run, this](std::uint64_t Tick, const TStatistics& Stats) {
        const TStatisticsRow Line{Run->Seed(), Tick, Stats};
        return Columns.Empty() ? StatisticsRow(Line) : Columns.Row(Line, Run->ConditionsAt(Tick));
    };
    std::string Rows = Row(First, MeasureWorld(Run->World()));
    // What comes after tick First comes now: a loaded world's new conditions, a change after
    // that tick. The other changes come in the loop, each after its tick's row; without any,
    // the loop compares the tick with one that it never reaches.
    if (Loaded)
        Run->SetConditions(Start);
    auto Next = Changes.begin();
    if (Next != Changes.end() && Next->Tick == First)
        Run->SetConditions((Next++)->Conditions);
    constexpr std::uint64_t Never = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t ChangeTick = Next != Changes.end() ? Next->Tick : Never;

    // The film: the first tick's frame, then one after every FilmEvery-th tick. A film that
    // fails (a full disk) ends there, and the run goes on to its rows and other files.
    // With the overlays, each frame is painted over the world's picture; the trails are
    // recorded only over the TTrails::Length ticks before each frame, which is all that a
    // frame shows of them. In the loop one comparison, with RecordTick, stands for both.
    std::vector<std::string> Faults;
    TFilmWriter Film;
    const TOverlayOptions Overlays{Options.FilmColours, Options.FilmTrails, false};
    TFieldOverlays Painter;
    std::vector<std::uint32_t> Frame;
    std::uint64_t FrameTick = Never, RecordTick = Never;
    const auto AddFrame = [&] {
        std::span<const std::uint32_t> Pixels(Run->World().Picture.NativeData(),
                                              std::size_t(FieldWidth) * FieldHeight);
        if (Overlays.Any()) {
            Frame.resize(Pixels.size());
            Painter.Paint(*Run, Overlays, Frame.data());
            Pixels = Frame;
        }
        if (const auto Fault = Film.Add(Pixels)) {
            Faults.push_back(Fault->Message());
            FrameTick = RecordTick = Never;
            return;
        }
        FrameTick = NextMultiple(Run->Ticks(), Options.FilmEvery, Never);
        constexpr std::uint64_t Recorded = TTrails::Length - 1; // ticks before the frame's
        RecordTick = !Overlays.Trails || FrameTick == Never ? FrameTick
                     : FrameTick - Run->Ticks() > Recorded  ? FrameTick - Recorded
                                                            : Run->Ticks() + 1;
    };
    const auto AtRecordTick = [&] {
        if (Overlays.Trails)
            Painter.Record(*Run, Overlays);
        if (Run->Ticks() == FrameTick)
            AddFrame();
    };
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
        const std::string Combination = Plan.Name(Slot.Combination);
        const std::string Path =
            PathForRun(Options.FilmPath, Run->Seed(), Plan.Vary.empty() ? nullptr : &Combination);
        if (const auto Fault = Film.Open(Path)) {
            Faults.push_back(Fault->Message());
        } else {
            FrameTick = Run->Ticks();
            AtRecordTick();
        }
    }

    // Rows are handed over in batches, so that a run with a row every tick takes the lock
    // rarely; the first seed's rows still reach stdout within a fraction of a second.
    constexpr std::size_t Batch = 16384;      // bytes
    constexpr std::uint64_t CountEvery = 256; // ticks between updates of the shared count
    Publish(Slot, Rows);
    std::uint64_t Uncounted = 0;
    // Counted so that --ticks 18446744073709551615 cannot wrap the counter around.
    for (std::uint64_t Done = 0; Done < Options.Ticks; ++Done) {
        if (!Run->Step()) // what one timer event does
            break;        // at MaxTicks, after more than 2^63 ticks of a new world
        const std::uint64_t Tick = Run->Ticks();
        if (RowDue(Tick, Options.Every, Last)) {
            Rows += Row(Tick, Run->Measure());
            if (Rows.size() >= Batch)
                Publish(Slot, Rows);
        }
        if (Tick == ChangeTick) {
            Run->SetConditions((Next++)->Conditions);
            ChangeTick = Next != Changes.end() ? Next->Tick : Never;
        }
        if (Tick >= RecordTick)
            AtRecordTick();
        if (++Uncounted == CountEvery) {
            TicksDone.fetch_add(Uncounted, std::memory_order_relaxed);
            Uncounted = 0;
            if (Stop.load(std::memory_order_relaxed))
                return;
        }
    }
    TicksDone.fetch_add(Uncounted, std::memory_order_relaxed);
    if (Film.Recording())
        if (const auto Fault = Film.Finish())
            Faults.push_back(Fault->Message());
    if (Turn.Sweep) {
        Film.Abandon(); // a film that failed or was not begun holds nothing more
        Turn.Sweep = nullptr;
        EndFilm();
    }

    std::vector<std::pair<std::string, std::string>> Files;
    std::vector<std::string> Notes;
    try {
        for (const TTarget& Target : Targets) {
            const std::string& Template = Options.*Target.Path;
            if (Template.empty())
                continue;
            const std::string Combination = Plan.Name(Slot.Combination);
            std::string Path =
                PathForRun(Template, Run->Seed(), Plan.Vary.empty() ? nullptr : &Combination);
            const TWorld& World = Run->World();
            std::string Bytes;
            if (Target.Path == &TRunOptions::TablePath)
                Bytes = BeastTableCsv(World.Beasts);
            else if (Target.Path == &TRunOptions::PicturePath)
                Bytes = EncodePng(World.Picture);
            else if (Target.Path == &TRunOptions::SavePath)
                Bytes = EncodeWorldFile(*Run);
            else
                Bytes = PhylogenyFile(*Run, Path, Options, First, Notes);
            Files.emplace_back(std::move(Path), std::move(Bytes));
        }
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
        if (!Rows.empty()) {
            // The bar and the rows may share one terminal: clear the bar's line first and
            // push the rows out before the bar returns.
            Progress.Hide();
            Csv.PutWhole(Rows);
            if (Progress.Active())
                Csv.Flush();
            if (Csv.Failed())
                Stop = true;
        }
        if (Done && !Stop) {
            // The rows reach stdout before the files: a file may be stdout itself.
            Csv.Flush();
            for (const std::string& Fault : Front->Faults) {
                Progress.Hide();
                Complain(Err, Fault);
                FilesOk = false;
            }
            for (const auto& [Path, Bytes] : Front->Files)
                if (const auto Fault = WriteFileAtomically(Path, Bytes)) {
                    Progress.Hide();
                    Complain(Err, Fault->Message());
                    FilesOk = false;
                }
            for (const std::string& Note : Front->Notes) {
                Progress.Hide();
                Complain(Err, Note);
            }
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
