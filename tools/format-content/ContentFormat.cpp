/*
 * Turns a parsed JSON document into text by recursive descent, appending to a single output
 * string. Each value is first tried on one line; if it is too wide or holds a picture, it is
 * broken up and its items go through the same choice one level deeper. Flat lists of short values
 * are the exception: they are packed, with no further descent. The functions share no state, so
 * indentation, columns already used and columns still to come travel as arguments.
 */
#include "tools/format-content/ContentFormat.h"

#include <algorithm>

namespace tools {

namespace {
using Json = nlohmann::ordered_json;

std::string Scalar(const Json& value) {
    // Text as it is (no \u escapes for non-ASCII letters); invalid UTF-8 is refused on reading.
    return value.dump(-1, ' ', false, Json::error_handler_t::strict);
}
}  // namespace

std::string ContentFormat::Format(const Json& document) {
    std::string out;
    Write(document, 0, 0, 0, false, out);
    out += '\n';
    return out;
}

std::string ContentFormat::OneLine(const Json& value) {
    if (!value.is_structured()) return Scalar(value);
    const bool isObject = value.is_object();
    std::string line(1, isObject ? '{' : '[');
    bool isFirst = true;
    for (auto item = value.begin(); item != value.end(); ++item) {
        if (!isFirst) line += ", ";
        isFirst = false;
        // Wrapping the key in a Json value makes the dump quote and escape it like any other
        // string.
        if (isObject) line += Scalar(Json(item.key())) + ": ";
        line += OneLine(item.value());
    }
    line += isObject ? '}' : ']';
    return line;
}

bool ContentFormat::IsPicture(const std::string& key, const Json& value) {
    // An empty "rows" is excluded here because all_of holds for an empty array; it stays "[]" on
    // its line.
    return key == "rows" && value.is_array() && !value.empty() &&
           std::all_of(value.begin(), value.end(), [](const Json& row) { return row.is_string(); });
}

bool ContentFormat::HoldsPicture(const Json& value) {
    if (!value.is_structured()) return false;
    for (auto item = value.begin(); item != value.end(); ++item) {
        // The object test must come first, since key() throws on an array's iterator.
        if (value.is_object() && IsPicture(item.key(), item.value())) return true;
        if (HoldsPicture(item.value())) return true;
    }
    return false;
}

// Numbers, flags and short words (ids such as a level's block kinds) read best packed; longer
// strings, paths and sentences one a line.
bool ContentFormat::IsScalarList(const Json& value) {
    constexpr size_t ShortWord = 16;
    return value.is_array() && std::none_of(value.begin(), value.end(), [](const Json& item) {
               return item.is_structured() ||
                      (item.is_string() && item.get_ref<const std::string&>().size() > ShortWord);
           });
}

void ContentFormat::Write(const Json& value, int indent, size_t lead, size_t tail, bool isPicture,
                          std::string& out) {
    // Scalars and empty containers cannot be broken, so they are written even when they pass the
    // limit.
    if (!value.is_structured() || value.empty()) {
        out += OneLine(value);
        return;
    }
    if (!isPicture && !HoldsPicture(value)) {
        const std::string line = OneLine(value);
        // For a key "a" indented by 2, lead is 2 + 3 + 2 = 7, leaving 93 columns for the value, or
        // 92 if a comma follows.
        if (lead + line.size() + tail <= Columns) {
            out += line;
            return;
        }
    }
    if (!isPicture && IsScalarList(value)) {
        WritePacked(value, indent, out);
    } else {
        WriteItems(value, indent, out);
    }
}

// One item a line.
void ContentFormat::WriteItems(const Json& value, int indent, std::string& out) {
    const bool isObject = value.is_object();
    const std::string inner(indent + Indent, ' ');
    out += isObject ? "{\n" : "[\n";
    size_t left = value.size();
    for (auto item = value.begin(); item != value.end(); ++item) {
        const size_t tail = --left > 0 ? 1 : 0;
        out += inner;
        std::string key;
        if (isObject) {
            key = item.key();
            out += Scalar(Json(key));
            out += ": ";
        }
        const size_t lead = inner.size() + (isObject ? Scalar(Json(key)).size() + 2 : 0);
        // For array items the key is still empty, so an array inside an array is never taken for a
        // picture.
        Write(item.value(), indent + Indent, lead, tail, IsPicture(key, item.value()), out);
        out += tail ? ",\n" : "\n";
    }
    out.append(indent, ' ');
    out += isObject ? '}' : ']';
}

// Numbers, flags and short words filling each line up to the column limit.
void ContentFormat::WritePacked(const Json& value, int indent, std::string& out) {
    const std::string inner(indent + Indent, ' ');
    out += "[\n";
    out += inner;
    size_t column = inner.size();
    size_t left = value.size();
    bool isLineStart = true;
    for (const Json& item : value) {
        const std::string text = Scalar(item) + (--left > 0 ? "," : "");
        // With indent 2, four-digit numbers start at column 4: sixteen reach 4 + 5 + 15 * 6 = 99,
        // and the next would need 105. The isLineStart test keeps an item too wide for any line
        // from leaving an empty one before it.
        if (!isLineStart && column + 1 + text.size() > Columns) {
            out += '\n';
            out += inner;
            column = inner.size();
            isLineStart = true;
        }
        if (!isLineStart) {
            out += ' ';
            ++column;
        }
        out += text;
        column += text.size();
        isLineStart = false;
    }
    out += '\n';
    out.append(indent, ' ');
    out += ']';
}

}  // namespace tools
