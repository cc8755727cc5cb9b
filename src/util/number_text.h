#pragma once
// Decimal numbers as text, the same under every locale: a point, never a comma. The C library's printf and
// strtod follow LC_NUMERIC, which the desktop program's toolkit sets from the environment, so numbers
// that are read from or written to texts and files go through here (or std::from_chars) instead.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace lf {

// The number that fills the whole text, in plain decimal notation with an optional minus sign, point and
// exponent ("12", "-0.5", ".5", "1e-3"; no blanks, "+", hexadecimal, "inf" or "nan"). A number beyond
// the range of a double reads as the infinity of its sign, one too small for a double as 0. Nothing when
// the text is not such a number.
std::optional<double> ReadDecimal(std::string_view text);

// What printf's "%.*f", "%.*e" or "%.*g" writes in the "C" locale.
std::string WriteDecimal(double value, std::chars_format format, int precision);

}  // namespace lf
