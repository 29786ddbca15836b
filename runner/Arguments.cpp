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

enum class TKind { Number, Path, Flag };

struct TOption {
    std::string_view Name;
    TKind Kind;
    std::uint64_t Min = 0; // for numbers
    std::uint64_t Max = 0;
};

constexpr std::uint64_t AnyCount = std::numeric_limits<std::uint64_t>::max();

constexpr std::array<TOption, 9> Options{{
    {"--seed", TKind::Number, 0, std::numeric_limits<std::uint32_t>::max()},
    {"--ticks", TKind::Number, 0, AnyCount},
    {"--every", TKind::Number, 1, AnyCount},
    {"--table", TKind::Path},
    {"--picture", TKind::Path},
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

} // namespace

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

        if (Option->Kind == TKind::Flag) {
            if (HasValue)
                return Refuse(Name, "takes no value");
            Result.Command = Name == "--help" || Name == "-h" ? TCommand::Help : TCommand::Version;
            return Result;
        }

        if (!HasValue) {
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

        if (Option->Kind == TKind::Path) {
            if (Value.empty())
                return Refuse(Name, "empty file name");
            (Name == "--table" ? Run.TablePath : Run.PicturePath) = std::string(Value);
            continue;
        }

        std::uint64_t Number = 0;
        if (const std::string Fault = CheckNumber(*Option, Value, Number); !Fault.empty())
            return Refuse(Name, Fault);
        if (Name == "--seed")
            Run.Seed = std::uint32_t(Number);
        else if (Name == "--ticks")
            Run.Ticks = Number;
        else
            Run.Every = Number;
    }
    return Result;
}

std::string HelpText() {
    return "Usage: wimmelfeld-run [--seed N] [--ticks N] [--every N] [--table FILE] "
           "[--picture FILE]\n"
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
           "  --ticks N       ticks to run, 0 or more (default 10000)\n"
           "  --every N       a statistics row after every N-th tick, 1 or more (default 1000)\n"
           "  --table FILE    after the last tick, write the beast table to FILE as CSV\n"
           "  --picture FILE  after the last tick, write the field picture to FILE as an\n"
           "                  800 x 600 PNG\n"
           "  -h, --help      show this text\n"
           "  -V, --version   show the version\n"
           "\n"
           "A value follows its option as \"--seed 7\" or \"--seed=7\"; numbers are decimal "
           "digits.\n"
           "A device or FIFO (/dev/stdout) is written directly; other files appear only when\n"
           "complete, and --table and --picture must name different files.\n"
           "Exit status: 0 done, 1 a file could not be written, 2 bad arguments.\n";
}

std::string VersionText() {
    return wimmelfeld::VersionText("wimmelfeld-run");
}

} // namespace wimmelfeld::runner
