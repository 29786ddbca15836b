/*
 * Parses the text given after --seeds into ranges of seeds and builds a list that maps a position
 * in the sweep to its seed. ParseSeedList splits the text at commas, reads each part as one seed
 * or as two seeds joined by a dash, and rejects faults. The TSeedList constructor then stores, for
 * each range, how many seeds come before it. At then uses these counts to find a seed by binary
 * search instead of by storing every seed.
 */
#include "SeedList.h"

#include "Quote.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace wimmelfeld::runner {

// Ranges 1-100,250 give Before {0, 100} and Total 101.
TSeedList::TSeedList(std::vector<TSeedRange> Ranges) : Parts(std::move(Ranges)) {
    Before.reserve(Parts.size());
    for (const TSeedRange& Part : Parts) {
        assert(Part.First <= Part.Last);
        Before.push_back(Total);
        // The sum is widened to 64 bits before adding 1, so 0-4294967295 counts 4294967296 seeds
        // without wrapping.
        Total += std::uint64_t(Part.Last) - Part.First + 1;
    }
}

std::uint32_t TSeedList::At(std::uint64_t Index) const {
    assert(Index < Total);
    // The last part that starts at or before Index.
    const auto Part = std::upper_bound(Before.begin(), Before.end(), Index) - 1;
    // With Before {0, 100}, Index 100 finds part 1 and returns 250 + (100 - 100) = 250. Before[0]
    // is 0 and Index is below Total, so the step back never goes before the first part.
    const TSeedRange& Range = Parts[std::size_t(Part - Before.begin())];
    return std::uint32_t(Range.First + (Index - *Part));
}

namespace {

// A seed: decimal digits, 0 to 4294967295. Returns the reason when Text is none.
std::string ReadSeed(std::string_view Text, std::uint32_t& Seed) {
    if (Text.empty() ||
        !std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; }))
        return QuoteShortened(Text) + " is not a seed (decimal digits, or two joined by '-')";
    // Every character has already been checked to be a digit, and the value is checked after each
    // one. It therefore stays below 2^32 * 10 and cannot overflow 64 bits.
    std::uint64_t Value = 0;
    for (char C : Text) {
        Value = Value * 10 + std::uint64_t(C - '0');
        if (Value > std::numeric_limits<std::uint32_t>::max())
            return QuoteShortened(Text) + " is out of range (0 to 4294967295)";
    }
    Seed = std::uint32_t(Value);
    return {};
}

std::string Describe(const TSeedRange& Range) {
    return Range.First == Range.Last
               ? std::to_string(Range.First)
               : std::to_string(Range.First) + "-" + std::to_string(Range.Last);
}

} // namespace

std::string ParseSeedList(std::string_view Text, TSeedList& List) {
    std::vector<TSeedRange> Ranges;
    for (std::size_t Start = 0;;) {
        // When no comma is left, find returns npos and min clamps it to the end, so the last part
        // runs to the end of Text.
        const std::size_t Comma = std::min(Text.find(',', Start), Text.size());
        const std::string_view Part = Text.substr(Start, Comma - Start);
        // An empty Text gives "empty seed list", while "1,,2" reports an empty part at character
        // 3.
        if (Part.empty())
            return Text.empty() ? std::string("empty seed list")
                                : "empty part at character " + std::to_string(Start + 1) + " of " +
                                      QuoteShortened(Text);
        TSeedRange Range;
        const std::size_t Dash = Part.find('-');
        if (Dash == std::string_view::npos) {
            if (std::string Fault = ReadSeed(Part, Range.First); !Fault.empty())
                return Fault;
            Range.Last = Range.First;
        } else {
            std::string Fault = ReadSeed(Part.substr(0, Dash), Range.First);
            if (Fault.empty())
                Fault = ReadSeed(Part.substr(Dash + 1), Range.Last);
            // A dash at either end, or a second dash, makes the whole part malformed. "5-" is
            // reported as such rather than by the empty half's reason.
            if (!Fault.empty())
                return Dash == 0 || Dash + 1 == Part.size() ||
                               Part.find('-', Dash + 1) != std::string_view::npos
                           ? QuoteShortened(Part) +
                                 " is not a seed (decimal digits, or two joined by '-')"
                           : Fault;
            if (Range.First > Range.Last)
                return "range " + QuoteShortened(Part) + " runs backwards (write " +
                       std::to_string(Range.Last) + "-" + std::to_string(Range.First) + ")";
        }
        Ranges.push_back(Range);
        if (Comma == Text.size())
            break;
        Start = Comma + 1;
    }

    // A seed named twice would run the same world twice and give its rows twice.
    std::vector<TSeedRange> Sorted = Ranges;
    // The sort works on a copy so that Ranges keeps the written order for the run. Once sorted by
    // First, comparing each range with its neighbour is enough: the first overlap always involves
    // the range just before.
    std::sort(Sorted.begin(), Sorted.end(),
              [](const TSeedRange& A, const TSeedRange& B) { return A.First < B.First; });
    for (std::size_t I = 1; I < Sorted.size(); ++I)
        if (Sorted[I].First <= Sorted[I - 1].Last)
            return "seed " + std::to_string(Sorted[I].First) + " is named twice (in " +
                   Describe(Sorted[I - 1]) + " and " + Describe(Sorted[I]) + ")";
    // List is assigned only on success, so a fault leaves it unchanged.
    List = TSeedList(std::move(Ranges));
    return {};
}

} // namespace wimmelfeld::runner
