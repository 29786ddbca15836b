// Statistics rows held in a third of a TStatisticsRow's bytes, for a reader of millions of them
// (wimmelfeld-plot): what the CSV writes with two decimals kept as whole hundredths, each row
// given back exactly as it was put in, double for double.
#pragma once

#include "Statistics.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace wimmelfeld {

class TCompactRows {
public:
    void push_back(const TStatisticsRow& Row);
    std::size_t size() const { return Count; }
    bool empty() const { return Count == 0; }
    void clear();
    // Row I as it was put in.
    TStatisticsRow operator[](std::size_t I) const;
    std::uint64_t TickAt(std::size_t I) const { return At(I).Tick; }
    std::uint32_t SeedAt(std::size_t I) const { return At(I).Seed; }
    // Bytes held, for the benchmarks and the README's figures.
    std::size_t Bytes() const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TStatisticsRow;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TStatisticsRow;
        const_iterator(const TCompactRows* Rows, std::size_t I) : Rows(Rows), I(I) {}
        TStatisticsRow operator*() const { return (*Rows)[I]; }
        const_iterator& operator++() {
            ++I;
            return *this;
        }
        bool operator==(const const_iterator& Other) const { return I == Other.I; }

    private:
        const TCompactRows* Rows;
        std::size_t I;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, Count}; }

private:
    // A row's means, shares and counts as the CSV writes them, 104 bytes: the chances and
    // shares (0 to 100, two decimals) as hundredths in 16 bits, the generation's and energy's
    // means as hundredths in 32 bits. A row with a value that does not fit (more decimals from
    // another program, a mean above 42 949 672.95) is kept whole in Wide, Mrca its index there.
    struct TCompact {
        std::uint64_t Tick = 0;
        std::uint64_t Mrca = 0;
        std::uint32_t Seed = 0;
        std::int32_t Population = 0, InGarden = 0, GenerationMax = 0;
        std::uint32_t GenerationMean = 0, EnergyMean = 0;
        std::array<std::uint16_t, 5 * GeneCount> Percent{}; // three turn means, two shares
        std::uint8_t Flags = 0;
    };
    static constexpr std::uint8_t HabitsKnownFlag = 1, MrcaFlag = 2, WideFlag = 4;
    // Rows in chunks, so that growing never copies them nor holds them twice.
    static constexpr std::size_t ChunkRows = std::size_t(1) << 15;

    const TCompact& At(std::size_t I) const { return Chunks[I / ChunkRows][I % ChunkRows]; }

    std::vector<std::unique_ptr<TCompact[]>> Chunks;
    std::size_t Count = 0;
    std::vector<TStatisticsRow> Wide;
};

} // namespace wimmelfeld
