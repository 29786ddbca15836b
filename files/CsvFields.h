// The fields of a CSV line as other programs than wimmelfeld-run write them, read as the
// runner's: quoted fields (RFC 4180), missing values, whole numbers with zero decimals or an
// exponent, and decimals read alike in every build. For the statistics reader.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wimmelfeld::plot {

// std::from_chars(..., std::chars_format::fixed) for a double, which emscripten's libc++ lacks:
// the same texts accepted (an optional '-', digits with at most one '.', at least one digit),
// the same correctly rounded value (musl's strtod). Anything else fails as a whole.
std::from_chars_result FixedFromChars(const char* First, const char* Last, double& Value);

// What another program writes for a missing value (R's NA, pandas' and NumPy's nan), read as
// the empty field that wimmelfeld-run writes there.
bool MissingValue(std::string_view Field);

// Text without a trailing ".0", ".00", ...: a whole number as a program that holds the column
// as floating point writes it (pandas, for a column with empty cells). Other decimals stay.
std::string_view WithoutZeroDecimals(std::string_view Text);

// A whole number in the exponent form that R writes for a round one ("3e+05" for 300000,
// "1.5e+06"): decimal digits with at most one '.', then 'e' or 'E', a sign or none and digits,
// its value whole. Sets Number, or Large for a value above 2^64 - 1; false when Text is not of
// this form or its value not whole. Counted in integers, not through a double, which would
// round a large tick.
bool WholeWithExponent(std::string_view Text, std::uint64_t& Number, bool& Large);

// Line with the quotes of RFC 4180 taken away into Plain (a field in double quotes, "" for a
// quote inside it), as R's write.csv quotes a header; nullopt, or why the line cannot be one
// of the runner's: no field of its holds a comma, a quote or a line end, so a quoted field
// holding one is refused rather than read as two.
std::optional<std::string> Unquote(std::string_view Line, std::string& Plain);

} // namespace wimmelfeld::plot
