#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/TextFormat.h"

namespace engine {
namespace {

TEST(TextFormatTest, IntegersArePlainDecimals) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(150), "150");
    EXPECT_EQ(FormatInt(-42), "-42");
    EXPECT_EQ(FormatInt(1000000), "1000000");
    EXPECT_EQ(FormatInt(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(FormatInt(INT64_MAX), "9223372036854775807");
}

TEST(TextFormatTest, CoinsUseSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    };
    const float inf = std::numeric_limits<float>::infinity();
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
    EXPECT_EQ(ShortestFloat(20000.f), "20000");
    EXPECT_EQ(ShortestFloat(-7.f), "-7");
    EXPECT_EQ(ShortestFloat(1e7f), "1e+07");
    EXPECT_EQ(ShortestFloat(3.4028235e38f), "3.4028235e+38");
    EXPECT_EQ(ShortestFloat(1e-45f), "1e-45");
}

// Every finite float, sampled across the whole bit space, reads back bit for bit.
TEST(TextFormatTest, ShortestFloatReadsBackExactly) {
    for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 0x10001) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        if (!std::isfinite(value)) continue;
        const std::string text = ShortestFloat(value);
        float back = 0;
        auto result = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
        ASSERT_EQ(std::bit_cast<uint32_t>(back), static_cast<uint32_t>(bits)) << text;
    }
}

}  // namespace
}  // namespace engine
