// Number texts of the interface and the data files: plain integers, coin amounts in the general
// format with 7 significant digits, and the shortest text that reads back as the same float.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Plain decimal: a minus sign when negative, no grouping, no fill.
std::string FormatInt(int64_t value);

// The general format with 7 significant digits: 150, 12.5, 0.1, 1234567, 1.234568E+07, 1E-05.
// Fixed notation while the decimal exponent is in [-4, 7), else d.ddddddE+XX; trailing zeros go.
// NaN and infinities read "NaN", "Infinity" and "-Infinity"; negative zero reads "0".
std::string FormatCoins(float value);

// The shortest text that parses back to exactly `value`, e.g. 0.1, 12.5, 20000, 1e+07.
std::string ShortestFloat(float value);

// The number the whole text spells, read as std::from_chars reads it (no spaces, no plus sign);
// empty when the text is not a number or the value is out of range.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace engine
