// The preference store: typed values (int, float or text) by key, kept in memory and written to
// <data folder>/prefs.json by an explicit Save. A key holds one value; reading it as another type
// gives the default.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/storage/DataFile.h"

namespace engine {

class Prefs {
  public:
    static constexpr const char* FileName = "prefs.json";
    // The file behind the store, in the current data folder.
    static std::filesystem::path FilePath();

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // The same text without a copy: valid until the key is next set or deleted, or the store
    // loaded.
    std::string_view GetStringView(std::string_view key, std::string_view defaultValue = "") const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    // Each setter replaces whatever the key held, of any type; a key that held a text keeps its
    // buffer for the next one.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);

    // Writes the whole store atomically; false (logged) when the file cannot be written. With no
    // change since the last successful Save, while the file still holds what it wrote, it writes
    // nothing (and counts as saved).
    bool Save() const;
    // For one step of the game that saves the store more than once: the saves asked for between
    // HoldSaves and the matching ReleaseSaves are written once, by ReleaseSaves, before the step
    // goes on. While held, Save only notes that a save is due and returns true; the write's
    // outcome (logged and remembered like any Save's) is ReleaseSaves's, true when nothing was
    // due. Holds nest: the outermost release writes.
    void HoldSaves();
    bool ReleaseSaves();
    // Replaces the store with the file's content. A missing file gives an empty store; a damaged
    // or unreadable one is logged, kept aside as prefs.json.bad and gives an empty store. It also
    // readies the room the store grows into later, so that a first Set of a new key or the next
    // Save allocates nothing in play.
    void Load();

    // The room a load readies: entries for this many new keys, with SpareRoom bytes of key and
    // of text each, and SaveRoom bytes beyond the loaded file's for the saved text.
    static constexpr size_t SpareEntries = 4;
    static constexpr size_t SpareRoom = 32;
    static constexpr size_t SaveRoom = 1024;

  private:
    using Value = std::variant<int, float, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    template <class T>
    const T* Find(std::string_view key) const;
    template <class T>
    void Set(std::string_view key, const T& value);
    template <class Stored, class T>
    void Insert(std::string_view key, const T& value);
    void ReadySpareEntries();

    Entries values;
    // Entries out of the store, whose buffers a new key takes over.
    std::vector<Entries::node_type> spareEntries;
    // The file, what the last Save wrote there, and whether a value changed since.
    mutable DataFile file{FileName};
    mutable std::string savedText;
    mutable bool isChangedSinceSave = true;
    // The open holds, and whether a save was asked for during them.
    int saveHolds = 0;
    mutable bool isSaveDue = false;
};

}  // namespace engine
