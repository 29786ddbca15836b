#include "PlotArguments.h"

#include "Quote.h"
#include "StatisticsReader.h"
#include "VersionText.h"

#ifndef WIMMELFELD_VERSION
#define WIMMELFELD_VERSION "unknown"
#endif

namespace wimmelfeld::plot {

namespace {

TParsed Refuse(std::string_view Argument, std::string_view Reason) {
    TParsed Result;
    Result.Command = TCommand::Refuse;
    Result.Message = "wimmelfeld-plot: " + std::string(Argument) + ": " + std::string(Reason);
    return Result;
}

} // namespace

TParsed ParseArguments(std::span<const std::string_view> Args) {
    TParsed Result;
    TPlotOptions& Plot = Result.Options;
    bool OutputSeen = false;
    bool InputSeen = false;

    for (std::size_t I = 0; I < Args.size(); ++I) {
        const std::string_view Argument = Args[I];
        if (Argument == "-" || !Argument.starts_with('-')) {
            if (InputSeen)
                return Refuse(QuoteShortened(Argument), "more than one CSV (see --help)");
            InputSeen = true;
            Plot.InputPath = Argument == "-" ? std::string() : std::string(Argument);
            continue;
        }

        std::string_view Name = Argument;
        std::string_view Value;
        bool HasValue = false;
        if (const auto Equals = Argument.find('=');
            Argument.starts_with("--") && Equals != std::string_view::npos) {
            Name = Argument.substr(0, Equals);
            Value = Argument.substr(Equals + 1);
            HasValue = true;
        }
        if (Name == "--help" || Name == "--version") {
            if (HasValue)
                return Refuse(Name, "takes no value");
            Result.Command = Name == "--help" ? TCommand::Help : TCommand::Version;
            return Result;
        }
        if (Name != "-o" && Name != "--output")
            return Refuse(Shortened(Name), "unknown option (see --help)");

        if (!HasValue) {
            // "-o --help" is far more likely a forgotten file name than a file called so.
            if (I + 1 >= Args.size() || Args[I + 1].starts_with("--"))
                return Refuse(Name, "missing value");
            Value = Args[++I];
        }
        if (OutputSeen)
            return Refuse(Name, "given more than once");
        OutputSeen = true;
        if (Value.empty())
            return Refuse(Name, "empty file name");
        const auto Format = ChartFormatForPath(Value);
        if (!Format)
            return Refuse(Name,
                          QuoteShortened(Value) + " has no known extension (.svg, .png or .pdf)");
        Plot.OutputPath = std::string(Value);
        Plot.Format = *Format;
    }
    return Result;
}

static_assert(MaxInputSize == std::uint64_t(1) << 30, "the help text names 1 GiB");

std::string HelpText() {
    return "Usage: wimmelfeld-plot [-o FILE] [CSV]\n"
           "\n"
           "Draws the statistics that wimmelfeld-run writes (or the history window saves) as\n"
           "a figure of three panels over the ticks: the population, all beasts and those in\n"
           "the garden; the mean turn chances of the beasts in the garden; and those of the\n"
           "beasts on the open field. Reads CSV from the file CSV, or from standard input when\n"
           "CSV is missing or \"-\", 1 GiB at most (some 8 million rows). Needs no display.\n"
           "\n"
           "The CSV may hold several seeds, each seed's rows together (one run after another;\n"
           "a repeated header line is skipped). Several seeds are drawn as the median of each\n"
           "line across the seeds with a band from the first to the third quartile; the\n"
           "figure names the number of seeds.\n"
           "\n"
           "  -o, --output FILE  write the figure to FILE, as SVG, PNG or PDF by its extension\n"
           "                     .svg, .png or .pdf (default wimmelfeld.svg); 1000 x 900 pixels\n"
           "  --help             show this text\n"
           "  --version          show the version\n"
           "\n"
           "Examples:\n"
           "  wimmelfeld-run --seed 7 --ticks 1000000 --every 1000 | wimmelfeld-plot -o "
           "seed7.svg\n"
           "  for s in 1 2 3; do wimmelfeld-run --seed $s --ticks 100000; done | wimmelfeld-plot\n"
           "\n"
           "Exit status: 0 done, 1 a file could not be read or written, 2 bad arguments or\n"
           "input that is not the runner's CSV (the message names the line) or is larger\n"
           "than 1 GiB.\n";
}

std::string VersionText() {
    return wimmelfeld::VersionText("wimmelfeld-plot");
}

} // namespace wimmelfeld::plot
