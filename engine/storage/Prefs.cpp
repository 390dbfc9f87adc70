#include "engine/storage/Prefs.h"

#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/JsonWriter.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;
using Value = std::variant<int, float, std::string>;
using Entries = std::map<std::string, Value, std::less<>>;

// Puts `value` in `slot` as a Stored; a text goes into the buffer of a text held there.
template <class Stored, class T>
void Hold(Value& slot, const T& value) {
    if (Stored* held = std::get_if<Stored>(&slot)) {
        *held = value;
    } else {
        slot.emplace<Stored>(value);
    }
}

std::string Reserved(size_t room) {
    std::string text;
    text.reserve(room);
    return text;
}

// Each entry is stored as {"int": 3}, {"float": 12.5} or {"string": "..."}, so a float that
// happens to be whole (written as 20000) still reads back as a float.
constexpr const char* IntTag = "int";
constexpr const char* FloatTag = "float";
constexpr const char* StringTag = "string";

std::optional<int> DecodeInt(const Json& number) {
    constexpr int64_t Min = std::numeric_limits<int>::min(), Max = std::numeric_limits<int>::max();
    if (number.is_number_unsigned()) {
        if (number.get<uint64_t>() > static_cast<uint64_t>(Max)) return std::nullopt;
        return static_cast<int>(number.get<uint64_t>());
    }
    if (!number.is_number_integer()) return std::nullopt;
    int64_t value = number.get<int64_t>();
    if (value < Min || value > Max) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> DecodeFloat(const Json& number) {
    // NaN is written as null and reads back as NaN.
    if (number.is_null()) return std::numeric_limits<float>::quiet_NaN();
    return JsonToFloat(number);
}

// One entry's value, or empty with `error` naming the fault.
std::optional<Value> DecodeEntry(const Json& entry, std::string& error) {
    if (!entry.is_object() || entry.size() != 1) {
        error = "expected an object with one of \"int\", \"float\", \"string\"";
        return std::nullopt;
    }
    const auto member = entry.begin();
    const std::string& tag = member.key();
    const Json& value = member.value();
    if (tag == IntTag) {
        if (auto number = DecodeInt(value)) return *number;
        error = "expected a 32-bit integer";
    } else if (tag == FloatTag) {
        if (auto number = DecodeFloat(value)) return *number;
        error = "expected a single-precision number";
    } else if (tag == StringTag) {
        if (value.is_string()) return value.get<std::string>();
        error = "expected a string";
    } else {
        error = "unknown type \"" + tag + "\"";
    }
    return std::nullopt;
}

// The whole store from the file's text, or empty with `error` naming the first fault.
std::optional<Entries> DecodeDocument(std::string_view text, std::string& error) {
    std::optional<Json> document = ParseJson(text, &error);
    if (!document) return std::nullopt;
    if (!document->is_object()) {
        error = "expected an object of entries";
        return std::nullopt;
    }
    Entries entries;
    for (const auto& [key, entry] : document->items()) {
        std::optional<Value> value = DecodeEntry(entry, error);
        if (!value) {
            error = "entry \"" + key + "\": " + error;
            return std::nullopt;
        }
        entries.emplace(key, std::move(*value));
    }
    return entries;
}

// One entry as the member "key":{"<tag>":value}.
void WriteEntry(JsonWriter& writer, std::string_view key, const Value& value) {
    writer.Key(key).BeginObject();
    if (const int* number = std::get_if<int>(&value)) writer.Key(IntTag).Int(*number);
    if (const float* number = std::get_if<float>(&value)) writer.Key(FloatTag).Float(*number);
    if (const auto* text = std::get_if<std::string>(&value)) writer.Key(StringTag).String(*text);
    writer.EndObject();
}

}  // namespace

std::filesystem::path Prefs::FilePath() {
    return Storage::DataFolder() / FileName;
}

template <class T>
const T* Prefs::Find(std::string_view key) const {
    auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

template <class T>
void Prefs::Set(std::string_view key, const T& value) {
    // Stored as std::string when T is a text view; assigned in place, so a key that held a text
    // reuses its buffer.
    using Stored = std::conditional_t<std::is_same_v<T, std::string_view>, std::string, T>;
    auto found = values.find(key);
    if (found == values.end()) {
        Insert<Stored>(key, value);
    } else {
        const Stored* held = std::get_if<Stored>(&found->second);
        if (held && *held == value) return;
        Hold<Stored>(found->second, value);
    }
    isChangedSinceSave = true;
}

template <class Stored, class T>
void Prefs::Insert(std::string_view key, const T& value) {
    if (spareEntries.empty()) {
        values.emplace(std::string(key), Stored(value));
        return;
    }
    Entries::node_type entry = std::move(spareEntries.back());
    spareEntries.pop_back();
    entry.key() = key;
    Hold<Stored>(entry.mapped(), value);
    values.insert(std::move(entry));
}

void Prefs::ReadySpareEntries() {
    spareEntries.reserve(SpareEntries);
    Entries made;
    while (spareEntries.size() < SpareEntries) {
        const auto entry = made.emplace(Reserved(SpareRoom), Reserved(SpareRoom)).first;
        spareEntries.push_back(made.extract(entry));
    }
}

bool Prefs::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    if (auto found = values.find(key); found != values.end()) {
        values.erase(found);
        isChangedSinceSave = true;
    }
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    return std::string(GetStringView(key, defaultValue));
}

std::string_view Prefs::GetStringView(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? std::string_view(*value) : defaultValue;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Set(key, value);
}
void Prefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

bool Prefs::Save() const {
    if (saveHolds > 0) {
        isSaveDue = true;
        return true;
    }
    const std::filesystem::path& path = file.Path();
    // Unchanged values give the same text, so a file still holding the last one needs no write.
    if (!isChangedSinceSave && Storage::Holds(path, savedText)) {
        Storage::NoteWrite(path, true);
        return true;
    }
    savedText.clear();  // written again in the buffer it grew last time
    JsonWriter writer(savedText);
    writer.BeginObject();
    for (const auto& [key, value] : values) WriteEntry(writer, key, value);
    writer.EndObject();
    isChangedSinceSave = !Storage::WriteTextAtomic(path, savedText);
    return !isChangedSinceSave;
}

void Prefs::HoldSaves() {
    ++saveHolds;
}

bool Prefs::ReleaseSaves() {
    if (saveHolds == 0 || --saveHolds > 0 || !isSaveDue) return true;
    isSaveDue = false;
    return Save();
}

void Prefs::Load() {
    values.clear();
    isChangedSinceSave = true;
    ReadySpareEntries();
    savedText.reserve(SaveRoom);
    const std::filesystem::path file = FilePath();
    std::string lookError;
    const Storage::Presence presence = Storage::Look(file, &lookError);
    if (presence == Storage::Presence::Missing) return;
    if (presence == Storage::Presence::Unknown) {
        Log::Warning("prefs file " + file.string() + " cannot be looked for (" + lookError +
                     "); starting with empty preferences");
        return;
    }
    // A file that is there but cannot be read is set aside like a damaged one, so the next save
    // does not silently replace what it held.
    std::string error;
    std::optional<std::string> text = Storage::ReadFile(file, &error);
    if (!text) {
        error = "cannot be read: " + (error.empty() ? std::string("no such file") : error);
    } else if (std::optional<Entries> entries = DecodeDocument(*text, error)) {
        values = std::move(*entries);
        savedText.reserve(text->size() + SaveRoom);
        return;
    }
    std::filesystem::path kept = Storage::KeepDamaged(file);
    std::string where = kept.empty() ? "" : "; kept it as " + kept.string();
    Log::Warning("prefs file " + file.string() + " is damaged (" + error + ")" + where +
                 "; starting with empty preferences");
}

}  // namespace engine
