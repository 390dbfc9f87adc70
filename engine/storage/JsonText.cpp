#include "engine/storage/JsonText.h"

#include <charconv>
#include <cmath>

#include "engine/core/TextFormat.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Walks the text a second time only to catch the parser's error report with its position.
class ErrorProbe : public nlohmann::json_sax<Json> {
  public:
    std::string message;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const Json::exception& ex) override {
        message = Describe(position, ex.what());
        return false;
    }

  private:
    // "[json.exception.parse_error.101] parse error at line 1, column 5: reason" becomes
    // "byte 5 (line 1, column 5): reason".
    static std::string Describe(std::size_t position, std::string_view what) {
        if (size_t close = what.find("] "); close != std::string_view::npos) {
            what.remove_prefix(close + 2);
        }
        std::string where = "byte " + std::to_string(position);
        constexpr std::string_view prefix = "parse error at ";
        if (what.starts_with(prefix)) {
            what.remove_prefix(prefix.size());
            size_t colon = what.find(": ");
            if (colon != std::string_view::npos) {
                where += " (" + std::string(what.substr(0, colon)) + ")";
                what.remove_prefix(colon + 2);
            }
        }
        return where + ": " + std::string(what);
    }
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    Json json = Json::parse(text, nullptr, false);
    if (!json.is_discarded()) return json;
    if (error) {
        ErrorProbe probe;
        Json::sax_parse(text, &probe);
        *error = probe.message.empty() ? "not valid JSON" : probe.message;
    }
    return std::nullopt;
}

Json FloatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    // 2^63 is the first float past the int64 range; -2^63 itself still fits.
    constexpr float Limit = 9223372036854775808.0f;
    if (std::trunc(value) == value && value < Limit && value >= -Limit) {
        return static_cast<int64_t>(value);
    }
    std::string text = ShortestFloat(value);
    double shortest = 0;
    std::from_chars(text.data(), text.data() + text.size(), shortest);
    return shortest;
}

std::string DumpCompact(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
