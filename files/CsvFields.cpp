/*
 * Reads fields written by other programs. It has a fixed-notation double parse with a hand-checked
 * path under emscripten, tests for missing and whole-valued texts, and an unquoter that rejoins a
 * line's fields with commas. None keeps state.
 */
#include "CsvFields.h"

#include "Quote.h"

#include <algorithm>
#include <limits>
#include <system_error>
#ifdef __EMSCRIPTEN__
#include <cstdlib>
#endif

namespace wimmelfeld::plot {

std::from_chars_result FixedFromChars(const char* First, const char* Last, double& Value) {
#ifdef __EMSCRIPTEN__
    // Only the syntax is scanned here. strtod then reads exactly the scanned prefix, copied so
    // that it stops at P, which is also the end returned.
    const char* P = First;
    if (P != Last && *P == '-')
        ++P;
    bool Digit = false, Point = false;
    for (; P != Last; ++P) {
        if (*P >= '0' && *P <= '9')
            Digit = true;
        else if (*P == '.' && !Point)
            Point = true;
        else
            break;
    }
    // A lone '-' or '.' has no digit and fails with its end at First.
    if (!Digit)
        return {First, std::errc::invalid_argument};
    Value = std::strtod(std::string(First, P).c_str(), nullptr);
    return {P, std::errc()};
#else
    return std::from_chars(First, Last, Value, std::chars_format::fixed);
#endif
}

bool MissingValue(std::string_view Field) {
    return Field == "NA" || Field == "nan" || Field == "NaN";
}

std::string_view WithoutZeroDecimals(std::string_view Text) {
    const std::size_t Point = Text.rfind('.');
    // Trims only when the point is not first, something follows it and all of that is zeros.
    // "300.00" gives "300", while ".0", "5." and "5.10" stay as they are.
    if (Point == std::string_view::npos || Point == 0 || Point + 1 == Text.size() ||
        Text.find_first_not_of('0', Point + 1) != std::string_view::npos)
        return Text;
    return Text.substr(0, Point);
}

bool WholeWithExponent(std::string_view Text, std::uint64_t& Number, bool& Large) {
    const std::size_t E = Text.find_first_of("eE");
    if (E == std::string_view::npos || E == 0)
        return false;
    std::string_view Power = Text.substr(E + 1);
    const bool Negative = Power.starts_with('-');
    if (Negative || Power.starts_with('+'))
        Power.remove_prefix(1);
    int Exponent = 0;
    const auto [PowerEnd, PowerError] =
        std::from_chars(Power.data(), Power.data() + Power.size(), Exponent);
    if (PowerError != std::errc() || PowerEnd != Power.data() + Power.size())
        return false;
    std::string Digits;
    int Decimals = 0;
    bool Point = false;
    for (const char C : Text.substr(0, E)) {
        if (C == '.' && !Point) {
            Point = true;
            continue;
        }
        if (C < '0' || C > '9')
            return false;
        Digits += C;
        Decimals += Point ? 1 : 0;
    }
    if (Digits.empty())
        return false;
    // Shift is the power of ten still to apply once the point is dropped: "1.5e+06" has the digits
    // 15 and one decimal, so Shift is 5, giving 1500000.
    long long Shift = (Negative ? -(long long)Exponent : Exponent) - Decimals;
    // Trailing zeros cancel a negative shift: "3000e-2" becomes 30 with Shift 0. A shift still
    // negative after this means a fraction, which is refused below.
    while (Shift < 0 && Digits.size() > 1 && Digits.back() == '0') {
        Digits.pop_back();
        ++Shift;
    }
    Number = 0;
    Large = false;
    const auto [End, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Number);
    if (Error == std::errc::result_out_of_range) {
        Large = true;
        return true;
    }
    if (Error != std::errc() || End != Digits.data() + Digits.size())
        return false;
    // Zero is whole whatever the exponent.
    if (Number == 0)
        return true;
    if (Shift < 0)
        return false;
    for (; Shift > 0; --Shift) {
        // Checks before multiplying so that Number cannot wrap: 2e19 stops here at 2e18 and is
        // reported Large.
        if (Number > std::numeric_limits<std::uint64_t>::max() / 10) {
            Large = true;
            return true;
        }
        Number *= 10;
    }
    return true;
}

std::optional<std::string> Unquote(std::string_view Line, std::string& Plain) {
    Plain.clear();
    std::size_t At = 0;
    for (;;) {
        if (At < Line.size() && Line[At] == '"') {
            std::size_t Close = At + 1;
            // A doubled quote is stepped over two characters at a time, and the first quote not
            // followed by another closes the field. For "a""b" the closing quote is the last one.
            for (;; Close += 2) {
                Close = Line.find('"', Close);
                if (Close == std::string_view::npos)
                    return std::string("a quoted field has no closing quote");
                if (Close + 1 == Line.size() || Line[Close + 1] != '"')
                    break;
            }
            const std::string_view Inside = Line.substr(At + 1, Close - At - 1);
            // Inside still holds any doubled quotes, so every quote, comma or CR within a quoted
            // field is refused. Only the enclosing quote marks are dropped.
            if (Inside.find_first_of(",\"\r") != std::string_view::npos)
                return "quoted field " + QuoteShortened(Inside) +
                       " holds a comma or a quote, which no field of wimmelfeld-run does";
            Plain += Inside;
            At = Close + 1;
            if (At < Line.size() && Line[At] != ',')
                return std::string("text after the closing quote of a field");
        } else {
            const std::size_t Comma = std::min(Line.find(',', At), Line.size());
            const std::string_view Field = Line.substr(At, Comma - At);
            if (Field.find('"') != std::string_view::npos)
                return "field " + QuoteShortened(Field) + " holds a quote without being quoted";
            Plain += Field;
            At = Comma;
        }
        // A line ending in a comma loops once more and adds an empty last field.
        if (At == Line.size())
            return std::nullopt;
        Plain += ',';
        ++At;
    }
}

} // namespace wimmelfeld::plot
