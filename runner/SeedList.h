// The seeds of a sweep, as written after --seeds: single seeds and inclusive ranges separated
// by commas, such as "1-100,250,4000000000-4000000009", run in the order written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wimmelfeld::runner {

struct TSeedRange {
    std::uint32_t First = 0;
    std::uint32_t Last = 0; // First <= Last
    friend bool operator==(const TSeedRange&, const TSeedRange&) = default;
};

class TSeedList {
public:
    TSeedList() = default;
    explicit TSeedList(std::vector<TSeedRange> Ranges);

    // Seeds in all, up to 2^32.
    std::uint64_t Count() const { return Total; }
    // The Index-th seed in the order written, Index below Count(). Logarithmic in the number
    // of ranges, so that a sweep of 0-4294967295 needs no list of four billion seeds.
    std::uint32_t At(std::uint64_t Index) const;
    const std::vector<TSeedRange>& Ranges() const { return Parts; }

private:
    std::vector<TSeedRange> Parts;
    std::vector<std::uint64_t> Before; // seeds in the parts before each part
    std::uint64_t Total = 0;
};

// Reads Text into List. On a fault returns the reason (without the option's name): an empty
// part, a part that is not digits or digits-digits, a seed above 4294967295, a range running
// backwards, or a seed that the list names twice (two equal seeds or overlapping ranges).
std::string ParseSeedList(std::string_view Text, TSeedList& List);

} // namespace wimmelfeld::runner
