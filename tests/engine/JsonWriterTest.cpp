/*
 * Checks that AppendJsonString and JsonWriter write character for character what DumpCompact gives
 * for the same value held as an ordered_json. The dump is the reference, so the expected text is
 * not spelled out by hand. Both writers add to a string the test owns, and two tests start with
 * text in it to show that it is kept. ordered_json keeps keys in insertion order, so an expected
 * document must get its keys in the order they are written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/storage/JsonWriter.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

TEST(JsonWriterTest, StringsAreTheDumpsText) {
    using namespace std::string_literals;
    // The s suffix keeps the text after the embedded nul, where a plain literal would end. The
    // overlong case is split in two because a following b would be read as one more hex digit of
    // the escape.
    const std::string cases[] = {
        "",
        "plain",
        "quote \" backslash \\ slash /",
        "\b\f\n\r\t",
        "nul \0 and \x01 \x1f \x7f"s,
        "é ü 中 😀 \xEF\xBF\xBD",  // valid UTF-8 of every length
        "\xC3",                   // cut short
        "a\xC0\xAF"
        "b",                 // overlong
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\xFF\xFE ok \x80",  // stray bytes
    };
    for (const std::string& value : cases) {
        std::string text = "kept:";
        AppendJsonString(value, text);
        // The failure message dumps with replacement, since the library's default strict dump
        // throws on malformed UTF-8.
        EXPECT_EQ(text, "kept:" + DumpCompact(Json(value)))
            << Json(value).dump(-1, ' ', true, Json::error_handler_t::replace);
    }
}

TEST(JsonWriterTest, NumbersAreTheDumpsText) {
    const float floats[] = {0.0f,    -0.0f,         1.0f,      0.1f,  -12.5f,  1e7f,
                            1.5e-7f, 3.4028235e38f, 1e20f,     2e19f, 9.2e18f, -9.3e18f,
                            NAN,     INFINITY,      -INFINITY, 1e-45f};
    for (float value : floats) {
        std::string text;
        JsonWriter(text).Float(value);
        EXPECT_EQ(text, DumpCompact(FloatToJson(value))) << value;
    }
    // The library dumps a NaN as null, so Double must write null too.
    const double doubles[] = {0.0, -0.0, 0.1, 1e300, -2.5e-300, 123456789.0, NAN, 5e-324};
    for (double value : doubles) {
        std::string text;
        JsonWriter(text).Double(value);
        EXPECT_EQ(text, DumpCompact(Json(value))) << value;
    }
    std::string ints;
    JsonWriter(ints)
        .BeginArray()
        .Int(std::numeric_limits<int64_t>::min())
        .Int(0)
        .Int(-7)
        .UInt(std::numeric_limits<uint64_t>::max())
        .EndArray();
    EXPECT_EQ(ints, DumpCompact(Json::array({std::numeric_limits<int64_t>::min(), 0, -7,
                                             std::numeric_limits<uint64_t>::max()})));
}

TEST(JsonWriterTest, NestedValuesAreTheDumpOfTheSameDocument) {
    std::string text = "left as it was|";
    JsonWriter writer(text);
    writer.BeginObject()
        .Key("a")
        .Int(1)
        .Key("empty")
        .BeginObject()
        .EndObject()
        .Key("list")
        .BeginArray()
        .Bool(true)
        .Null()
        .BeginArray()
        .EndArray()
        .BeginObject()
        .Key("k\"ey")
        .String("v")
        .EndObject()
        .Value(Json::parse(R"({"x":[1,2.5]})"))
        .EndArray()
        .Key("last")
        .Float(0.1f)
        .EndObject();
    EXPECT_TRUE(writer.isComplete());
    Json expected;
    expected["a"] = 1;
    expected["empty"] = Json::object();
    // A braced pair that starts with a string becomes an object here, not a two-element array.
    expected["list"] = Json::array(
        {true, nullptr, Json::array(), Json{{"k\"ey", "v"}}, Json::parse(R"({"x":[1,2.5]})")});
    expected["last"] = FloatToJson(0.1f);
    EXPECT_EQ(text, "left as it was|" + DumpCompact(expected));
}

}  // namespace
}  // namespace engine
