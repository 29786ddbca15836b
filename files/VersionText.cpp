#include "VersionText.h"

#ifndef WIMMELFELD_VERSION
// Without a version given at build time, the text still compiles and reads "unknown".
#define WIMMELFELD_VERSION "unknown"
#endif

namespace wimmelfeld {

std::string VersionText(std::string_view Program) {
    std::string Text(Program);
    // The adjacent literals join when compiled, so WIMMELFELD_VERSION must expand to a string
    // literal.
    Text += " " WIMMELFELD_VERSION "\n"
            "Copyright (C) 2026 Wimmelfeld-Team\n"
            "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n";
    return Text;
}

} // namespace wimmelfeld
