#include "Plotter.h"

#include "AtomicFile.h"
#include "ChartFile.h"
#include "PlotArguments.h"
#include "Quote.h"
#include "StatisticsReader.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

namespace wimmelfeld::plot {

namespace {

void Complain(std::FILE* Err, const std::string& Message) {
    std::fprintf(Err, "wimmelfeld-plot: %s\n", Message.c_str());
}

// All of Stream, or the errno of the failure.
std::optional<std::string> ReadAll(std::FILE* Stream, int& Fault) {
    std::string Text;
    char Buffer[1 << 16];
    std::size_t Count;
    errno = 0;
    while ((Count = std::fread(Buffer, 1, sizeof Buffer, Stream)) > 0)
        Text.append(Buffer, Count);
    if (std::ferror(Stream)) {
        Fault = errno != 0 ? errno : EIO;
        return std::nullopt;
    }
    return Text;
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
                std::FILE* Err) {
    const TParsed Parsed = ParseArguments(Args);
    if (Parsed.Command != TCommand::Run)
        return cli::Answer(Program, Parsed, Out, Err);
    const TPlotOptions& Options = Parsed.Options;

    // Before reading: a pipe from a long run should not end in a figure that has nowhere to go.
    if (const auto Fault = CheckWritable(Options.OutputPath)) {
        Complain(Err, Fault->Message());
        return ExitFileError;
    }

    const bool FromFile = !Options.InputPath.empty();
    const std::string Source = FromFile ? Quote(Options.InputPath) : "standard input";
    std::FILE* Input = FromFile ? std::fopen(Options.InputPath.c_str(), "rb") : In;
    int Fault = errno;
    if (!Input) {
        Complain(Err, "cannot read " + Source + ": " + std::strerror(Fault));
        return ExitFileError;
    }
    const std::optional<std::string> Text = ReadAll(Input, Fault);
    if (FromFile)
        std::fclose(Input);
    if (!Text) {
        Complain(Err, "cannot read " + Source + ": " + std::strerror(Fault));
        return ExitFileError;
    }

    TReadResult Read = ReadStatistics(*Text);
    if (Read.Error) {
        Complain(Err,
                 Source + ", line " + std::to_string(Read.Error->Line) + ": " + Read.Error->Reason);
        return ExitBadInput;
    }

    try {
        const std::vector<TStatisticsRow> Rows = ThinRows(std::move(Read.Rows), MaxChartRows);
        if (const auto WriteFault =
                WriteFileAtomically(Options.OutputPath, ChartFileBytes(Rows, Options.Format))) {
            Complain(Err, WriteFault->Message());
            return ExitFileError;
        }
    } catch (const std::exception& Error) {
        Complain(Err, Error.what());
        return ExitFileError;
    }
    return ExitDone;
}

} // namespace wimmelfeld::plot
