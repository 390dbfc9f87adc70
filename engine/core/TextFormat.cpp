/*
 * Turns numbers into text and back, through charconv where the library supports it for floating
 * point and through FloatText otherwise. FormatCoins rounds once, in ScientificText, then splits
 * the result into digits and exponent and lays them out with Fixed or Scientific.
 */
#include "engine/core/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "engine/core/FloatText.h"
#include "engine/core/Portability.h"

namespace engine {

namespace {

// Significant digits kept, and also the first exponent written in scientific notation.
constexpr int CoinDigits = 7;

// Zeros dropped here may stand before the decimal point; Fixed puts those back from the exponent.
void TrimTrailingZeros(std::string& digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Built by appending: g++ 12 warns falsely (-Wrestrict) about "literal" + std::string at -O3.
std::string Scientific(const std::string& digits, int exponent) {
    std::string text(1, digits[0]);
    if (digits.size() > 1) text.append(".").append(digits, 1);
    text.append(exponent < 0 ? "E-" : "E+");
    // The exponent has at least two digits: 7 is written as 07.
    if (std::abs(exponent) < 10) text.append("0");
    return text.append(std::to_string(std::abs(exponent)));
}

// The exponent is the decimal place of the first digit: "125" gives 12.5 with exponent 1, 12500
// with 4 and 0.0125 with -2.
std::string Fixed(const std::string& digits, int exponent) {
    if (exponent < 0) {
        return std::string("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
    }
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) return std::string(digits).append(whole - digits.size(), '0');
    return digits.substr(0, whole).append(".").append(digits, whole);
}

// d.dddddde+XX, correctly rounded, as to_chars writes it.
std::string ScientificText(double value, int precision) {
#if PICKFALL_HAS_FLOAT_CHARCONV
    char buffer[32];
    // A float at the precision FormatCoins asks for needs at most 12 characters, so the buffer
    // cannot run out.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                std::chars_format::scientific, precision);
    return std::string(buffer, result.ptr);
#else
    return FloatText::Scientific(value, precision);
#endif
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
#if PICKFALL_HAS_FLOAT_CHARCONV
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use and still reports success, so "12x" is
    // refused only by the check on ptr.
    if (error != std::errc() || ptr != end) return std::nullopt;
    return value;
#else
    if constexpr (std::is_same_v<T, float>)
        return FloatText::ParseFloat(text);
    else
        return FloatText::ParseDouble(text);
#endif
}

}  // namespace

std::string FormatInt(int64_t value) {
    return std::to_string(value);
}

std::string FormatCoins(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";
    // to_chars rounds the exact binary value to 7 significant digits (ties to even), and the
    // exponent it reports is the one after rounding, so 9999999.5 becomes 1E+07.
    const std::string text = ScientificText(std::fabs(static_cast<double>(value)), CoinDigits - 1);
    const size_t e = text.find('e');
    // Skips the point at index 1: "1.250000e+01" gives the digits 1250000 and the exponent 1,
    // which end up as 12.5.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    const int exponent = std::atoi(text.c_str() + e + 1);
    TrimTrailingZeros(digits);
    std::string sign = value < 0 ? "-" : "";
    // 0.0001 has exponent -4 and stays fixed; 0.00001 becomes 1E-05.
    const bool isScientific = exponent >= CoinDigits || exponent < -4;
    return sign.append(isScientific ? Scientific(digits, exponent) : Fixed(digits, exponent));
}

std::string ShortestFloat(float value) {
#if PICKFALL_HAS_FLOAT_CHARCONV
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    return FloatText::Shortest(value);
#endif
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseWhole<double>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseWhole<float>(text);
}

}  // namespace engine
