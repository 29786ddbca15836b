// The names that a save offers before the user types one: the same in the window's file
// dialogs and the page's downloads.
#pragma once

#include <array>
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

} // namespace wimmelfeld::figure
