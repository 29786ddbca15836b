// The names that a save offers before the user types one: the plain names of the window's file
// dialogs, and the page's downloads, which carry the run's seed and tick (SaveFileName) since a
// download folder holds many a run's files and no dialog asks for a name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace wimmelfeld::figure {

constexpr std::string_view HistoryFileName = "verlauf.csv"; // the history's rows
constexpr std::string_view FieldFileName = "feld.png";      // the field's picture
constexpr std::string_view ChartSvgName = "verlauf.svg";    // the chart as vectors (the window)
constexpr std::string_view ChartPngName = "verlauf.png";    // the chart as a picture (the page)
constexpr std::string_view WorldFileName = "welt.png";      // the whole world
constexpr std::string_view TreeFileName = "stammbaum.csv";  // the tree of descent
// The tree as Newick: the name with the extension of the Newick filter, as the window's file
// dialog gives a name typed without one.
constexpr std::string_view TreeNewickName = "stammbaum.nwk";

// The names above by the page's names of what is saved, for the web module.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> SaveNames{{
    {"history", HistoryFileName},
    {"picture", FieldFileName},
    {"chart", ChartPngName},
    {"chartSvg", ChartSvgName},
    {"world", WorldFileName},
    {"tree", TreeFileName},
    {"treeNewick", TreeNewickName},
}};

// The page's name for What (a name of SaveNames) of the run with Seed at tick Tick: the plain
// name with "-SEED-tTICK" before its extension, "welt-7-t1770436.png"; the history's without
// the tick, as it holds every tick from the start, "verlauf-7.csv". Empty for an unknown What.
std::string SaveFileName(std::string_view What, std::uint32_t Seed, std::uint64_t Tick);

} // namespace wimmelfeld::figure
