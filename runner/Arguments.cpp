#include "Arguments.h"

#include "Quote.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace wimmelfeld::runner {

namespace {

constexpr std::uint64_t AnyCount = std::numeric_limits<std::uint64_t>::max();

constexpr std::uint64_t AnySeed = std::numeric_limits<std::uint32_t>::max();

bool AllDigits(std::string_view Text) {
    return !Text.empty() &&
           std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

// Decimal digits only. A minus sign before digits is read as a negative number, which lies
// below every range here; anything else that is not digits is not a whole number.
std::string CheckNumber(std::uint64_t Min, std::uint64_t Max, std::string_view Text,
                        std::uint64_t& Value) {
    const std::string Quoted = QuoteShortened(Text);
    const std::string Range =
        " is out of range (" + std::to_string(Min) + " to " + std::to_string(Max) + ")";
    if (Text.size() > 1 && Text[0] == '-' && AllDigits(Text.substr(1)))
        return Quoted + Range;
    if (!AllDigits(Text))
        return Quoted + " is not a whole number (decimal digits only)";
    std::uint64_t Number = 0;
    for (char C : Text) {
        const std::uint64_t Digit = std::uint64_t(C - '0');
        if (Number > (AnyCount - Digit) / 10)
            return Quoted + Range; // beyond 64 bits
        Number = Number * 10 + Digit;
    }
    if (Number < Min || Number > Max)
        return Quoted + Range;
    Value = Number;
    return {};
}

template <typename T> struct TNumberType { using Type = T; };
template <typename T> struct TNumberType<std::optional<T>> { using Type = T; };

// A number from Min to Max into Target. Not CLI11's own reading of numbers, which takes "0x10"
// as 16, "010" as 8 and a sign.
template <typename T> cli::TReader Number(std::uint64_t Min, std::uint64_t Max, T& Target) {
    return [Min, Max, &Target](const std::string& Text) {
        std::uint64_t Value = 0;
        std::string Fault = CheckNumber(Min, Max, Text, Value);
        if (Fault.empty())
            Target = typename TNumberType<T>::Type(Value);
        return Fault;
    };
}

cli::TRefusal RefuseWord(std::string_view Word) {
    if (Word.starts_with('-'))
        return {Shortened(Word), std::string(cli::UnknownOption)};
    return {QuoteShortened(Word), "stray argument (see --help)"};
}

// A sweep writes one file of each kind per seed, so its names must differ by the seed.
std::optional<cli::TRefusal> CheckPlaceholders(const TRunOptions& Run) {
    if (Run.Seeds.Count() > 1)
        for (const auto& [Name, Path] :
             {std::pair{"--table", &Run.TablePath}, std::pair{"--picture", &Run.PicturePath},
              std::pair{"--save", &Run.SavePath}})
            if (!Path->empty() && Path->find(SeedPlaceholder) == std::string::npos)
                return cli::TRefusal{Name, QuoteShortened(*Path) +
                                               " needs {seed} in its name when several seeds run"};
    return std::nullopt;
}

} // namespace

const cli::TProgram Program{"wimmelfeld-run", HelpText, RefuseWord};

std::string PathForSeed(std::string_view Path, std::uint32_t Seed) {
    const std::string Digits = std::to_string(Seed);
    std::string Result;
    for (std::size_t Start = 0;;) {
        const std::size_t Found = Path.find(SeedPlaceholder, Start);
        Result += Path.substr(Start, Found - Start);
        if (Found == std::string_view::npos)
            return Result;
        Result += Digits;
        Start = Found + SeedPlaceholder.size();
    }
}

TParsed ParseArguments(std::span<const std::string_view> Args) {
    TParsed Result;
    TRunOptions& Run = Result.Options;
    cli::TCommandLine Line(Program);
    CLI::Option* Seed = Line.Value("--seed", Number(0, AnySeed, Run.Seed));
    CLI::Option* Seeds = Line.Value(
        "--seeds", [&Run](const std::string& Text) { return ParseSeedList(Text, Run.Seeds); });
    Line.Value("--jobs", Number(1, MaxJobs, Run.Jobs));
    Line.Value("--ticks", Number(0, AnyCount, Run.Ticks));
    Line.Value("--every", Number(1, AnyCount, Run.Every));
    Line.Value("--table", cli::FileName(Run.TablePath));
    Line.Value("--picture", cli::FileName(Run.PicturePath));
    Line.Value("--save", cli::FileName(Run.SavePath));
    CLI::Option* Load = Line.Value("--load", cli::FileName(Run.LoadPath));
    CLI::Option* Reseed = Line.Value("--reseed", Number(0, AnySeed, Run.Reseed));
    Line.Switch("--no-header", [&Run] { Run.Header = false; });
    Line.HelpFlag("-h,--help");
    Line.VersionFlag("-V,--version");

    Line.Excludes(Seeds, Seed, "cannot be given with --seed (one seed or a list)");
    Line.Excludes(Seed, Load,
                  "a loaded world goes on with its own random source (--reseed N gives it a new "
                  "seed)");
    Line.Excludes(Seeds, Load,
                  "cannot be given with --load (one world is loaded; --reseed N branches it)");
    Line.Needs(Reseed, Load, "only with --load (a new world takes --seed)");

    Result.Command = Line.Parse(Args, Result.Message);
    if (Result.Command == TCommand::Run)
        if (const auto Fault = CheckPlaceholders(Run)) {
            Result.Command = TCommand::Refuse;
            Result.Message = Line.Line(*Fault);
        }
    return Result;
}

std::string HelpText() {
    return "Usage: wimmelfeld-run [--seed N | --seeds LIST] [--jobs N] [--ticks N] [--every N]\n"
           "                      [--table FILE] [--picture FILE] [--save FILE] [--no-header]\n"
           "       wimmelfeld-run --load FILE [--reseed N] [--ticks N] ...\n"
           "\n"
           "Makes a new Wimmelfeld world and runs it for a number of ticks without a window.\n"
           "Writes CSV statistics to standard output: a row after the new world (tick 0),\n"
           "after every N-th tick and after the last tick; the mean turn chances come for all\n"
           "beasts, for those in the garden and for those on the open field. To see the run\n"
           "as a chart:\n"
           "\n"
           "  wimmelfeld-run --seed 7 --ticks 1000000 --every 1000 | wimmelfeld-plot -o seed7.svg\n"
           "\n"
           "  --seed N        seed of the random source, 0 to 4294967295 (default: taken from\n"
           "                  the clock; every row shows the seed, so the run can be repeated)\n"
           "  --seeds LIST    run one world for each seed of LIST, such as 1-100,250: seeds and\n"
           "                  ranges joined by commas, each seed once; the rows come ordered by\n"
           "                  seed as LIST gives them, then by tick, under one header\n"
           "  --jobs N        run up to N worlds at once, 1 to 1024 (default: one per core);\n"
           "                  the output is the same for every N\n"
           "  --ticks N       ticks to run, 0 or more (default 10000)\n"
           "  --every N       a statistics row after every N-th tick, 1 or more (default 1000)\n"
           "  --table FILE    after the last tick, write the beast table to FILE as CSV\n"
           "  --picture FILE  after the last tick, write the field picture to FILE as an\n"
           "                  800 x 600 PNG\n"
           "  --save FILE     after the last tick, write the world to FILE: the field as a PNG\n"
           "                  that carries the whole state, to go on from with --load\n"
           "  --load FILE     go on from a world written by --save (or saved in the window)\n"
           "                  instead of a new world; the ticks count on from the saved ones,\n"
           "                  and the first row is the loaded world's\n"
           "  --reseed N      with --load: seed the random source anew with N, to branch\n"
           "                  several futures from one saved past\n"
           "  --no-header     leave out the CSV header, to append to the rows of other runs\n"
           "  -h, --help      show this text\n"
           "  -V, --version   show the version\n"
           "\n"
           "A value follows its option as \"--seed 7\" or \"--seed=7\"; numbers are decimal "
           "digits.\n"
           "With several seeds, FILE must contain {seed}, which is replaced by each run's seed\n"
           "(--table 'run-{seed}.csv'); it may be used with one seed as well.\n"
           "A device or FIFO (/dev/stdout) is written directly; other files appear only when\n"
           "complete, and --table, --picture and --save must name different files.\n"
           "Exit status: 0 done, 1 a file could not be read or written, 2 bad arguments or a\n"
           "file that is not a sound world file.\n";
}

} // namespace wimmelfeld::runner
