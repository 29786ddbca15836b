#include "Runner.h"

#include "Arguments.h"
#include "AtomicFile.h"
#include "BeastTableCsv.h"
#include "PngWriter.h"
#include "Quote.h"
#include "StatisticsCsv.h"
#include "World.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include <sys/stat.h>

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

} // namespace

int RunProgram(std::span<const std::string_view> Args, std::FILE* Out, std::FILE* Err,
               const TRunSettings& Settings) {
    const TParsed Parsed = ParseArguments(Args);
    switch (Parsed.Command) {
    case TCommand::Refuse:
        std::fprintf(Err, "%s\n", Parsed.Message.c_str());
        return ExitBadArguments;
    case TCommand::Help:
    case TCommand::Version: {
        TOutput Text(Out);
        Text.Put(Parsed.Command == TCommand::Help ? HelpText() : VersionText());
        Text.Flush();
        if (Text.Failed()) {
            Complain(Err,
                     std::string("cannot write standard output: ") + std::strerror(Text.Error()));
            return ExitFileError;
        }
        return ExitDone;
    }
    case TCommand::Run:
        break;
    }
    const TRunOptions& Options = Parsed.Options;
    // The second file written would replace the first.
    if (!Options.TablePath.empty() && !Options.PicturePath.empty() &&
        SameFile(Options.TablePath, Options.PicturePath)) {
        Complain(Err, "--picture: " + QuoteShortened(Options.PicturePath) +
                          " is the same file as --table " + QuoteShortened(Options.TablePath) +
                          " (give two different files)");
        return ExitBadArguments;
    }

    // A missing directory should stop the run before its ticks, not after them.
    bool FilesOk = true;
    for (const std::string* Path : {&Options.TablePath, &Options.PicturePath})
        if (!Path->empty())
            if (const auto Fault = CheckWritable(*Path)) {
                Complain(Err, Fault->Message());
                FilesOk = false;
            }
    if (!FilesOk)
        return ExitFileError;

    const std::uint32_t Seed = Options.Seed ? *Options.Seed : ClockSeed();
    TWorld World(Seed);
    World.NewWorld(); // what "Neu" does

    TOutput Csv(Out);
    Csv.Put(std::string(StatisticsHeader) + '\n');
    Csv.Put(StatisticsRow(Seed, 0, MeasureWorld(World)));
    {
        TProgressBar Progress(Err, Options.Ticks, Settings.ProgressDelay);
        // Counted so that --ticks 18446744073709551615 cannot wrap the counter around.
        for (std::uint64_t Done = 0; Done < Options.Ticks && !Csv.Failed();) {
            World.StepWorld(); // what one timer event does
            const std::uint64_t Tick = ++Done;
            if (RowDue(Tick, Options.Every, Options.Ticks)) {
                // The bar and the rows may share one terminal: clear the bar's line first and
                // push the row out before the bar returns.
                Progress.Hide();
                Csv.Put(StatisticsRow(Seed, Tick, MeasureWorld(World)));
                if (Progress.Active())
                    Csv.Flush();
            }
            Progress.Update(Tick);
        }
    }
    Csv.Flush();
    if (Csv.Failed()) {
        Complain(Err, std::string("cannot write standard output: ") + std::strerror(Csv.Error()));
        return ExitFileError;
    }

    try {
        if (!Options.TablePath.empty())
            if (const auto Fault =
                    WriteFileAtomically(Options.TablePath, BeastTableCsv(World.Beasts))) {
                Complain(Err, Fault->Message());
                FilesOk = false;
            }
        if (!Options.PicturePath.empty())
            if (const auto Fault =
                    WriteFileAtomically(Options.PicturePath, EncodePng(World.Picture))) {
                Complain(Err, Fault->Message());
                FilesOk = false;
            }
    } catch (const std::exception& Error) {
        Complain(Err, Error.what());
        FilesOk = false;
    }
    return FilesOk ? ExitDone : ExitFileError;
}

} // namespace wimmelfeld::runner
