#include "Plotter.h"

#include "AtomicFile.h"
#include "ChartFile.h"
#include "Combinations.h"
#include "PlotArguments.h"
#include "Quote.h"
#include "StatisticsReader.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace wimmelfeld::plot {

namespace {

void Complain(std::FILE* Err, const std::string& Message) {
    std::fprintf(Err, "wimmelfeld-plot: %s\n", Message.c_str());
}

struct TCloseFile {
    void operator()(std::FILE* File) const { std::fclose(File); }
};

// Stream read into Reader until its end or a refusal; false with Fault set when reading
// fails. Only the rows are kept, not the text.
bool ReadInto(std::FILE* Stream, TStatisticsReader& Reader, int& Fault) {
    char Buffer[1 << 16];
    std::size_t Count;
    errno = 0;
    while ((Count = std::fread(Buffer, 1, sizeof Buffer, Stream)) > 0)
        if (!Reader.Read(std::string_view(Buffer, Count)))
            return true;
    if (std::ferror(Stream)) {
        Fault = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

// The figure of the rows: that of the history window for runs of one combination of
// conditions, else one column of it per combination, each thinned on its own.
std::string FigureOf(TReadResult Read, const std::vector<TCombination>& Combinations,
                     TChartFormat Format, charts::TTurnView View) {
    if (Combinations.size() <= 1)
        return ChartFileBytes(ThinRows(std::move(Read.Rows), MaxChartRows), {}, Format, {}, View);
    std::vector<std::vector<TStatisticsRow>> Rows;
    for (const TCombination& Combination : Combinations)
        Rows.push_back(ThinRows(CombinationRows(Read, Combination), MaxChartRows));
    Read = {}; // every combination's rows thinned: the rows read go before the drawing
    std::vector<TChartColumn> Columns;
    for (std::size_t I = 0; I < Combinations.size(); ++I)
        Columns.push_back({CombinationName(Combinations, I), Rows[I]});
    return ComparisonFileBytes(Columns, Format, View);
}

int Plot(const TPlotOptions& Options, std::FILE* In, std::FILE* Err,
         const TPlotSettings& Settings) {
    // Before reading: a pipe from a long run should not end in a figure that has nowhere to go.
    if (const auto Fault = CheckWritable(Options.OutputPath)) {
        Complain(Err, Fault->Message());
        return ExitFileError;
    }

    const bool FromFile = !Options.InputPath.empty();
    const std::string Source = FromFile ? QuoteShortened(Options.InputPath) : "standard input";
    // Closed however the reading ends, std::bad_alloc included.
    const std::unique_ptr<std::FILE, TCloseFile> File(
        FromFile ? std::fopen(Options.InputPath.c_str(), "rb") : nullptr);
    int Fault = errno;
    if (FromFile && !File) {
        Complain(Err, "cannot read " + Source + ": " + std::strerror(Fault));
        return ExitFileError;
    }
    TStatisticsReader Reader(Settings.MaxInputSize);
    if (!ReadInto(FromFile ? File.get() : In, Reader, Fault)) {
        Complain(Err, "cannot read " + Source + ": " + std::strerror(Fault));
        return ExitFileError;
    }

    TReadResult Read = Reader.Finish();
    if (Read.Error) {
        const std::string Where =
            Read.Error->Line > 0 ? Source + ", line " + std::to_string(Read.Error->Line) : Source;
        Complain(Err, Where + ": " + Read.Error->Reason);
        return ExitBadInput;
    }

    const std::vector<TCombination> Combinations = SplitByCombination(Read);
    if (Combinations.size() > MaxCombinations) {
        Complain(Err, Source + ": " + std::to_string(Combinations.size()) +
                          " combinations of conditions, more than the " +
                          std::to_string(MaxCombinations) +
                          " columns that a figure holds (plot a part of the sweep at a time)");
        return ExitBadInput;
    }
    try {
        if (const auto WriteFault =
                WriteFileAtomically(Options.OutputPath, FigureOf(std::move(Read), Combinations,
                                                                 Options.Format, Options.View))) {
            Complain(Err, WriteFault->Message());
            return ExitFileError;
        }
    } catch (const std::bad_alloc&) {
        throw; // PlotProgram's message
    } catch (const std::exception& Error) {
        Complain(Err, Error.what());
        return ExitFileError;
    }
    return ExitDone;
}

} // namespace

std::vector<TStatisticsRow> ThinRows(std::vector<TStatisticsRow> Rows, std::size_t Most) {
    assert(Most >= 2);
    if (Rows.size() <= Most)
        return Rows;
    std::vector<std::uint64_t> Ticks;
    Ticks.reserve(Rows.size());
    for (const TStatisticsRow& Row : Rows)
        Ticks.push_back(Row.Tick);
    std::sort(Ticks.begin(), Ticks.end());
    Ticks.erase(std::unique(Ticks.begin(), Ticks.end()), Ticks.end());
    if (Ticks.size() <= Most)
        return Rows;
    // Ticks 0, k, 2k, ... before the last, and the last: ceil((Size - 1) / k) + 1 ticks, which
    // is Most or fewer from k = ceil((Size - 1) / (Most - 1)) on.
    const std::size_t Stride = (Ticks.size() - 2) / (Most - 1) + 1;
    std::vector<std::uint64_t> KeptTicks;
    KeptTicks.reserve(Most);
    for (std::size_t I = 0; I + 1 < Ticks.size(); I += Stride)
        KeptTicks.push_back(Ticks[I]);
    KeptTicks.push_back(Ticks.back());
    std::erase_if(Rows, [&KeptTicks](const TStatisticsRow& Row) {
        return !std::binary_search(KeptTicks.begin(), KeptTicks.end(), Row.Tick);
    });
    return Rows;
}

int PlotProgram(std::span<const std::string_view> Args, std::FILE* In, std::FILE* Out,
                std::FILE* Err, const TPlotSettings& Settings) {
    const TParsed Parsed = ParseArguments(Args);
    if (Parsed.Command != TCommand::Run)
        return cli::Answer(Program, Parsed, Out, Err);
    // The rows of MaxInputSize bytes take some 1.4 GB (more in a file of the shortest rows);
    // where the machine grants less, the program ends with a message rather than an abort.
    try {
        return Plot(Parsed.Options, In, Err, Settings);
    } catch (const std::bad_alloc&) {
        Complain(Err, "out of memory: the rows do not fit (let wimmelfeld-run write fewer rows, "
                      "with a larger --every)");
        return ExitFileError;
    }
}

} // namespace wimmelfeld::plot
