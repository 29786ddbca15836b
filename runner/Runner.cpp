#include "Runner.h"

#include "Arguments.h"
#include "AtomicFile.h"
#include "ConditionOptions.h"
#include "FilmWriter.h"
#include "Quote.h"
#include "RunFiles.h"
#include "StatisticsCsv.h"
#include "Sweep.h"
#include "WorldFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sched.h>
#include <sys/stat.h>

namespace wimmelfeld::runner {

namespace {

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

// The number of cores this process may run on (its CPU affinity), at least 1.
unsigned UsableCores() {
    cpu_set_t Set;
    if (sched_getaffinity(0, sizeof Set, &Set) == 0)
        if (const int Count = CPU_COUNT(&Set); Count > 0)
            return unsigned(Count);
    return std::max(1u, std::thread::hardware_concurrency());
}

// --conditions: the list on Out, exit status 0, or 1 when Out cannot take it.
int ListConditions(std::FILE* Out, std::FILE* Err) {
    TOutput Text(Out);
    Text.Put(ConditionListText());
    Text.Flush();
    if (Text.Failed()) {
        Complain(Err, std::string("cannot write standard output: ") + std::strerror(Text.Error()));
        return ExitFileError;
    }
    return ExitDone;
}

// The ticks of the changes: none before the run's first tick First (a loaded world's past),
// none after its last tick Last, where it would never be made. A change after tick Last itself
// is made after the last row, so that a world saved with --save goes on under it.
std::optional<std::string> CheckChangeTicks(const TConditionPlan& Plan, std::uint64_t First,
                                            std::uint64_t Last) {
    if (Plan.Changes.empty())
        return std::nullopt;
    const std::uint64_t Earliest = Plan.Changes.front().Tick, Latest = Plan.Changes.back().Tick;
    if (Earliest < First)
        return "--change: tick " + std::to_string(Earliest) +
               " has already passed (the loaded world is at tick " + std::to_string(First) + ")";
    if (Latest > Last)
        return "--change: tick " + std::to_string(Latest) + " is after the run's last tick " +
               std::to_string(Last) + ", so the change would never be made";
    return std::nullopt;
}

} // namespace

int RunProgram(std::span<const std::string_view> Args, std::FILE* Out, std::FILE* Err,
               const TRunSettings& Settings) {
    const TParsed Parsed = ParseArguments(Args);
    if (Parsed.Command != TCommand::Run)
        return cli::Answer(Program, Parsed, Out, Err);
    const TRunOptions& Options = Parsed.Options;
    if (Options.ListConditions)
        return ListConditions(Out, Err);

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
        // The tree goes on from the file's; a world saved without one has no ids to go on from.
        if (!Options.PhylogenyPath.empty() && !Loaded->Run.Lineage) {
            Complain(Err, "--phylogeny: " + QuoteShortened(Options.LoadPath) +
                              " carries no tree of descent (saved by an older version or by a "
                              "run without a lineage); start a new world to write one");
            return ExitFileError;
        }
        // A pruned tree has dropped the lines that died out: they cannot be kept any more.
        if (Options.PhylogenyAll && !Loaded->Run.Lineage->KeepsAll()) {
            Complain(Err, "--phylogeny-all: the tree of " + QuoteShortened(Options.LoadPath) +
                              " keeps only the ancestors of the living (save the world with "
                              "--phylogeny-all to keep every beast)");
            return ExitFileError;
        }
        // A world file holds at most MaxTicks, so the run's end must stay within it too.
        if (Options.Ticks > MaxTicks - Loaded->Run.Ticks) {
            Complain(Err, "--ticks: " + std::to_string(Options.Ticks) + " more ticks after tick " +
                              std::to_string(Loaded->Run.Ticks) + " would pass tick " +
                              std::to_string(MaxTicks) + ", the last a run counts");
            return ExitBadArguments;
        }
    }

    // The conditions of every run, checked before anything is written, and the columns that
    // they add to the CSV. A loaded world brings its own conditions, in force and recorded.
    TConditions Base;
    TConditionColumns Columns;
    std::uint64_t FirstTick = 0;
    if (Loaded) {
        TRun Past;
        ApplyWorldFile(*Loaded, Past);
        Base = Past.Conditions();
        Columns.Add(Past);
        FirstTick = Past.Ticks();
    }
    if (const auto Fault =
            CheckChangeTicks(Options.Conditions, FirstTick, FirstTick + Options.Ticks)) {
        Complain(Err, *Fault);
        return ExitBadArguments;
    }
    if (const auto Fault = Options.Conditions.Check(Base)) {
        Complain(Err, Fault->Argument + ": " + Fault->Reason);
        return ExitBadArguments;
    }
    Options.Conditions.AddColumns(Columns);

    // The runs of the sweep to make: all, or those --runs names.
    const std::uint64_t FirstRun = Options.Runs ? Options.Runs->First - 1 : 0;
    const std::uint64_t Count =
        Options.Runs ? Options.Runs->Last - Options.Runs->First + 1 : SweepRuns(Options);
    const std::uint32_t OnlySeed = Loaded ? (Options.Reseed ? *Options.Reseed : Loaded->Run.Seed)
                                   : Options.Seed              ? *Options.Seed
                                   : Options.Seeds.Count() > 0 ? Options.Seeds.At(0)
                                                               : ClockSeed();

    // The files of the first seeds are checked before the run, so that a mistyped name or a
    // missing directory does not wait for the end of a long run; beyond that, checking every
    // seed would cost more than it finds.
    constexpr std::uint64_t CheckedSeeds = 1000;
    bool FilesOk = true;
    const std::uint64_t SeedsPerCombination = std::max<std::uint64_t>(Options.Seeds.Count(), 1);
    for (std::uint64_t I = FirstRun; I < FirstRun + std::min(Count, CheckedSeeds) && FilesOk; ++I) {
        const std::uint64_t SeedIndex = I % SeedsPerCombination;
        const std::uint32_t Seed =
            Options.Seeds.Count() > 0 ? Options.Seeds.At(SeedIndex) : OnlySeed;
        const std::string Combination = Options.Conditions.Name(I / SeedsPerCombination);
        const std::string* Vary = Options.Conditions.Vary.empty() ? nullptr : &Combination;
        std::vector<std::pair<const char*, std::string>> Paths;
        for (const TTarget& Target : Targets)
            if (!(Options.*Target.Path).empty())
                Paths.emplace_back(Target.Option, PathForRun(Options.*Target.Path, Seed, Vary));
        if (!Options.FilmPath.empty())
            Paths.emplace_back("--film", PathForRun(Options.FilmPath, Seed, Vary));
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
        for (const auto& [Option, Path] : Paths) {
            // A film is made during the run, into a regular file beside which its temporary
            // file can be made.
            std::string Fault;
            if (std::string_view(Option) == "--film") {
                if (const auto Film = CheckFilmPath(Path))
                    Fault = Film->Message();
            } else if (const auto File = CheckWritable(Path)) {
                Fault = File->Message();
            }
            if (!Fault.empty()) {
                Complain(Err, Fault);
                FilesOk = false;
            }
        }
    }
    if (!FilesOk)
        return ExitFileError;

    const unsigned Jobs = Options.Jobs > 0 ? Options.Jobs : UsableCores();
    TSweep Sweep(Options, Loaded.get(), Columns, FirstRun, Count,
                 unsigned(std::min<std::uint64_t>(Jobs, Count)));
    Sweep.FirstSeed = OnlySeed;

    TOutput Csv(Out);
    if (Options.Header)
        Csv.Put(Columns.Header() + '\n'); // StatisticsHeader when every condition kept its default
    {
        const std::uint64_t AllTicks =
            Options.Ticks > std::numeric_limits<std::uint64_t>::max() / Count
                ? std::numeric_limits<std::uint64_t>::max()
                : Options.Ticks * Count;
        // A sweep of conditions counts its runs, one of seeds its seeds.
        TProgressBar Progress(
            Err, AllTicks, Settings.ProgressDelay,
            Options.Seeds.Count() > 1 || Options.Conditions.Combinations() > 1 ? Count : 0,
            Options.Conditions.Combinations() > 1 ? "runs" : "seeds");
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
