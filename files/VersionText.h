// What every program of the project answers to --version: its name and version, the
// copyright and the licence, in the form that GNU programs use (and that man-page tools read).
#pragma once

#include <string>
#include <string_view>

namespace wimmelfeld {

// Program is the name the program is installed under, e.g. "wimmelfeld-run". The text ends
// with a newline.
std::string VersionText(std::string_view Program);

} // namespace wimmelfeld
