// The game's JSON save files: compact records written atomically, and reading that never loses
// what the player had. A file that exists but cannot be read, is not JSON or holds a value of the
// wrong type is renamed aside (NAME.bad, NAME.bad.1, ...) with a warning, and reads as missing.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/RecordJson.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/JsonWriter.h"
#include "engine/storage/Storage.h"

namespace game {

class SaveFile {
  public:
    // Unreachable: the file's path cannot be looked at (no permission, a link loop, a name too
    // long), so whether it is there is unknown; reported and read as missing.
    enum class Result { Missing, Loaded, Damaged, Unreachable };

    // Fills `record` from the file (missing keys keep its values, unknown keys are ignored);
    // `document`, when given, receives the parsed JSON of a loaded file.
    template <class R>
    static Result Read(const std::filesystem::path& file, R& record,
                       nlohmann::ordered_json* document = nullptr) {
        nlohmann::ordered_json json;
        Result result = ReadDocument(file, json);
        if (result != Result::Loaded) return result;
        std::vector<std::string> faults;
        if (!engine::FromJson(record, json, &faults)) {
            KeepAside(file, Join(faults));
            return Result::Damaged;
        }
        if (document) *document = std::move(json);
        return Result::Loaded;
    }

    // The record's compact JSON, in place of what `text` held (in its buffer), written straight
    // from its fields: the same bytes as the dump of engine::ToJson(record).
    template <class R>
    static void Serialise(const R& record, std::string& text) {
        text.clear();
        engine::JsonWriter writer(text);
        engine::AppendJson(record, writer);
    }

    // The parsed document of an existing, readable JSON file; a damaged one is kept aside.
    static Result ReadDocument(const std::filesystem::path& file, nlohmann::ordered_json& out);
    // Renames the damaged file aside and warns, naming the file and the fault.
    static void KeepAside(const std::filesystem::path& file, const std::string& fault);

  private:
    static std::string Join(const std::vector<std::string>& faults);
};

}  // namespace game
