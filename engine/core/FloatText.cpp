#include "engine/core/FloatText.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::FloatText {

namespace {

// Float's shortest round trip never needs more than 9 significant digits.
constexpr int MaxFloatDigits = 9;

// A decimal d.ddd x 10^exponent, its digits without the point.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// The correctly rounded `count`-digit decimal of a positive finite value.
Decimal Rounded(double value, int count) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, value);
    std::string text(buffer);
    const size_t e = text.find('e');
    Decimal decimal;
    decimal.digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : "");
    decimal.exponent = std::atoi(text.c_str() + e + 1);
    return decimal;
}

// The next decimal up with the same number of digits (999 x 10^e becomes 100 x 10^(e+1)).
Decimal NextUp(Decimal decimal) {
    int i = static_cast<int>(decimal.digits.size()) - 1;
    while (i >= 0 && decimal.digits[static_cast<size_t>(i)] == '9') {
        decimal.digits[static_cast<size_t>(i)] = '0';
        --i;
    }
    if (i >= 0) {
        ++decimal.digits[static_cast<size_t>(i)];
        return decimal;
    }
    decimal.digits.insert(decimal.digits.begin(), '1');
    decimal.digits.pop_back();
    ++decimal.exponent;
    return decimal;
}

bool ReadsBackAs(const Decimal& decimal, float value) {
    std::string text = decimal.digits.substr(0, 1);
    if (decimal.digits.size() > 1) text.append(".").append(decimal.digits, 1);
    text.append("e").append(std::to_string(decimal.exponent));
    return std::strtof(text.c_str(), nullptr) == value;
}

// The fewest digits that read back as the positive finite `value`, nearest first. Where the
// float's neighbours are unevenly spaced (at powers of two) the nearest decimal can fall outside
// the lower half of the gap while the next one up still reads back.
Decimal ShortestDecimal(float value) {
    for (int count = 1; count < MaxFloatDigits; ++count) {
        const Decimal nearest = Rounded(value, count);
        if (ReadsBackAs(nearest, value)) return nearest;
        const Decimal above = NextUp(nearest);
        if (ReadsBackAs(above, value)) return above;
    }
    return Rounded(value, MaxFloatDigits);
}

size_t ExponentLength(int exponent) {
    const int magnitude = std::abs(exponent);
    return 2 + (magnitude >= 100 ? 3 : 2);  // "e+" and at least two digits
}

std::string ScientificText(const Decimal& decimal) {
    std::string text = decimal.digits.substr(0, 1);
    if (decimal.digits.size() > 1) text.append(".").append(decimal.digits, 1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", decimal.exponent < 0 ? '-' : '+',
                  std::abs(decimal.exponent));
    return text.append(exponent);
}

// Fixed notation of the decimal; whole numbers are written with the float's exact digits.
std::string FixedText(const Decimal& decimal, float value) {
    const int count = static_cast<int>(decimal.digits.size());
    if (decimal.exponent >= count - 1) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
        return buffer;
    }
    if (decimal.exponent >= 0) {
        const size_t whole = static_cast<size_t>(decimal.exponent) + 1;
        return decimal.digits.substr(0, whole).append(".").append(decimal.digits, whole);
    }
    return std::string("0.")
        .append(static_cast<size_t>(-decimal.exponent - 1), '0')
        .append(decimal.digits);
}

size_t FixedLength(const Decimal& decimal) {
    const int count = static_cast<int>(decimal.digits.size());
    if (decimal.exponent >= count - 1) return static_cast<size_t>(decimal.exponent) + 1;
    if (decimal.exponent >= 0) return static_cast<size_t>(count) + 1;
    return static_cast<size_t>(count + 1 - decimal.exponent);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsWord(std::string_view text, const char* word) {
    return text.size() == std::char_traits<char>::length(word) &&
           strncasecmp(text.data(), word, text.size()) == 0;
}

// What from_chars accepts after the sign: the words, or digits with an optional point (at least
// one digit) and an optional exponent with at least one digit. Sets whether any digit before the
// exponent is non-zero, to tell an underflow from a written zero.
bool IsDecimalText(std::string_view text, bool& isNonZero) {
    if (IsWord(text, "inf") || IsWord(text, "infinity") || IsWord(text, "nan")) return true;
    size_t i = 0;
    size_t digits = 0;
    isNonZero = false;
    bool isPointSeen = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            ++digits;
            isNonZero = isNonZero || text[i] != '0';
        } else if (text[i] == '.' && !isPointSeen) {
            isPointSeen = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i == text.size()) return true;
    if (text[i] != 'e' && text[i] != 'E') return false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return false;
    }
    return true;
}

template <class T, class Convert>
std::optional<T> Parse(std::string_view text, Convert convert) {
    const std::string_view body = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    bool isNonZero = false;
    if (!IsDecimalText(body, isNonZero)) return std::nullopt;
    const std::string copy(text);
    const T value = convert(copy.c_str());
    const bool isWord = !body.empty() && !IsDigit(body[0]) && body[0] != '.';
    if (!isWord && (std::isinf(value) || (value == 0 && isNonZero))) return std::nullopt;
    return value;
}

}  // namespace

std::string Shortest(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const float magnitude = std::fabs(value);
    const Decimal decimal = ShortestDecimal(magnitude);
    const size_t count = decimal.digits.size();
    const size_t scientificLength = count + (count > 1 ? 1 : 0) + ExponentLength(decimal.exponent);
    if (FixedLength(decimal) <= scientificLength) return sign + FixedText(decimal, magnitude);
    return sign + ScientificText(decimal);
}

std::string Scientific(double value, int precision) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    return buffer;
}

std::optional<double> ParseDouble(std::string_view text) {
    return Parse<double>(text, [](const char* c) { return std::strtod(c, nullptr); });
}

std::optional<float> ParseFloat(std::string_view text) {
    return Parse<float>(text, [](const char* c) { return std::strtof(c, nullptr); });
}

}  // namespace engine::FloatText
