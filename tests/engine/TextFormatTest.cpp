/*
 * Checks how numbers become text and how text becomes numbers again. The first tests compare
 * integer, coin and shortest-float output with literal strings, then read sampled floats back
 * through std::from_chars. The later ones feed the same input to FloatText and to the standard
 * <charconv> functions and require the same text, or the same acceptance and value, so there the
 * standard library is the reference. EdgeFloats supplies awkward values to both the shortest and
 * the scientific comparison. The tests share no state and do not depend on their order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FloatText.h"
#include "engine/core/TextFormat.h"

namespace engine {
namespace {

TEST(TextFormatTest, IntegersArePlainDecimals) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(150), "150");
    EXPECT_EQ(FormatInt(-42), "-42");
    EXPECT_EQ(FormatInt(1000000), "1000000");
    // The magnitude of INT64_MIN does not fit in int64_t, so a formatter that negates first and
    // then prints digits would overflow here.
    EXPECT_EQ(FormatInt(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(FormatInt(INT64_MAX), "9223372036854775807");
}

TEST(TextFormatTest, CoinsUseSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The cases pin where the notation changes: 9999999 stays plain and 1e7 turns scientific,
    // while 0.0001 stays plain and 0.00001 does not. Digits come from the exact float, not from
    // its shortest text: the largest float is 3.40282346...e38, so it ends in 823 although its
    // shortest form ends in 8235. Negative zero loses its sign.
    const Case cases[] = {
        {150.f, "150"},
        {12.5f, "12.5"},
        {0.1f, "0.1"},  // the float is 0.100000001..., cut to 7 digits
        {-3.5f, "-3.5"},
        {0.f, "0"},
        {-0.f, "0"},
        {1.f / 3.f, "0.3333333"},
        {2.f / 3.f, "0.6666667"},
        {123.456f, "123.456"},
        {100.f, "100"},
        {1000000.f, "1000000"},
        {1234567.f, "1234567"},
        {1234567.5f, "1234568"},
        {9999999.f, "9999999"},
        {1e7f, "1E+07"},
        {-1e7f, "-1E+07"},
        {12345678.f, "1.234568E+07"},
        {19999998.f, "2E+07"},  // rounding carries into a new leading digit
        {0.0001f, "0.0001"},
        {0.00012345678f, "0.0001234568"},
        {0.00001f, "1E-05"},
        {0.000012345f, "1.2345E-05"},
        {3.4028235e38f, "3.402823E+38"},
        {1.17549435e-38f, "1.175494E-38"},
        {1e-45f, "1.401298E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatCoins(c.value), c.text) << c.text;
}

TEST(TextFormatTest, ShortestFloatExamples) {
    EXPECT_EQ(ShortestFloat(0.1f), "0.1");
    EXPECT_EQ(ShortestFloat(12.5f), "12.5");
    // Plain and scientific forms are both five characters here, 20000 and 2e+04, and the tie goes
    // to plain. For 1e7 the scientific form is shorter, five characters against eight.
    EXPECT_EQ(ShortestFloat(20000.f), "20000");
    EXPECT_EQ(ShortestFloat(-7.f), "-7");
    EXPECT_EQ(ShortestFloat(1e7f), "1e+07");
    EXPECT_EQ(ShortestFloat(3.4028235e38f), "3.4028235e+38");
    EXPECT_EQ(ShortestFloat(1e-45f), "1e-45");
}

// Every finite float, sampled across the whole bit space, reads back bit for bit.
TEST(TextFormatTest, ShortestFloatReadsBackExactly) {
    // The step adds one to both 16-bit halves, so 65536 patterns are tried and each sign, exponent
    // and top mantissa bit combination occurs. The last one is exactly UINT32_MAX, so a 32-bit
    // counter would wrap to 0 and loop forever.
    for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 0x10001) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        if (!std::isfinite(value)) continue;
        const std::string text = ShortestFloat(value);
        float back = 0;
        auto result = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
        // Comparing bits rather than values tells -0 from 0, which compare equal as floats.
        ASSERT_EQ(std::bit_cast<uint32_t>(back), static_cast<uint32_t>(bits)) << text;
    }
}

// The C-library conversions that stand in for the floating-point to_chars where a standard library
// lacks it must write the same text: saves and the end-of-level hash are made of it.
std::string StandardShortest(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string is built from the written range.
    return std::string(buffer, result.ptr);
}

std::string StandardScientific(double value, int precision) {
    // With the largest precision used here, 16, a double needs at most 24 characters: sign, digit,
    // point, 16 digits, and an exponent such as e-308.
    char buffer[48];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                std::chars_format::scientific, precision);
    return std::string(buffer, result.ptr);
}

// Values where the two ways most easily part: powers of two (uneven gaps), their neighbours,
// integers past 2^24 (written exactly in fixed notation), the fixed/scientific length boundary,
// subnormals, and the extremes.
std::vector<float> EdgeFloats() {
    std::vector<float> values = {
        0.f,     -0.f,      1e-45f,     1.1754942e-38f, 1.1754944e-38f, 3.4028235e38f, 123456792.f,
        1e7f,    9999999.f, 10000001.f, 1e15f,          20000.f,        0.1f,          0.001f,
        0.0001f, 1e-5f,     16777217.f, 2.5f,           1e10f,          1e11f,         1e12f};
    // -149 is the exponent of the smallest subnormal float and 127 that of the largest power of
    // two. The lower neighbour of 2^-149 is 0, so zeros enter the list here too.
    for (int exponent = -149; exponent <= 127; ++exponent) {
        const float power = std::ldexp(1.0f, exponent);
        for (float value : {power, std::nextafter(power, 0.f), std::nextafter(power, INFINITY)}) {
            values.push_back(value);
            values.push_back(-value);
        }
    }
    for (float ten = 1e-38f; ten < 1e38f; ten *= 10) {
        values.push_back(ten);
        values.push_back(std::nextafter(ten, 0.f));
        values.push_back(std::nextafter(ten, INFINITY));
    }
    return values;
}

TEST(FloatTextTest, ShortestEqualsToChars) {
    for (float value : EdgeFloats()) ASSERT_EQ(FloatText::Shortest(value), StandardShortest(value));
    // A prime stride samples every exponent and many mantissas, finite or not.
    for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 16411) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        ASSERT_EQ(FloatText::Shortest(value), StandardShortest(value)) << bits;
    }
    // Every float in runs where fixed notation and exact integers meet, and around 1 and 0.1.
    for (float start : {16760000.f, 123400000.f, 1.f, 0.1f}) {
        float value = start;
        for (int i = 0; i < 30000; ++i, value = std::nextafter(value, INFINITY)) {
            ASSERT_EQ(FloatText::Shortest(value), StandardShortest(value)) << value;
        }
    }
}

TEST(FloatTextTest, ScientificEqualsToChars) {
    for (float value : EdgeFloats()) {
        if (value == 0) continue;
        // Precision counts digits after the point: 0 gives one digit, 6 gives seven significant
        // digits, and 16 gives seventeen, enough to identify a double.
        for (int precision : {0, 6, 16}) {
            const double wide = value;
            ASSERT_EQ(FloatText::Scientific(wide, precision), StandardScientific(wide, precision));
        }
    }
    // Coin amounts: halves and near-halves at the seventh digit, where the rounding ties.
    for (double value : {9999999.5, 1234567.5, 1234568.5, 0.12345675, 125.0, 1e-5, 5e-324}) {
        ASSERT_EQ(FloatText::Scientific(value, 6), StandardScientific(value, 6)) << value;
    }
}

TEST(FloatTextTest, ParseAcceptsWhatFromCharsAccepts) {
    const char* texts[] = {
        "0",       "-0",     "1",    "0.5",      ".5",  "5.",    "1e3",          "1E-3",   "1e+3",
        "-2.5e-3", "inf",    "-INF", "infinity", "nan", "1e-45", "3.4028235e38", "3.5e38", "1e-50",
        "1e400",   "1e-400", "",     "-",        "+1",  " 1",    "1 ",           "1e",     "1e+",
        "0x10",    "1.2.3",  ".",    "e5",       "1f",  "00012", "1e0005"};
    for (const char* text : texts) {
        const std::string_view view(text);
        float single = 0;
        const auto singleResult = std::from_chars(view.data(), view.data() + view.size(), single);
        // from_chars also succeeds on a valid prefix, so the end pointer must be checked as well:
        // "1e" parses as 1 and stops at the e. The error code is needed for a text such as 3.5e38,
        // which is well formed but too large for a float.
        const bool isSingle =
            singleResult.ec == std::errc() && singleResult.ptr == view.data() + view.size();
        const std::optional<float> parsedSingle = FloatText::ParseFloat(view);
        ASSERT_EQ(parsedSingle.has_value(), isSingle) << '"' << text << '"';
        // NaN is unequal to itself, so for it the check ends at acceptance.
        if (isSingle && !std::isnan(single)) {
            EXPECT_EQ(*parsedSingle, single) << text;
        }
        // The same text is judged again at double range, where 3.5e38 is accepted and 1e400 is
        // still too large.
        double wide = 0;
        const auto wideResult = std::from_chars(view.data(), view.data() + view.size(), wide);
        const bool isWide =
            wideResult.ec == std::errc() && wideResult.ptr == view.data() + view.size();
        const std::optional<double> parsedWide = FloatText::ParseDouble(view);
        ASSERT_EQ(parsedWide.has_value(), isWide) << '"' << text << '"';
        if (isWide && !std::isnan(wide)) {
            EXPECT_EQ(*parsedWide, wide) << text;
        }
    }
}

}  // namespace
}  // namespace engine
