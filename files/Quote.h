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

// Text cut for a message when it is longer than MaxShown bytes: its first and last bytes with
// "..." between, cut where no UTF-8 character is split. A path keeps its file name's end.
constexpr std::size_t MaxShown = 120;
inline std::string Shortened(std::string_view Text) {
    if (Text.size() <= MaxShown)
        return std::string(Text);
    const auto Continues = [](char C) { return (static_cast<unsigned char>(C) & 0xC0) == 0x80; };
    std::size_t Head = MaxShown / 2;
    while (Head > 0 && Continues(Text[Head]))
        --Head;
    std::size_t Tail = Text.size() - (MaxShown - 3 - MaxShown / 2);
    while (Tail < Text.size() && Continues(Text[Tail]))
        ++Tail;
    std::string Cut(Text.substr(0, Head));
    Cut += "...";
    Cut += Text.substr(Tail);
    return Cut;
}

inline std::string QuoteShortened(std::string_view Text) {
    return Quote(Shortened(Text));
}

} // namespace wimmelfeld
