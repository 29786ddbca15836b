// Text as messages quote it: 'like this', so that blanks and empty values show.
#pragma once

#include <string>
#include <string_view>

namespace wimmelfeld {

// Appends rather than uses operator+ on a literal, which trips a false -Wrestrict in GCC 12.
inline std::string Quote(std::string_view Text) {
    std::string Quoted;
    Quoted.reserve(Text.size() + 2);
    Quoted += '\'';
    Quoted += Text;
    Quoted += '\'';
    return Quoted;
}

} // namespace wimmelfeld
