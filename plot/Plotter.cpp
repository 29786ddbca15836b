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

#include <sys/stat.h>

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
    // Only the rows drawn are unpacked; the rows read go before the drawing.
    if (Combinations.size() <= 1) {
        const std::pair<std::size_t, std::size_t> All{0, Read.Rows.size()};
        const std::vector<TStatisticsRow> Rows = ThinRows(Read.Rows, {&All, 1}, MaxChartRows);
        Read = {};
        return ChartFileBytes(Rows, {}, Format, {}, View);
    }
    std::vector<std::vector<TStatisticsRow>> Rows;
    for (const TCombination& Combination : Combinations)
        Rows.push_back(ThinRows(Read.Rows, Combination.Runs, MaxChartRows));
    Read = {};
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
    // A file is refused by its size before a byte is read; a pipe when the limit is reached.
    struct stat Status;
    if (fstat(fileno(FromFile ? File.get() : In), &Status) == 0 && S_ISREG(Status.st_mode) &&
        std::uint64_t(Status.st_size) > Settings.MaxInputSize) {
        Complain(Err, Source + ": " + InputTooLarge(Settings.MaxInputSize));
        return ExitBadInput;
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
    if (Read.Skipped)
        Complain(Err, "warning: " + Source + ", line " + std::to_string(Read.Skipped->Line) +
                          " skipped: an incomplete last line (" + Read.Skipped->Reason +
                          "), as a run stopped while writing it leaves");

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

namespace {

void SortUnique(std::vector<std::uint64_t>& Ticks) {
    std::sort(Ticks.begin(), Ticks.end());
    Ticks.erase(std::unique(Ticks.begin(), Ticks.end()), Ticks.end());
}

// Of Ticks, rising and distinct, those that ThinRows keeps: all of them when they are Most or
// fewer.
std::vector<std::uint64_t> KeptTicks(std::vector<std::uint64_t> Ticks, std::size_t Most) {
    assert(Most >= 2);
    if (Ticks.size() <= Most)
        return Ticks;
    // Ticks 0, k, 2k, ... before the last, and the last: ceil((Size - 1) / k) + 1 ticks, which
    // is Most or fewer from k = ceil((Size - 1) / (Most - 1)) on.
    const std::size_t Stride = (Ticks.size() - 2) / (Most - 1) + 1;
    std::vector<std::uint64_t> Kept;
    Kept.reserve(Most);
    for (std::size_t I = 0; I + 1 < Ticks.size(); I += Stride)
        Kept.push_back(Ticks[I]);
    Kept.push_back(Ticks.back());
    return Kept;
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
    SortUnique(Ticks);
    if (Ticks.size() <= Most)
        return Rows;
    const std::vector<std::uint64_t> Kept = KeptTicks(std::move(Ticks), Most);
    std::erase_if(Rows, [&Kept](const TStatisticsRow& Row) {
        return !std::binary_search(Kept.begin(), Kept.end(), Row.Tick);
    });
    return Rows;
}

std::vector<TStatisticsRow> ThinRows(const TCompactRows& Rows,
                                     std::span<const std::pair<std::size_t, std::size_t>> Ranges,
                                     std::size_t Most) {
    // The distinct ticks, without a word per row: a run's ticks rise, so only the runs' repeats
    // of each other's ticks pile up, and they are squeezed out as the list grows.
    std::vector<std::uint64_t> Ticks;
    std::size_t Squeezed = 0;
    for (const auto& [First, End] : Ranges)
        for (std::size_t I = First; I < End; ++I) {
            const std::uint64_t Tick = Rows.TickAt(I);
            if (Ticks.empty() || Ticks.back() != Tick)
                Ticks.push_back(Tick);
            if (Ticks.size() > 2 * Squeezed + (std::size_t(1) << 16)) {
                SortUnique(Ticks);
                Squeezed = Ticks.size();
            }
        }
    SortUnique(Ticks);
    const std::vector<std::uint64_t> Kept = KeptTicks(std::move(Ticks), Most);
    std::vector<TStatisticsRow> Thinned;
    for (const auto& [First, End] : Ranges)
        for (std::size_t I = First; I < End; ++I)
            if (std::binary_search(Kept.begin(), Kept.end(), Rows.TickAt(I)))
                Thinned.push_back(Rows[I]);
    return Thinned;
}

int PlotProgram(std::span<const std::string_view> Args, std::FILE* In, std::FILE* Out,
                std::FILE* Err, const TPlotSettings& Settings) {
    const TParsed Parsed = ParseArguments(Args);
    if (Parsed.Command != TCommand::Run)
        return cli::Answer(Program, Parsed, Out, Err);
    // The rows of MaxInputSize bytes take some 550 MB (up to 2.2 GB in a file of the shortest
    // rows, those of an empty world);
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
