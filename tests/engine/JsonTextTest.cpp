#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/storage/JsonText.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

TEST(JsonTextTest, ParseKeepsKeyOrder) {
    std::string error;
    std::optional<Json> json = ParseJson(R"({"z": 1, "a": [true, null], "m": "x"})", &error);
    ASSERT_TRUE(json) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(DumpCompact(*json), R"({"z":1,"a":[true,null],"m":"x"})");
}

TEST(JsonTextTest, ParseReportsWhereTheTextIsWrong) {
    struct Case {
        const char* text;
        const char* where;  // part of the error text
    };
    const Case cases[] = {
        {"", "byte 1"},  // the end of the text is the first byte it lacks
        {"{", "byte 2"},
        {"[1,]", "byte 4"},
        {R"({"a": tru})", "byte 10"},
        {R"({"a" 1})", "byte 6"},
        {R"({"a": 1} x)", "byte 10"},
        {"[1e400]", "overflow"},
        {"// comment\n{}", "byte 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
    }
    EXPECT_FALSE(ParseJson("{", nullptr));
}

TEST(JsonTextTest, FloatsDumpAsTheirShortestText) {
    struct Case {
        float value;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {20000.f, "20000"},
        {0.1f, "0.1"},
        {12.5f, "12.5"},
        {-3.75f, "-3.75"},
        {0.f, "0"},
        {-0.f, "0"},
        {3e9f, "3000000000"},
        {1.5e-7f, "1.5e-07"},
        {-9223372036854775808.f, "-9223372036854775808"},  // -2^63 still fits an int64
        {9223372036854775808.f, "9.223372e+18"},           // 2^63 does not
        {3.4028235e38f, "3.4028235e+38"},
        {nan, "null"},
        {inf, "3.4028235e+38"},  // JSON has no infinity: the largest float reads back
        {-inf, "-3.4028235e+38"},
    };
    for (const Case& c : cases) EXPECT_EQ(DumpCompact(FloatToJson(c.value)), c.text) << c.text;
}

// Dumped and parsed back as a double, every finite float sampled across its bit space comes back
// bit for bit.
TEST(JsonTextTest, FloatsReadBackExactlyThroughText) {
    for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 0x20003) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        if (!std::isfinite(value)) continue;
        const std::string text = DumpCompact(FloatToJson(value));
        std::optional<Json> back = ParseJson(text, nullptr);
        ASSERT_TRUE(back && back->is_number()) << text;
        const float read = static_cast<float>(back->get<double>());
        if (value == 0) {
            ASSERT_EQ(read, 0.f) << text;  // the sign of zero is not kept
        } else {
            ASSERT_EQ(std::bit_cast<uint32_t>(read), static_cast<uint32_t>(bits)) << text;
        }
    }
}

// The largest float's shortest text is a little above it as a double; it still reads as that float.
TEST(JsonTextTest, EveryFloatTheGameWritesReadsBack) {
    const float largest = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    for (float value : {largest, -largest, inf, -inf, 1e-45f, 0.1f}) {
        const std::optional<Json> back = ParseJson(DumpCompact(FloatToJson(value)), nullptr);
        ASSERT_TRUE(back);
        const std::optional<float> read = JsonToFloat(*back);
        ASSERT_TRUE(read) << value;
        EXPECT_EQ(*read, std::isinf(value) ? std::copysign(largest, value) : value);
    }
    struct Case {
        const char* text;
        bool isFloat;
    };
    const Case cases[] = {
        {"3.4028235e38", true},   {"3.4028234e38", true},
        {"-3.40282356e38", true}, {"3.4028236e38", false},  // rounds to infinity
        {"1e39", false},          {"null", false},
        {"\"1\"", false},         {"12", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonToFloat(*ParseJson(c.text, nullptr)).has_value(), c.isFloat) << c.text;
    }
}

TEST(JsonTextTest, NestingIsRefusedBeyondTheLimitWithoutExhaustingTheStack) {
    const auto nested = [](size_t depth, char open, char close) {
        return std::string(depth, open) + std::string(depth, close);
    };
    std::string error;
    EXPECT_TRUE(ParseJson(nested(MaxJsonDepth, '[', ']'), &error)) << error;
    for (size_t depth : {size_t(MaxJsonDepth) + 1, size_t(100000)}) {
        EXPECT_FALSE(ParseJson(nested(depth, '[', ']'), &error)) << depth;
        EXPECT_NE(error.find("nested deeper than 256"), std::string::npos) << error;
    }
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += R"({"a":)";
    objects += "1" + std::string(100000, '}');
    EXPECT_FALSE(ParseJson(objects, &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    // A syntax fault still says where it is.
    EXPECT_FALSE(ParseJson("[[1,]]", &error));
    EXPECT_NE(error.find("byte 5"), std::string::npos) << error;
}

TEST(JsonTextTest, ExcerptsAreThePrefixOfTheCompactText) {
    const Json value = *ParseJson(R"({"name":"a\"b","list":[1,2.5,null,true],"o":{}})", nullptr);
    const std::string whole = DumpCompact(value);
    EXPECT_EQ(DumpExcerpt(value, whole.size()), whole);
    for (size_t length = 4; length < whole.size(); ++length) {
        EXPECT_EQ(DumpExcerpt(value, length), whole.substr(0, length - 3) + "...") << length;
    }
    EXPECT_EQ(DumpExcerpt(Json("short"), 60), "\"short\"");
}

// Only the excerpt is serialised: a value far too deep or too long to dump whole is cheap to show.
TEST(JsonTextTest, ExcerptsOfHugeValuesStayShort) {
    Json deep = Json::array();
    Json* inner = &deep;
    for (int i = 0; i < 100000; ++i) inner = &inner->emplace_back(Json::array());
    EXPECT_EQ(DumpExcerpt(deep, 10), "[[[[[[[...");
    EXPECT_EQ(DumpExcerpt(Json(std::string(10000000, 'x')), 8), "\"xxxx...");
}

TEST(JsonTextTest, DumpReplacesInvalidUtf8InsteadOfThrowing) {
    Json json = {{"name", std::string("a\xff"
                                      "b")},
                 {"list", {1, 2}}};
    EXPECT_EQ(DumpCompact(json),
              "{\"name\":\"a\xEF\xBF\xBD"
              "b\",\"list\":[1,2]}");
    EXPECT_EQ(DumpCompact(Json("\xC3\xA9t\xC3\xA9")),
              "\"\xC3\xA9t\xC3\xA9\"");  // valid UTF-8 stays
}

// Dumping into a kept text replaces what it held, longer or shorter, with the same text a fresh
// dump gives.
TEST(JsonTextTest, DumpIntoAKeptTextReplacesItWithTheSameText) {
    const Json values[] = {
        Json{{"name", std::string("a\xff")}, {"coins", 12.5}, {"list", {1, 2}}},
        Json(7),
        Json{{"long", std::string(300, 'x')}},
        Json::object(),
    };
    std::string kept = "held before";
    for (const Json& value : values) {
        DumpCompactInto(value, kept);
        EXPECT_EQ(kept, DumpCompact(value));
    }
}

}  // namespace
}  // namespace engine
