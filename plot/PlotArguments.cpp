/*
 * Builds wimmelfeld-plot's command line on cli::TCommandLine: a handler registered for each option
 * fills a TPlotOptions, and Parse returns what to do, with any text in Message. The help text
 * names sizes and limits, and the static_asserts tie them to the constants, so a changed constant
 * stops the build until the text follows.
 */
#include "PlotArguments.h"

#include "Combinations.h"
#include "Quote.h"
#include "StatisticsReader.h"

namespace wimmelfeld::plot {

namespace {

// A word starting with '-' other than the lone "-" is reported as an unknown option; any other
// extra word is reported as a second CSV, since one operand is taken.
cli::TRefusal RefuseWord(std::string_view Word) {
    if (Word.starts_with('-') && Word != "-")
        return {Shortened(Word), std::string(cli::UnknownOption)};
    return {QuoteShortened(Word), "more than one CSV (see --help)"};
}

} // namespace

// Program bundles the name, help function and refusal function that TCommandLine and cli::Answer
// use for their messages.
const cli::TProgram Program{"wimmelfeld-plot", HelpText, RefuseWord};

TParsed ParseArguments(std::span<const std::string_view> Args) {
    TParsed Result;
    TPlotOptions& Plot = Result.Options;
    cli::TCommandLine Line(Program);
    // The extension picks the format while parsing, so a path like out.txt is refused as a bad
    // argument before any input is read; an empty returned string accepts the path.
    Line.Value("-o,--output", cli::FileName(Plot.OutputPath, [&Plot](const std::string& Path) {
                   const auto Format = ChartFormatForPath(Path);
                   if (!Format)
                       return QuoteShortened(Path) + " has no known extension (.svg, .png or .pdf)";
                   Plot.Format = *Format;
                   return std::string();
               }));
    // Switches only set fields, so --shares and --pooled combine freely.
    Line.Switch("--shares", [&Plot] { Plot.View.Measure = charts::TTurnMeasure::Shares; });
    Line.Switch("--pooled", [&Plot] { Plot.View.Pooled = true; });
    Line.Operand("CSV", [&Plot](const std::string& Path) {
        // "-" maps to the empty path, which TPlotOptions treats as standard input, as it does a
        // missing operand.
        Plot.InputPath = Path == "-" ? std::string() : Path;
    });
    Line.HelpFlag("--help");
    Line.VersionFlag("--version");
    // Command tells the caller whether to run, answer help or version, or refuse.
    Result.Command = Line.Parse(Args, Result.Message);
    return Result;
}

// Ties the help's "1 GiB" to MaxInputSize.
static_assert(MaxInputSize == std::uint64_t(1) << 30, "the help text names 1 GiB");
// The text gives 156 plus 440 per column: three columns make 156 + 3 x 440 = 1476.
static_assert(MaxCombinations == 64 && ComparisonChartWidth(3) == 1476 &&
                  ComparisonColumnWidth == 440 && ComparisonChartWidth(1) == 156 + 440,
              "the help text names the figure's size and its most columns");

// Program holds this function and calls it for --help.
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
           "Rows with condition columns (wimmelfeld-run's --set, --vary and --change) may\n"
           "hold runs under several combinations of conditions, each seed once in each: a\n"
           "seed's rows come back with a lower tick under other conditions. A run belongs to\n"
           "the combination of its conditions at its first row, so that a change during the\n"
           "run does not split it. Several combinations are drawn side by side, up to 64: one\n"
           "column of the three panels per combination, in the order in which they first\n"
           "appear, named over it by the conditions that differ between them\n"
           "(\"garden-radius 20\"), all on the same axes; the seeds of each are summed up as\n"
           "above. One combination is drawn as rows without condition columns are.\n"
           "\n"
           "  -o, --output FILE  write the figure to FILE, as SVG, PNG or PDF by its extension\n"
           "                     .svg, .png or .pdf (default wimmelfeld.svg); 1000 x 900\n"
           "                     pixels, or for several combinations 900 high and 440 wide per\n"
           "                     column and 156 more (1476 x 900 for three)\n"
           "  --shares           draw the turn panels as the shares of the region's beasts\n"
           "                     whose habit (most likely turn) is each turn, stacked to\n"
           "                     100 %; several seeds stack the median shares, scaled to sum\n"
           "                     to 100\n"
           "  --pooled           pool mirror turns: 60 with 300 and 120 with 240 degrees\n"
           "                     (\"leichte Kurve\", \"scharfe Kurve\", \"Umkehr\",\n"
           "                     \"geradeaus\"), and add a panel of the mean turning angle\n"
           "                     per region (0 straight on, 180 turning back); with --shares\n"
           "                     the pooled shares\n"
           "  --help             show this text\n"
           "  --version          show the version\n"
           "\n"
           "Examples:\n"
           "  wimmelfeld-run --seed 7 --ticks 1000000 --every 1000 | wimmelfeld-plot -o "
           "seed7.svg\n"
           "  for s in 1 2 3; do wimmelfeld-run --seed $s --ticks 100000; done | wimmelfeld-plot\n"
           "  wimmelfeld-run --vary garden-radius=20,49,80 --seeds 1-10 --ticks 100000 |\n"
           "    wimmelfeld-plot -o radius.svg\n"
           "  wimmelfeld-plot --shares --pooled -o habits.png sweep.csv\n"
           "\n"
           "Exit status: 0 done, 1 a file could not be read or written, 2 bad arguments or\n"
           "input that is not the runner's CSV (the message names the line), is larger\n"
           "than 1 GiB or holds more than 64 combinations of conditions.\n";
}

} // namespace wimmelfeld::plot
