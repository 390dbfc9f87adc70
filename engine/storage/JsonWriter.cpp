/*
 * Appends JSON to the caller's string piece by piece, with the commas worked out from a little
 * state instead of a document. Values, keys and opening brackets first pass through BeforeValue,
 * which looks at whether a key was just written and whether the current depth already has a
 * member. Calls therefore have to come in document order, with a key before each value in an
 * object and a close for each open. Strings of valid UTF-8 are escaped here, while others go
 * through the dump.
 */
#include "engine/storage/JsonWriter.h"

#include <cassert>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Whether `text` is well-formed UTF-8 as the dump reads it: no overlong forms, no surrogates,
// nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        // C0 and C1 could only begin overlong two-byte forms, so they fall through to the refusal
        // below, as does a continuation byte with no lead.
        if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            // After E0 a second byte below A0 would be overlong, and after ED one above 9F would
            // be a surrogate: ED A0 80 (U+D800) is refused because A0 > 9F.
            if (byte == 0xE0) low = 0xA0;
            if (byte == 0xED) high = 0x9F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
            if (byte == 0xF0) low = 0x90;
            if (byte == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

// Copies each run of plain bytes with one append, broken only where an escape is needed. For a,
// newline, b: at i = 1 the run "a" is copied and the escape written, plain becomes 2, and the
// append after the loop adds "b".
void AppendEscaped(std::string_view value, std::string& out) {
    static constexpr char Hex[] = "0123456789abcdef";
    size_t plain = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        const char* escape = nullptr;
        switch (byte) {
            case '"':
                escape = "\\\"";
                break;
            case '\\':
                escape = "\\\\";
                break;
            case '\b':
                escape = "\\b";
                break;
            case '\f':
                escape = "\\f";
                break;
            case '\n':
                escape = "\\n";
                break;
            case '\r':
                escape = "\\r";
                break;
            case '\t':
                escape = "\\t";
                break;
            default:
                break;
        }
        if (!escape && byte >= 0x20) continue;
        out.append(value.substr(plain, i - plain));
        plain = i + 1;
        if (escape) {
            out += escape;
        } else {
            const char code[] = {'\\', 'u', '0', '0', Hex[byte >> 4], Hex[byte & 0xF]};
            out.append(code, sizeof code);
        }
    }
    out.append(value.substr(plain));
}

}  // namespace

void AppendJsonString(std::string_view value, std::string& out) {
    if (!IsValidUtf8(value)) {
        // Rare: the dump's own replacement, whose rules are its own.
        AppendCompact(nlohmann::ordered_json(value), out);
        return;
    }
    out += '"';
    AppendEscaped(value, out);
    out += '"';
}

// Writes the comma a value or key needs before it. In {"a":1,"b":2} the key a sets hasMember[1],
// the 1 only clears isAfterKey, and the key b finds the bit set and writes the comma.
void JsonWriter::BeforeValue() {
    if (isAfterKey) {
        isAfterKey = false;
        return;
    }
    if (depth > 0) {
        if (hasMember[depth]) text += ',';
        hasMember[depth] = true;
    }
}

void JsonWriter::Open(char bracket) {
    // Has to run before the depth grows, as the comma belongs to the enclosing level.
    BeforeValue();
    assert(depth < MaxJsonDepth && "JSON nested past MaxJsonDepth");
    text += bracket;
    // The bit may still be set by an earlier sibling at this depth: without the reset, the second
    // inner array of [[1],[2]] would start with a comma.
    hasMember[++depth] = false;
}

void JsonWriter::Close(char bracket) {
    assert(depth > 0 && !isAfterKey && "a close without its open, or a key without its value");
    text += bracket;
    --depth;
}

JsonWriter& JsonWriter::BeginObject() {
    Open('{');
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    Close('}');
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Open('[');
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    Close(']');
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendJsonString(key, text);
    text += ':';
    isAfterKey = true;
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    text += "null";
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    text += value ? "true" : "false";
    return *this;
}

template <class I>
JsonWriter& JsonWriter::Integer(I value) {
    BeforeValue();
    // The longest 64-bit values, signed or unsigned, take 20 characters, so the conversion cannot
    // run out of room.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, static_cast<size_t>(end - digits));
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value) {
    return Integer(value);
}

JsonWriter& JsonWriter::UInt(uint64_t value) {
    return Integer(value);
}

JsonWriter& JsonWriter::Double(double value) {
    BeforeValue();
    // JSON has no text for NaN or infinities, and the conversion below requires a finite number.
    if (!std::isfinite(value)) {
        text += "null";
        return *this;
    }
    // The dump's own shortest form (with its ".0" for whole numbers and its exponents).
    char digits[64];
    char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, static_cast<size_t>(end - digits));
    return *this;
}

// Leaves BeforeValue to the method it hands over to, since a second call would add a stray comma.
// 20000.0f goes through Int and 12.5f through Double.
JsonWriter& JsonWriter::Float(float value) {
    const nlohmann::ordered_json number = FloatToJson(value);
    if (number.is_number_integer()) return Int(number.get<int64_t>());
    if (number.is_number_float()) return Double(number.get<double>());
    return Null();
}

JsonWriter& JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendJsonString(value, text);
    return *this;
}

JsonWriter& JsonWriter::Value(const nlohmann::ordered_json& value) {
    BeforeValue();
    AppendCompact(value, text);
    return *this;
}

}  // namespace engine
