#include "engine/storage/JsonText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/TextFormat.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Walks the text before the document is built: catches the parser's error report with its
// position, and stops at nesting too deep for the recursive walks of a built document.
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
    bool start_object(std::size_t) override { return Descend(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Ascend(); }
    bool start_array(std::size_t) override { return Descend(); }
    bool end_array() override { return Ascend(); }
    bool parse_error(std::size_t position, const std::string&, const Json::exception& ex) override {
        message = Describe(position, ex.what());
        return false;
    }

  private:
    bool Descend() {
        if (++depth <= MaxJsonDepth) return true;
        message = "arrays and objects nested deeper than ";
        message += std::to_string(MaxJsonDepth);
        message += " levels";
        return false;
    }
    bool Ascend() {
        --depth;
        return true;
    }

    int depth = 0;

    // "[json.exception.parse_error.101] parse error at line 1, column 5: reason" becomes
    // "byte 5 (line 1, column 5): reason".
    static std::string Describe(std::size_t position, std::string_view what) {
        if (size_t close = what.find("] "); close != std::string_view::npos) {
            what.remove_prefix(close + 2);
        }
        std::string where = "byte " + std::to_string(position);
        constexpr std::string_view Prefix = "parse error at ";
        if (what.starts_with(Prefix)) {
            what.remove_prefix(Prefix.size());
            size_t colon = what.find(": ");
            if (colon != std::string_view::npos) {
                where += " (" + std::string(what.substr(0, colon)) + ")";
                what.remove_prefix(colon + 2);
            }
        }
        return where + ": " + std::string(what);
    }
};

// Appends the compact text of `json` to `out`, stopping once `out` reaches `limit` bytes. Every
// level adds at least one byte, so the recursion is no deeper than the limit.
void AppendExcerpt(const Json& json, std::string& out, size_t limit) {
    if (out.size() >= limit) return;
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        out += DumpCompact(Json(text.substr(0, limit - out.size())));
    } else if (json.is_array()) {
        out += '[';
        for (auto item = json.begin(); item != json.end() && out.size() < limit; ++item) {
            if (item != json.begin()) out += ',';
            AppendExcerpt(*item, out, limit);
        }
        out += ']';
    } else if (json.is_object()) {
        out += '{';
        for (auto item = json.begin(); item != json.end() && out.size() < limit; ++item) {
            if (item != json.begin()) out += ',';
            AppendExcerpt(Json(item.key()), out, limit);
            out += ':';
            AppendExcerpt(item.value(), out, limit);
        }
        out += '}';
    } else {
        out += DumpCompact(json);
    }
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    ErrorProbe probe;
    if (Json::sax_parse(text, &probe)) {
        Json json = Json::parse(text, nullptr, false);
        if (!json.is_discarded()) return json;
    }
    if (error) *error = probe.message.empty() ? "not valid JSON" : probe.message;
    return std::nullopt;
}

Json FloatToJson(float value) {
    if (std::isnan(value)) return nullptr;
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
    // 2^63 is the first float past the int64 range; -2^63 itself still fits.
    constexpr float Limit = 9223372036854775808.0f;
    if (std::trunc(value) == value && value < Limit && value >= -Limit) {
        return static_cast<int64_t>(value);
    }
    return ParseDouble(ShortestFloat(value)).value_or(0.0);
}

std::optional<float> JsonToFloat(const Json& json) {
    if (!json.is_number()) return std::nullopt;
    const double value = json.get<double>();
    // Doubles from here on round to infinity as floats: the largest float plus half its step.
    constexpr double Limit = std::numeric_limits<float>::max() + 0x1p103;
    if (!(value > -Limit && value < Limit)) return std::nullopt;
    constexpr double Largest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -Largest, Largest));
}

std::string DumpCompact(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void DumpCompactInto(const Json& json, std::string& out) {
    out.clear();
    AppendCompact(json, out);
}

void AppendCompact(const Json& json, std::string& out) {
    // What dump() does, with `out` as the output (written at its end) in place of a new string.
    nlohmann::detail::serializer<Json> serializer(nlohmann::detail::output_adapter<char>(out), ' ',
                                                  Json::error_handler_t::replace);
    serializer.dump(json, false, false, 0);
}

std::string DumpExcerpt(const Json& json, size_t maxLength) {
    constexpr std::string_view Ellipsis = "...";
    std::string text;
    AppendExcerpt(json, text, maxLength + 1);
    if (text.size() <= maxLength) return text;
    text.resize(maxLength > Ellipsis.size() ? maxLength - Ellipsis.size() : 0);
    return text += Ellipsis;
}

}  // namespace engine
