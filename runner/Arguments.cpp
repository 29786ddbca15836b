#include "Arguments.h"

#include "Quote.h"
#include "VersionText.h"

#include <algorithm>
#include <array>
#include <limits>

#ifndef WIMMELFELD_VERSION
#define WIMMELFELD_VERSION "unknown"
#endif

namespace wimmelfeld::runner {

namespace {

enum class TKind {
    Number,
    Path,
    SeedList,
    Switch, // on when given, parsing goes on
    Flag,   // --help, --version: decides the command at once
};

struct TOption {
    std::string_view Name;
    TKind Kind;
    std::uint64_t Min = 0; // for numbers
    std::uint64_t Max = 0;
};

constexpr std::uint64_t AnyCount = std::numeric_limits<std::uint64_t>::max();

constexpr std::uint64_t AnySeed = std::numeric_limits<std::uint32_t>::max();

constexpr std::array<TOption, 16> Options{{
    {"--seed", TKind::Number, 0, AnySeed},
    {"--seeds", TKind::SeedList},
    {"--jobs", TKind::Number, 1, MaxJobs},
    {"--ticks", TKind::Number, 0, AnyCount},
    {"--every", TKind::Number, 1, AnyCount},
    {"--table", TKind::Path},
    {"--picture", TKind::Path},
    {"--save", TKind::Path},
    {"--load", TKind::Path},
    {"--reseed", TKind::Number, 0, AnySeed},
    {"--no-header", TKind::Switch},
    {"--help", TKind::Flag},
    {"--version", TKind::Flag},
    {"-h", TKind::Flag}, // short for --help
    {"-V", TKind::Flag}, // short for --version
}};

const TOption* FindOption(std::string_view Name) {
    for (const TOption& O : Options)
        if (O.Name == Name)
            return &O;
    return nullptr;
}

bool AllDigits(std::string_view Text) {
    return !Text.empty() &&
           std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

// Decimal digits only. A minus sign before digits is read as a negative number, which lies
// below every range here; anything else that is not digits is not a whole number.
std::string CheckNumber(const TOption& Option, std::string_view Text, std::uint64_t& Value) {
    const std::string Quoted = QuoteShortened(Text);
    const std::string Range = " is out of range (" + std::to_string(Option.Min) + " to " +
                              std::to_string(Option.Max) + ")";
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
    if (Number < Option.Min || Number > Option.Max)
        return Quoted + Range;
    Value = Number;
    return {};
}

TParsed Refuse(std::string_view Argument, std::string_view Reason) {
    TParsed Result;
    Result.Command = TCommand::Refuse;
    Result.Message = "wimmelfeld-run: " + std::string(Argument) + ": " + std::string(Reason);
    return Result;
}

// The options that exclude or need one another, once all are read.
TParsed CheckCombination(const TParsed& Parsed) {
    const TRunOptions& Run = Parsed.Options;
    const bool Listed = Run.Seeds.Count() > 0;
    if (Run.Seed && Listed)
        return Refuse("--seeds", "cannot be given with --seed (one seed or a list)");
    if (!Run.LoadPath.empty() && Run.Seed)
        return Refuse("--seed", "a loaded world goes on with its own random source "
                                "(--reseed N gives it a new seed)");
    if (!Run.LoadPath.empty() && Listed)
        return Refuse("--seeds", "cannot be given with --load (one world is loaded; "
                                 "--reseed N branches it)");
    if (Run.Reseed && Run.LoadPath.empty())
        return Refuse("--reseed", "only with --load (a new world takes --seed)");
    if (Run.Seeds.Count() > 1)
        for (const auto& [Name, Path] :
             {std::pair{"--table", &Run.TablePath}, std::pair{"--picture", &Run.PicturePath},
              std::pair{"--save", &Run.SavePath}})
            if (!Path->empty() && Path->find(SeedPlaceholder) == std::string::npos)
                return Refuse(Name, QuoteShortened(*Path) +
                                        " needs {seed} in its name when several seeds run");
    return Parsed;
}

} // namespace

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
    std::array<bool, Options.size()> Seen{};

    for (std::size_t I = 0; I < Args.size(); ++I) {
        const std::string_view Argument = Args[I];
        if (!Argument.starts_with('-'))
            return Refuse(QuoteShortened(Argument), "stray argument (see --help)");

        std::string_view Name = Argument;
        std::string_view Value;
        bool HasValue = false;
        if (const auto Equals = Argument.find('=');
            Argument.starts_with("--") && Equals != std::string_view::npos) {
            Name = Argument.substr(0, Equals);
            Value = Argument.substr(Equals + 1);
            HasValue = true;
        }
        const TOption* Option = FindOption(Name);
        if (!Option)
            return Refuse(Shortened(Name), "unknown option (see --help)");

        if (Option->Kind == TKind::Flag || Option->Kind == TKind::Switch) {
            if (HasValue)
                return Refuse(Name, "takes no value");
            if (Option->Kind == TKind::Flag) {
                Result.Command =
                    Name == "--help" || Name == "-h" ? TCommand::Help : TCommand::Version;
                return Result;
            }
        }

        if (!HasValue && Option->Kind != TKind::Switch) {
            // The next argument is the value unless it is another option: "--table --seed 3"
            // is far more likely a forgotten file name than a file called "--seed".
            if (I + 1 >= Args.size() || Args[I + 1].starts_with("--"))
                return Refuse(Name, "missing value");
            Value = Args[++I];
        }

        bool& Again = Seen[std::size_t(Option - Options.data())];
        if (Again)
            return Refuse(Name, "given more than once");
        Again = true;

        if (Option->Kind == TKind::Switch) {
            Run.Header = false; // --no-header, the only switch
            continue;
        }
        if (Option->Kind == TKind::Path) {
            if (Value.empty())
                return Refuse(Name, "empty file name");
            std::string& Path = Name == "--table"     ? Run.TablePath
                                : Name == "--picture" ? Run.PicturePath
                                : Name == "--save"    ? Run.SavePath
                                                      : Run.LoadPath;
            Path = std::string(Value);
            continue;
        }
        if (Option->Kind == TKind::SeedList) {
            if (const std::string Fault = ParseSeedList(Value, Run.Seeds); !Fault.empty())
                return Refuse(Name, Fault);
            continue;
        }

        std::uint64_t Number = 0;
        if (const std::string Fault = CheckNumber(*Option, Value, Number); !Fault.empty())
            return Refuse(Name, Fault);
        if (Name == "--seed")
            Run.Seed = std::uint32_t(Number);
        else if (Name == "--reseed")
            Run.Reseed = std::uint32_t(Number);
        else if (Name == "--jobs")
            Run.Jobs = unsigned(Number);
        else if (Name == "--ticks")
            Run.Ticks = Number;
        else
            Run.Every = Number;
    }
    return CheckCombination(Result);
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

std::string VersionText() {
    return wimmelfeld::VersionText("wimmelfeld-run");
}

} // namespace wimmelfeld::runner
