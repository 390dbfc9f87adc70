// Float texts through the C library that equal those of the floating-point std::to_chars and
// std::from_chars, for standard libraries that lack those. Saves and the end-of-level state hash
// are made of these texts, so they must match the other builds' byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::FloatText {

// The text of std::to_chars(first, last, value): the fewest digits that read back as `value`
// (the nearest such when several), in fixed or scientific notation, whichever is shorter (fixed
// on a tie); integers in fixed notation are written exactly. "inf", "-inf", "nan", "-0" as there.
std::string Shortest(float value);

// The text of std::to_chars(first, last, value, std::chars_format::scientific, precision) for a
// finite value: d.ddde+XX with `precision` digits after the point, correctly rounded.
std::string Scientific(double value, int precision);

// std::from_chars(first, last, value) over the whole text: an optional minus sign, then decimal
// digits with an optional point and exponent, or "inf", "infinity", "nan"; no spaces, no plus
// sign, no hexadecimal. Empty when anything is left over or the value is out of range.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace engine::FloatText
