#include "Runner.h"

#include "Arguments.h"
#include "AtomicFile.h"
#include "BeastTableCsv.h"
#include "History.h"
#include "PngWriter.h"
#include "Quote.h"
#include "Run.h"
#include "StatisticsCsv.h"
#include "World.h"
#include "WorldFile.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wimmelfeld::runner {

namespace {

// Writes to a stream and remembers the first failure with its errno, so that a full disk or
// a closed pipe on stdout becomes exit status 1 instead of a silently short CSV.
class TOutput {
public:
    explicit TOutput(std::FILE* Stream) : Stream(Stream) {}

    void Put(const std::string& Text) {
        if (Fault == 0 && std::fwrite(Text.data(), 1, Text.size(), Stream) != Text.size())
            Fault = errno != 0 ? errno : EIO;
    }
    void Flush() {
        if (Fault == 0 && std::fflush(Stream) != 0)
            Fault = errno != 0 ? errno : EIO;
    }
    bool Failed() const { return Fault != 0; }
    int Error() const { return Fault; }

private:
    std::FILE* Stream;
    int Fault = 0;
};

void Complain(std::FILE* Err, const std::string& Message) {
    std::fprintf(Err, "wimmelfeld-run: %s\n", Message.c_str());
}

// True when A and B name one file that the second write would replace: where both exist, a
// regular file of the same device and inode (hard links, symbolic links and other spellings
// alike); where neither does, the same path once made absolute and normal ("./a" and "a",
// "d/../a"). One existing and one not are two files. A device or FIFO named twice (/dev/null,
// /dev/stdout) gets both writes, one after the other, as it would from two programs.
bool SameFile(const std::string& A, const std::string& B) {
    struct stat StatusA, StatusB;
    const bool HasA = stat(A.c_str(), &StatusA) == 0, HasB = stat(B.c_str(), &StatusB) == 0;
    if (HasA || HasB)
        return HasA && HasB && S_ISREG(StatusA.st_mode) && StatusA.st_dev == StatusB.st_dev &&
               StatusA.st_ino == StatusB.st_ino;
    namespace fs = std::filesystem;
    std::error_code FaultA, FaultB;
    const fs::path PathA = fs::weakly_canonical(fs::absolute(A, FaultA), FaultA);
    const fs::path PathB = fs::weakly_canonical(fs::absolute(B, FaultB), FaultB);
    return FaultA || FaultB ? A == B : PathA == PathB;
}

// The files a run writes after its last tick, in this order.
struct TTarget {
    const char* Option;
    const std::string TRunOptions::*Path;
};
constexpr TTarget Targets[] = {
    {"--table", &TRunOptions::TablePath},
    {"--picture", &TRunOptions::PicturePath},
    {"--save", &TRunOptions::SavePath},
};

// The number of cores this process may run on (its CPU affinity), at least 1.
unsigned UsableCores() {
    cpu_set_t Set;
    if (sched_getaffinity(0, sizeof Set, &Set) == 0)
        if (const int Count = CPU_COUNT(&Set); Count > 0)
            return unsigned(Count);
    return std::max(1u, std::thread::hardware_concurrency());
}

// One seed's run as the writer sees it: the rows it has produced and not yet written, its
// finished files, its faults.
struct TSeedRun {
    std::uint32_t Seed = 0;
    std::string Rows;
    std::vector<std::pair<std::string, std::string>> Files; // path, bytes
    std::vector<std::string> Faults;
    bool Done = false;
};

// The worlds of a run, each on a worker thread, and the one thread (the caller's) that writes
// what they produce: stdout in the order of the seeds, then each seed's files. Writing on one
// thread keeps the output's order fixed whatever the number of workers, and keeps the atomic
// writer's signal cleanup sound (the workers block the signals it handles).
class TSweep {
public:
    TSweep(const TRunOptions& Options, const TLoadedWorld* Loaded, std::uint64_t Count,
           unsigned Workers)
        : Options(Options), Loaded(Loaded), Count(Count), Workers(Workers),
          // Seeds started ahead of the one being written: enough to keep every worker busy
          // while one seed lags, few enough to bound the worlds and files held.
          Ahead(2 * std::uint64_t(Workers)), MaxWaiting(Workers * RowsPerWorker) {}

    // Runs every seed; CSV rows go to Csv, messages and the bar to Err. False when a file
    // could not be written.
    bool Run(TOutput& Csv, std::FILE* Err, TProgressBar& Progress);

private:
    std::uint32_t SeedAt(std::uint64_t Index) const {
        if (Options.Seeds.Count() > 0)
            return Options.Seeds.At(Index);
        return FirstSeed;
    }
    void Work();
    void RunWorld(TSeedRun& Slot);
    void Publish(TSeedRun& Slot, std::string& Rows);
    void Hold(TSeedRun& Slot, const std::string& Rows);
    bool Full(const TSeedRun& Slot) const;

public:
    std::uint32_t FirstSeed = 0; // the one seed of a run without --seeds

private:
    const TRunOptions& Options;
    const TLoadedWorld* Loaded;
    const std::uint64_t Count;
    const unsigned Workers;
    const std::uint64_t Ahead;
    // Rows held for the writer, in bytes: a seed's rows wait whole until its slot reaches the
    // front, so a row every tick would otherwise keep whole seeds in memory (130 MB a million
    // ticks). 4 MiB a worker (some 30 000 rows) lets a worker run far ahead of a lagging seed;
    // beyond that it waits, and a sweep stays within a few MB per worker whatever --every is.
    static constexpr std::size_t RowsPerWorker = std::size_t(4) << 20;
    const std::size_t MaxWaiting; // in all the slots behind the front

    std::mutex Lock;
    std::condition_variable Changed; // a slot gained rows or ended, rows were taken, a slot freed
    std::deque<TSeedRun> Slots;      // Slots[i] is seed number Written + i
    std::size_t Waiting = 0;         // bytes of rows in Slots[1] onwards
    std::uint64_t Written = 0;       // seeds whose output is complete
    std::uint64_t Started = 0;       // seeds handed to a worker
    std::atomic<bool> Stop{false};   // stdout failed: end every run
    std::atomic<std::uint64_t> TicksDone{0};
    std::atomic<std::uint64_t> SeedsDone{0};
};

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

void TSweep::RunWorld(TSeedRun& Slot) {
    // The history is kept only for --save, which writes it into the world file.
    auto Run = std::make_unique<TRun>(Slot.Seed);
    Run->KeepHistory(!Options.SavePath.empty());
    if (Loaded) {
        ApplyWorldFile(*Loaded, *Run);
        if (Options.Reseed) {
            Run->Randomize(*Options.Reseed);
            // Every row from the loaded tick on names the new seed, a history started there too.
            Run->TakeOver(*Options.Reseed, Run->Ticks(), Loaded->Run.History);
        }
    } else {
        Run->NewWorld(); // what "Neu" does
    }
    const std::uint64_t First = Run->Ticks(), Last = First + Options.Ticks;

    std::string Rows = StatisticsRow(Run->Seed(), First, MeasureWorld(Run->World()));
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
            Rows += StatisticsRow(Run->Seed(), Tick, Run->Measure());
            if (Rows.size() >= Batch)
                Publish(Slot, Rows);
        }
        if (++Uncounted == CountEvery) {
            TicksDone.fetch_add(Uncounted, std::memory_order_relaxed);
            Uncounted = 0;
            if (Stop.load(std::memory_order_relaxed))
                return;
        }
    }
    TicksDone.fetch_add(Uncounted, std::memory_order_relaxed);

    std::vector<std::pair<std::string, std::string>> Files;
    std::vector<std::string> Faults;
    try {
        for (const TTarget& Target : Targets) {
            const std::string& Template = Options.*Target.Path;
            if (Template.empty())
                continue;
            const TWorld& World = Run->World();
            std::string Bytes = Target.Path == &TRunOptions::TablePath ? BeastTableCsv(World.Beasts)
                                : Target.Path == &TRunOptions::PicturePath
                                    ? EncodePng(World.Picture)
                                    : EncodeWorldFile(*Run);
            Files.emplace_back(PathForSeed(Template, Run->Seed()), std::move(Bytes));
        }
    } catch (const std::exception& Error) {
        Faults.push_back(Error.what());
    }
    {
        const std::lock_guard Guard(Lock);
        Hold(Slot, Rows);
        Slot.Files = std::move(Files);
        Slot.Faults = std::move(Faults);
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
            Slot->Seed = SeedAt(Started++);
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
            Csv.Put(Rows);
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

} // namespace

int RunProgram(std::span<const std::string_view> Args, std::FILE* Out, std::FILE* Err,
               const TRunSettings& Settings) {
    const TParsed Parsed = ParseArguments(Args);
    if (Parsed.Command != TCommand::Run)
        return cli::Answer(Program, Parsed, Out, Err);
    const TRunOptions& Options = Parsed.Options;

    // The world to go on from, read and checked before anything else happens.
    std::unique_ptr<TLoadedWorld> Loaded;
    if (!Options.LoadPath.empty()) {
        std::string Bytes;
        if (const auto Fault = ReadWorldFile(Options.LoadPath, Bytes)) {
            Complain(Err, "cannot read " + QuoteShortened(Options.LoadPath) + ": " +
                              (Fault->Kind == TReadError::TKind::TooLarge
                                   ? "larger than any world file (" +
                                         std::to_string(MaxWorldFileSize >> 20) + " MiB)"
                                   : Fault->Reason()));
            return ExitFileError;
        }
        TDecodedWorld Decoded = DecodeWorldFile(Bytes);
        if (!Decoded.World) {
            Complain(Err, "--load: " + QuoteShortened(Options.LoadPath) + ": " +
                              Decoded.Error.Message());
            return ExitBadArguments;
        }
        Loaded = std::move(Decoded.World);
        // A world file holds at most MaxTicks, so the run's end must stay within it too.
        if (Options.Ticks > MaxTicks - Loaded->Run.Ticks) {
            Complain(Err, "--ticks: " + std::to_string(Options.Ticks) + " more ticks after tick " +
                              std::to_string(Loaded->Run.Ticks) + " would pass tick " +
                              std::to_string(MaxTicks) + ", the last a run counts");
            return ExitBadArguments;
        }
    }

    const std::uint64_t Count = Options.Seeds.Count() > 0 ? Options.Seeds.Count() : 1;
    const std::uint32_t OnlySeed = Loaded ? (Options.Reseed ? *Options.Reseed : Loaded->Run.Seed)
                                   : Options.Seed              ? *Options.Seed
                                   : Options.Seeds.Count() > 0 ? Options.Seeds.At(0)
                                                               : ClockSeed();

    // The files of the first seeds are checked before the run, so that a mistyped name or a
    // missing directory does not wait for the end of a long run; beyond that, checking every
    // seed would cost more than it finds.
    constexpr std::uint64_t CheckedSeeds = 1000;
    bool FilesOk = true;
    for (std::uint64_t I = 0; I < std::min(Count, CheckedSeeds) && FilesOk; ++I) {
        const std::uint32_t Seed = Options.Seeds.Count() > 0 ? Options.Seeds.At(I) : OnlySeed;
        std::vector<std::pair<const char*, std::string>> Paths;
        for (const TTarget& Target : Targets)
            if (!(Options.*Target.Path).empty())
                Paths.emplace_back(Target.Option, PathForSeed(Options.*Target.Path, Seed));
        // The second file written would replace the first.
        for (std::size_t A = 0; A < Paths.size(); ++A)
            for (std::size_t B = A + 1; B < Paths.size(); ++B)
                if (SameFile(Paths[A].second, Paths[B].second)) {
                    Complain(Err, std::string(Paths[B].first) + ": " +
                                      QuoteShortened(Paths[B].second) + " is the same file as " +
                                      Paths[A].first + " " + QuoteShortened(Paths[A].second) +
                                      " (give two different files)");
                    return ExitBadArguments;
                }
        for (const auto& [Option, Path] : Paths)
            if (const auto Fault = CheckWritable(Path)) {
                Complain(Err, Fault->Message());
                FilesOk = false;
            }
    }
    if (!FilesOk)
        return ExitFileError;

    const unsigned Jobs = Options.Jobs > 0 ? Options.Jobs : UsableCores();
    TSweep Sweep(Options, Loaded.get(), Count, unsigned(std::min<std::uint64_t>(Jobs, Count)));
    Sweep.FirstSeed = OnlySeed;

    TOutput Csv(Out);
    if (Options.Header)
        Csv.Put(std::string(StatisticsHeader) + '\n');
    {
        const std::uint64_t AllTicks =
            Options.Ticks > std::numeric_limits<std::uint64_t>::max() / Count
                ? std::numeric_limits<std::uint64_t>::max()
                : Options.Ticks * Count;
        TProgressBar Progress(Err, AllTicks, Settings.ProgressDelay,
                              Options.Seeds.Count() > 1 ? Count : 0);
        FilesOk = Sweep.Run(Csv, Err, Progress);
    }
    Csv.Flush();
    if (Csv.Failed()) {
        Complain(Err, std::string("cannot write standard output: ") + std::strerror(Csv.Error()));
        return ExitFileError;
    }
    return FilesOk ? ExitDone : ExitFileError;
}

} // namespace wimmelfeld::runner
