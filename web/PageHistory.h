// The history as the page's chart reads it: the rows up to the tick the run stands at
// (RowsUpToNow) as columns of numbers, one double per row, and the marks drawn over them (the
// changes of the running world's conditions, the new common ancestors, the ancestor now). Kept
// as plain arrays so that the page reads them as typed arrays over the module's memory: no text
// on the way. Plain C++ without emscripten, so that the native tests drive it too.
#pragma once

#include "Run.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace wimmelfeld {

// The columns, in this order; each of the turn and habit groups holds turns 1..6.
enum class TPageColumn : int {
    Tick,
    Population,
    InGarden,
    GardenTurn,                           // 6 columns: the garden's mean chances in percent
    FieldTurn = GardenTurn + GeneCount,   // 6: the open field's
    GardenHabit = FieldTurn + GeneCount,  // 6: the shares of the garden's habits in percent
    FieldHabit = GardenHabit + GeneCount, // 6: the open field's
    GardenAngle = FieldHabit + GeneCount, // the garden's mean turning angle in degrees
    FieldAngle,
    Count,
};
constexpr int PageColumnCount = int(TPageColumn::Count);

class TPageHistory {
public:
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    // Reads Run's rows and marks anew. Version goes up when anything a chart shows differs
    // from the last Update (the ticks, a value, a mark), and only then: a view that remembers
    // it draws again only when there is something new.
    void Update(const TRun& Run);
    std::uint32_t Version() const { return FVersion; }

    std::size_t RowCount() const { return FRows; }
    // Every column, one after the other in TPageColumn's order, RowCount() values each.
    std::span<const double> Values() const { return FValues; }
    // Column's value in each row, NaN where the row has none: a region's turns, habits and
    // angle where it holds no beast, the habits of a row that knows none (HabitsKnown false),
    // every turn of an empty world. Ticks are exact below 2^53. Valid until the next Update.
    std::span<const double> Column(TPageColumn Column) const;
    std::span<const double> Column(TPageColumn Group, int Turn) const; // Turn 1..6
    // The ticks after which a condition of the running world changed (ConditionChangeTicks)
    // and those of the rows at which the common ancestor changed (MrcaJumps).
    std::span<const double> Changes() const { return FChanges; }
    std::span<const double> Coalescences() const { return FCoalescences; }
    // The tick the common ancestor of the living now was born at (the last row's, the run's
    // now); NaN when there is none.
    double MrcaTick() const { return FMrcaTick; }

private:
    std::uint32_t FVersion = 0;
    std::size_t FRows = 0;
    std::vector<double> FValues; // column by column, FRows each
    std::vector<double> FChanges;
    std::vector<double> FCoalescences;
    double FMrcaTick = NaN;
    // The next Update's values, kept to reuse their memory.
    std::vector<double> FNextValues, FNextChanges, FNextCoalescences;
};

} // namespace wimmelfeld
