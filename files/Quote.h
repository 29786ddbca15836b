// Input as messages show it: a short piece, cut where no character is split, with every byte
// that a terminal would act on or could not show written as an escape, so that a message
// stays one short line of plain text whatever the input held (a NUL, which would end a
// message printed with "%s"; a carriage return; a colour sequence; 20 MB in one field).
//
// The escapes, each standing for one byte: \0 (NUL), \t, \n, \r, \\ (the backslash itself, so
// that an escape in the output always means an escape), and \xHH with two lower-case hex
// digits for the other bytes below 0x20, for DEL, for both bytes of a C1 control (U+0080 to
// U+009F, which some terminals obey) and for each byte that is not part of a valid UTF-8
// character. Everything else, the quote character included, is shown as itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace wimmelfeld {

// Bytes of a message that show one piece of input at most, escapes included.
constexpr std::size_t MaxShown = 120;

namespace quote_detail {

// Length of the valid UTF-8 character of two or more bytes that starts at Text[At], or 0.
inline std::size_t Utf8Length(std::string_view Text, std::size_t At) {
    const auto Byte = [&Text](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
    const unsigned char Lead = Byte(At);
    std::size_t Length = 0;
    unsigned char Low = 0x80, High = 0xBF; // the range of the second byte
    if (Lead >= 0xC2 && Lead <= 0xDF)
        Length = 2;
    else if (Lead >= 0xE0 && Lead <= 0xEF)
        Length = 3;
    else if (Lead >= 0xF0 && Lead <= 0xF4)
        Length = 4;
    else
        return 0;
    // No overlong forms, no surrogates, nothing beyond U+10FFFF.
    if (Lead == 0xE0)
        Low = 0xA0;
    else if (Lead == 0xED)
        High = 0x9F;
    else if (Lead == 0xF0)
        Low = 0x90;
    else if (Lead == 0xF4)
        High = 0x8F;
    if (Text.size() - At < Length || Byte(At + 1) < Low || Byte(At + 1) > High)
        return 0;
    for (std::size_t K = 2; K < Length; ++K)
        if ((Byte(At + K) & 0xC0) != 0x80)
            return 0;
    return Length;
}

inline void AppendHex(unsigned char Byte, std::string& Out) {
    constexpr char Digits[] = "0123456789abcdef";
    Out += "\\x";
    Out += Digits[Byte >> 4];
    Out += Digits[Byte & 0xF];
}

// Appends the shown form of the character or byte at Text[At] to Out; returns the bytes of
// Text that it covers.
inline std::size_t AppendShown(std::string_view Text, std::size_t At, std::string& Out) {
    const auto Lead = static_cast<unsigned char>(Text[At]);
    switch (Lead) {
    case '\0':
        Out += "\\0";
        return 1;
    case '\t':
        Out += "\\t";
        return 1;
    case '\n':
        Out += "\\n";
        return 1;
    case '\r':
        Out += "\\r";
        return 1;
    case '\\':
        Out += "\\\\";
        return 1;
    default:
        break;
    }
    if (Lead < 0x20 || Lead == 0x7F) {
        AppendHex(Lead, Out);
        return 1;
    }
    if (Lead < 0x80) {
        Out += char(Lead);
        return 1;
    }
    const std::size_t Length = Utf8Length(Text, At);
    if (Length == 0) {
        AppendHex(Lead, Out);
        return 1;
    }
    if (Lead == 0xC2 && static_cast<unsigned char>(Text[At + 1]) < 0xA0) { // C1 control
        AppendHex(Lead, Out);
        AppendHex(static_cast<unsigned char>(Text[At + 1]), Out);
        return 2;
    }
    Out += Text.substr(At, Length);
    return Length;
}

} // namespace quote_detail

// Text as a message shows it: whole when its shown form (escapes included) takes MaxShown
// bytes or fewer; else the start and the end of it with "..." between, MaxShown bytes in all
// at most, cut between characters and never inside an escape. A path keeps its file name's
// end.
inline std::string Shortened(std::string_view Text) {
    using quote_detail::AppendShown;
    constexpr std::size_t HeadShown = MaxShown / 2;
    constexpr std::size_t TailShown = MaxShown - 3 - HeadShown;

    // Whole if it fits; on the way, the longest start that fits in HeadShown bytes. Stops
    // after MaxShown shown bytes, however long Text is.
    std::string Shown;
    std::size_t At = 0;
    std::size_t HeadAt = 0, HeadSize = 0; // the start's end in Text and in Shown
    while (At < Text.size()) {
        At += AppendShown(Text, At, Shown);
        if (Shown.size() > MaxShown)
            break;
        if (Shown.size() <= HeadShown) {
            HeadAt = At;
            HeadSize = Shown.size();
        }
    }
    if (Shown.size() <= MaxShown)
        return Shown;
    Shown.resize(HeadSize);
    Shown += "...";

    // The end: from a character's start (a UTF-8 character has at most three bytes after its
    // first) no more than TailShown bytes of Text back, then as much of it as fits.
    std::size_t Start = Text.size() - std::min(Text.size() - HeadAt, TailShown);
    for (int Skipped = 0; Skipped < 3 && Start < Text.size() &&
                          (static_cast<unsigned char>(Text[Start]) & 0xC0) == 0x80;
         ++Skipped)
        ++Start;
    std::string Tail;
    std::size_t Ends[MaxShown] = {}; // where each shown character ends in Tail
    std::size_t Count = 0;
    for (At = Start; At < Text.size(); Ends[Count++] = Tail.size())
        At += AppendShown(Text, At, Tail);
    std::size_t Drop = 0; // shown bytes dropped from the front
    for (std::size_t I = 0; Tail.size() - Drop > TailShown; ++I)
        Drop = Ends[I];
    Shown.append(Tail, Drop);
    return Shown;
}

// Text in single quotes as a message shows it (Shortened), so that blanks and empty values
// show.
inline std::string QuoteShortened(std::string_view Text) {
    // Appends rather than uses operator+ on a literal, which trips a false -Wrestrict in GCC 12.
    std::string Quoted;
    Quoted += '\'';
    Quoted += Shortened(Text);
    Quoted += '\'';
    return Quoted;
}

} // namespace wimmelfeld
