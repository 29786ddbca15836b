#include "Runner.h"

#include "Arguments.h"
#include "AtomicFile.h"
#include "Quote.h"
#include "StatisticsCsv.h"
#include "Sweep.h"
#include "WorldFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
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
