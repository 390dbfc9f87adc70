// The designers' content, loaded and validated as a whole before play: project settings, records
// (content/config), sprites, templates and scenes. Records, sprites and templates keep their
// addresses for the whole run. Every fault is collected as "FILE: POINTER: expected ...".
#pragma once

#include <cassert>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentUse.h"
#include "engine/content/FontFile.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Sprite.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

class ReadContext;

class ContentDatabase {
  public:
    ContentDatabase() = default;
    ~ContentDatabase();
    ContentDatabase(const ContentDatabase&) = delete;
    ContentDatabase& operator=(const ContentDatabase&) = delete;

    // Loads and validates everything under `contentRoot`; true when nothing is at fault. Faults of
    // the type registry are faults of the load, and nothing is loaded then. This is also the
    // whole of the engine's content check. Call once: a second load frees what the first made.
    bool Load(const std::filesystem::path& contentRoot, const TypeRegistry& types);
    const std::vector<std::string>& Errors() const { return loadErrors; }
    // Writes each fault to the log as an error.
    void LogErrors() const;
    // The program's content check: loads the content on its own, logs each fault, and tells
    // whether there were none.
    static bool CheckContent(const std::filesystem::path& contentRoot, const TypeRegistry& types);
    // Takes the definitions of a fresh, sound load of the same types in place of this one's. The
    // old ones are kept, unused, until this database is destroyed: objects made from them that
    // live on (kept across scene loads, cached by the renderer) may still point at them.
    void Adopt(std::unique_ptr<ContentDatabase> fresh);
    // Use tracking for a watcher of the files a running scene uses (see ContentUse); off unless
    // turned on, and kept on through Adopt.
    void TrackUse(bool isOn) { contentUse.SetTracking(isOn); }
    // The files of the definitions looked up since the last call, with the files they refer to,
    // as paths under the content root.
    std::vector<std::filesystem::path> TakeUsedFiles() { return contentUse.TakeUsedFiles(); }

    // The folder the content was loaded from.
    const std::filesystem::path& rootFolder() const { return root; }
    const ProjectSettings& project() const { return contentProject; }
    const Layers& layers() const { return contentProject.layers(); }
    const TypeRegistry* types() const { return contentTypes; }

    // A record by type and id; null when there is none.
    template <class R>
    R* FindRecord(std::string_view id) {
        return static_cast<R*>(const_cast<void*>(FindRecord(typeid(R), id)));
    }
    template <class R>
    const R* FindRecord(std::string_view id) const {
        return static_cast<const R*>(FindRecord(typeid(R), id));
    }
    // All records of a type in load order (files by name, then as written in each file).
    template <class R>
    std::vector<R*> Records() {
        std::vector<R*> typed;
        for (const void* record : RecordsOf(typeid(R))) {
            typed.push_back(static_cast<R*>(const_cast<void*>(record)));
        }
        return typed;
    }
    template <class R>
    std::vector<const R*> Records() const {
        std::vector<const R*> typed;
        for (const void* record : RecordsOf(typeid(R)))
            typed.push_back(static_cast<const R*>(record));
        return typed;
    }
    const void* FindRecord(std::type_index type, std::string_view id) const;
    std::vector<const void*> RecordsOf(std::type_index type) const;
    // The id of a record of this content, or null for any other object.
    const std::string* RecordId(const void* record) const;
    // The file a record of this content was read from, as shown in messages; null for any other
    // object.
    const std::string* RecordFile(const void* record) const;
    // A path under the content root as shown in messages: "content/scenes/Level1.json".
    std::string Display(const std::filesystem::path& relative) const;

    const Template* FindTemplate(std::string_view id) const;
    const Sprite* FindSprite(std::string_view name) const;
    // A font of content/fonts by name (its file without ".ttf"); null when there is none.
    const FontFile* FindFont(std::string_view name) const;
    // The font that content/fonts/fonts.json names for a style (FontStyles); null when it names
    // none.
    const FontFile* StyleFont(std::string_view style) const;
    const Template* FindScene(std::string_view name) const;
    bool HasScene(std::string_view name) const { return FindScene(name) != nullptr; }
    // Scene names, sorted.
    std::vector<std::string> SceneNames() const;
    std::vector<std::string> TemplateIds() const;

  private:
    struct RecordEntry {
        std::string id;
        const RecordType* type;
        void* object;
        std::string file;
    };
    struct RecordTable {
        std::vector<const RecordEntry*> order;
        std::unordered_map<std::string, const RecordEntry*> byId;
    };
    struct PendingRecord {
        RecordEntry* entry;
        const nlohmann::ordered_json* json;
        nlohmann::ordered_json::json_pointer pointer;
    };

    void Clear();
    std::vector<std::filesystem::path> FilesIn(std::string_view folder,
                                               std::string_view extension) const;
    std::optional<nlohmann::ordered_json> ReadJson(const std::filesystem::path& relative);
    void LoadProject();
    void LoadSprites();
    void LoadFonts();
    // content/fonts/fonts.json, when there is one: each style names a font of the content.
    void LoadFontStyles();
    void ListTemplates();
    void LoadRecords();
    void CreateRecord(const nlohmann::ordered_json& json, ReadContext& ctx,
                      std::vector<PendingRecord>& pending);
    void CompileTemplates();
    void Compile(Template& tmpl);
    // The compiled template for a reference from another template; null (with a fault) if none.
    const Template* RequireTemplate(std::string_view id, ReadContext& ctx);

    std::filesystem::path root;
    const TypeRegistry* contentTypes = nullptr;
    std::vector<std::string> loadErrors;
    ProjectSettings contentProject;

    std::vector<std::unique_ptr<RecordEntry>> recordEntries;
    std::unordered_map<const RecordType*, RecordTable> recordTables;
    std::unordered_map<const void*, const RecordEntry*> recordsByObject;

    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, std::unique_ptr<FontFile>, std::less<>> fonts;
    std::map<std::string, const FontFile*, std::less<>> styleFonts;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> scenes;
    std::map<const Template*, std::filesystem::path> templateFiles;
    // Lookups are marked from const methods too.
    mutable ContentUse contentUse;
    std::vector<std::unique_ptr<ContentDatabase>> retiredContent;
};

}  // namespace engine
