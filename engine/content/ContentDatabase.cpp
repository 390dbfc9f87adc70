/*
 * Loads a content folder into tables of records, sprites, fonts, templates and scenes, then
 * answers lookups in them by name or id. Load empties the tables and fills them in an order that
 * lists names before decoding what refers to them; faults gather in loadErrors while the remaining
 * files are still read. Templates compile on first reference, so one may compile in the middle of
 * another. Lookups of records, sprites, templates and scenes are reported to contentUse, which
 * ties the files together.
 */
#include "engine/content/ContentDatabase.h"

#include <algorithm>

#include "engine/content/FontLoader.h"
#include "engine/content/ReadContext.h"
#include "engine/content/SpriteLoader.h"
#include "engine/content/TemplateCompiler.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The file's bytes, or empty with a fault naming why it cannot be read.
std::optional<std::string> ReadBytes(const fs::path& file, ReadContext& ctx) {
    std::string error;
    std::optional<std::string> bytes = Storage::ReadFile(file, &error);
    if (!bytes) ctx.Fail("expected a readable file (got " + (error.empty() ? "none" : error) + ")");
    return bytes;
}

// The maps compare with std::less<>, so a string_view key is looked up without building a string.
// The map keeps ownership; the caller gets a plain pointer, or null on a miss.
template <class Map>
auto FindIn(const Map& map, std::string_view key) -> decltype(map.begin()->second.get()) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : found->second.get();
}
}  // namespace

ContentDatabase::~ContentDatabase() {
    Clear();
}

void ContentDatabase::Clear() {
    // Objects are held as void pointers, so only their record type can destroy them. This must run
    // before recordEntries is cleared, and while the record types are still alive.
    for (auto& entry : recordEntries) entry->type->destroy(entry->object);
    recordEntries.clear();
    recordTables.clear();
    recordsByObject.clear();
    sprites.clear();
    fonts.clear();
    styleFonts.clear();
    templates.clear();
    scenes.clear();
    templateFiles.clear();
    // The use data is replaced whole, but whether tracking is on is the caller's setting and has
    // to survive a reload.
    const bool isTracking = contentUse.isTrackingOn();
    contentUse = ContentUse();
    contentUse.SetTracking(isTracking);
    loadErrors.clear();
    contentProject = ProjectSettings();
}

bool ContentDatabase::Load(const fs::path& contentRoot, const TypeRegistry& types) {
    Clear();
    root = contentRoot.lexically_normal();
    // A path with a trailing slash, such as "game/content/", has an empty filename. Its parent is
    // "game/content", which gives Display a folder name to start with.
    if (!root.has_filename() && root.has_parent_path()) root = root.parent_path();
    contentTypes = &types;
    // A type registered wrongly would read content wrongly: nothing loads until it is mended.
    for (const std::string& fault : types.Faults()) loadErrors.push_back("type registry: " + fault);
    if (!loadErrors.empty()) return false;
    if (!fs::is_directory(root)) {
        loadErrors.push_back(Display("") + ": expected a content folder (got nothing at " +
                             contentRoot.string() + ")");
        return false;
    }
    // Records may name sprites and templates, and templates name records: list everything first,
    // then decode records, then compile templates (each on first use) and scenes.
    LoadProject();
    LoadSprites();
    LoadFonts();
    // Styles are resolved to fonts already in the table, so this must follow LoadFonts.
    LoadFontStyles();
    ListTemplates();
    LoadRecords();
    CompileTemplates();
    return loadErrors.empty();
}

void ContentDatabase::LogErrors() const {
    for (const std::string& fault : loadErrors) Log::Error(fault);
}

bool ContentDatabase::CheckContent(const fs::path& contentRoot, const TypeRegistry& types) {
    ContentDatabase content;
    const bool isValid = content.Load(contentRoot, types);
    content.LogErrors();
    return isValid;
}

// Every member but the retired loads changes hands: a member added to the class belongs here too.
void ContentDatabase::Adopt(std::unique_ptr<ContentDatabase> fresh) {
    // Tracking belongs to this database and not to the fresh load, so the setting is saved before
    // contentUse is swapped and put back afterwards.
    const bool isTracking = contentUse.isTrackingOn();
    std::swap(root, fresh->root);
    std::swap(contentTypes, fresh->contentTypes);
    std::swap(loadErrors, fresh->loadErrors);
    // Held by value, so a reference taken earlier from project() shows the new settings after the
    // swap, unlike pointers to records or templates, which keep pointing at the old ones.
    std::swap(contentProject, fresh->contentProject);
    std::swap(recordEntries, fresh->recordEntries);
    std::swap(recordTables, fresh->recordTables);
    std::swap(recordsByObject, fresh->recordsByObject);
    std::swap(sprites, fresh->sprites);
    std::swap(fonts, fresh->fonts);
    std::swap(styleFonts, fresh->styleFonts);
    std::swap(templates, fresh->templates);
    std::swap(scenes, fresh->scenes);
    std::swap(templateFiles, fresh->templateFiles);
    std::swap(contentUse, fresh->contentUse);
    contentUse.SetTracking(isTracking);
    // After the swaps, fresh holds the old definitions. Keeping it here is what keeps pointers to
    // them valid.
    retiredContent.push_back(std::move(fresh));
}

std::string ContentDatabase::Display(const fs::path& relative) const {
    // With root "game/content", "scenes/Level1.json" becomes "content/scenes/Level1.json", with
    // forward slashes on every platform. An empty path is not appended, since that would leave a
    // trailing slash.
    fs::path shown = root.filename();
    if (!relative.empty()) shown /= relative;
    return shown.generic_string();
}

std::vector<fs::path> ContentDatabase::FilesIn(std::string_view folder,
                                               std::string_view extension) const {
    std::vector<fs::path> files;
    std::error_code error;
    // With an error code, a missing folder gives an empty range instead of an exception, so
    // content may leave out a folder it does not need. Subfolders are not entered.
    for (const auto& entry : fs::directory_iterator(root / folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            files.push_back(fs::path(folder) / entry.path().filename());
        }
    }
    // Directory order is unspecified. Sorting keeps the order of records and faults the same from
    // run to run.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<Json> ContentDatabase::ReadJson(const fs::path& relative) {
    ReadContext ctx(loadErrors, Display(relative), contentTypes, this);
    std::optional<std::string> text = ReadBytes(root / relative, ctx);
    if (!text) return std::nullopt;
    std::string error;
    std::optional<Json> json = ParseJson(*text, &error);
    if (!json) ctx.Fail("expected valid JSON (got " + error + ")");
    return json;
}

void ContentDatabase::LoadProject() {
    const fs::path file = "project.json";
    std::optional<Json> json = ReadJson(file);
    if (!json) return;
    ReadContext ctx(loadErrors, Display(file), contentTypes, this);
    contentProject.Read(*json, ctx);
}

void ContentDatabase::LoadSprites() {
    // Pixel art comes first, so with both hero.json and hero.png the .json is kept and the .png is
    // the one at fault. If the .json could not be decoded, its name is still free and the .png is
    // read.
    std::vector<fs::path> files = FilesIn("sprites", ".json");
    std::vector<fs::path> pictures = FilesIn("sprites", ".png");
    files.insert(files.end(), pictures.begin(), pictures.end());
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        ReadContext ctx(loadErrors, Display(file), contentTypes, this);
        if (sprites.contains(name)) {
            ctx.Fail("expected one file for sprite \"" + name + "\" (got a .json and a .png)");
            continue;
        }
        std::optional<Sprite> sprite;
        if (file.extension() == ".json") {
            std::optional<Json> json = ReadJson(file);
            if (json) sprite = SpriteLoader::FromPixelArt(name, *json, ctx);
        } else if (std::optional<std::string> bytes = ReadBytes(root / file, ctx)) {
            sprite = SpriteLoader::FromPng(name, *bytes, ctx);
        }
        if (!sprite) continue;
        auto kept = std::make_unique<Sprite>(std::move(*sprite));
        // Keyed by the heap address, which does not change when the pointer is moved into the map.
        contentUse.Define(kept.get(), file);
        sprites.emplace(name, std::move(kept));
    }
}

void ContentDatabase::LoadFonts() {
    for (const fs::path& file : FilesIn("fonts", ".ttf")) {
        ReadContext ctx(loadErrors, Display(file), contentTypes, this);
        std::optional<std::string> bytes = ReadBytes(root / file, ctx);
        if (!bytes) continue;
        const std::string name = file.stem().string();
        std::optional<FontFile> font = FontLoader::FromTrueType(name, *bytes, ctx);
        if (font) fonts.emplace(name, std::make_unique<FontFile>(std::move(*font)));
    }
}

void ContentDatabase::LoadFontStyles() {
    const fs::path file = "fonts/fonts.json";
    std::error_code error;
    if (!fs::exists(root / file, error)) return;
    std::optional<Json> json = ReadJson(file);
    if (!json) return;
    ReadContext ctx(loadErrors, Display(file), contentTypes, this);
    for (const auto& [style, name] : FontLoader::ReadStyles(*json, ctx)) {
        if (const FontFile* font = FindFont(name)) {
            // A plain pointer to a font that the fonts table owns; the two tables are cleared and
            // swapped together.
            styleFonts.emplace(style, font);
            continue;
        }
        // A file that is there but holds no font has its own fault already.
        if (fs::is_regular_file(root / "fonts" / (name + ".ttf"), error)) continue;
        auto step = ctx.Enter(style);
        ctx.Fail("expected a font of " + Display("fonts") + " (got no file " +
                 Display(fs::path("fonts") / (name + ".ttf")) + ")");
    }
}

void ContentDatabase::ListTemplates() {
    for (const fs::path& file : FilesIn("templates", ".json")) {
        // Only the name and file are registered here, which gives the template an address before
        // anything refers to it. Compile reads the contents later, finding the file through
        // templateFiles.
        auto tmpl = std::make_unique<Template>(Template::Kind::Template, file.stem().string(),
                                               Display(file));
        contentUse.Define(tmpl.get(), file);
        templateFiles.emplace(tmpl.get(), file);
        templates.emplace(tmpl->id(), std::move(tmpl));
    }
    for (const fs::path& file : FilesIn("scenes", ".json")) {
        auto tmpl =
            std::make_unique<Template>(Template::Kind::Scene, file.stem().string(), Display(file));
        contentUse.Define(tmpl.get(), file);
        templateFiles.emplace(tmpl.get(), file);
        scenes.emplace(tmpl->id(), std::move(tmpl));
    }
}

// Two passes, so records can name records of any file: create every record, then read fields.
void ContentDatabase::LoadRecords() {
    // Pending records point into these documents until the second pass. Each document has its own
    // allocation so that it stays put when the vector grows.
    std::vector<std::unique_ptr<Json>> documents;
    std::vector<std::pair<fs::path, std::vector<PendingRecord>>> pendingByFile;
    for (const fs::path& file : FilesIn("config", ".json")) {
        std::optional<Json> json = ReadJson(file);
        if (!json) continue;
        documents.push_back(std::make_unique<Json>(std::move(*json)));
        const Json& document = *documents.back();
        ReadContext ctx(loadErrors, Display(file), contentTypes, this);
        std::vector<PendingRecord> pending;
        if (document.is_array()) {
            for (size_t i = 0; i < document.size(); ++i) {
                auto step = ctx.Enter(i);
                CreateRecord(document[i], ctx, pending);
            }
        } else {
            CreateRecord(document, ctx, pending);
        }
        // Done for every file before any fields are read: contentUse ignores objects it does not
        // know, so a record naming one in a later file would otherwise leave no link between the
        // two files.
        for (const PendingRecord& record : pending) contentUse.Define(record.entry->object, file);
        pendingByFile.emplace_back(file, std::move(pending));
    }
    for (const auto& [file, pending] : pendingByFile) {
        ReadContext ctx(loadErrors, Display(file), contentTypes, this);
        const auto reading = contentUse.BeginReading(file);
        for (const PendingRecord& record : pending) {
            // Restores the place noted in the first pass, so field faults name the right record
            // within the file.
            ctx.SetPointer(record.pointer);
            contentTypes->ReadFields(*record.entry->type, record.entry->object, *record.json, ctx,
                                     true, {"type", "id"});
        }
        contentUse.EndReading(reading);
    }
}

// Checks the type and id, then creates the object with its fields still unread. After a fault no
// record is stored, and the caller goes on with the next one.
void ContentDatabase::CreateRecord(const Json& json, ReadContext& ctx,
                                   std::vector<PendingRecord>& pending) {
    if (!json.is_object()) {
        ctx.Expected("a record {\"type\": ..., \"id\": ..., fields...}", json);
        return;
    }
    const RecordType* type = nullptr;
    {
        // The enclosing block ends this step before the id step begins, so faults point at /type
        // or /id and not at /type/id.
        auto step = ctx.Enter("type");
        auto typeKey = json.find("type");
        if (typeKey == json.end() || !typeKey->is_string()) {
            ctx.Expected("a record type", typeKey == json.end() ? Json() : *typeKey);
            return;
        }
        type = contentTypes->FindRecord(typeKey->get_ref<const std::string&>());
        if (!type) {
            ctx.Fail("expected a record type, no type \"" + typeKey->get<std::string>() + "\"");
            return;
        }
    }
    auto step = ctx.Enter("id");
    auto idKey = json.find("id");
    if (idKey == json.end() || !idKey->is_string() ||
        idKey->get_ref<const std::string&>().empty()) {
        ctx.Expected("a record id", idKey == json.end() ? Json() : *idKey);
        return;
    }
    const std::string& id = idKey->get_ref<const std::string&>();
    // Ids are unique within a type only; records of two types may share one.
    RecordTable& table = recordTables[type];
    if (auto taken = table.byId.find(id); taken != table.byId.end()) {
        ctx.Fail("expected an id no other " + type->name + " has (got \"" + id + "\", also in " +
                 taken->second->file + ")");
        return;
    }
    auto entry = std::make_unique<RecordEntry>(RecordEntry{id, type, type->create(), ctx.file()});
    // The tables hold plain pointers to the entry. recordEntries owns it and receives it last,
    // because the local pointer is still needed until then.
    table.order.push_back(entry.get());
    table.byId.emplace(id, entry.get());
    recordsByObject.emplace(entry->object, entry.get());
    ReadContext::Pointer pointer = ctx.pointer();
    // The id step is still open, so the pointer ends in /id. Dropping that part leaves the record
    // itself: /2/id becomes /2 for the third record of an array.
    pointer.pop_back();
    pending.push_back({entry.get(), &json, std::move(pointer)});
    recordEntries.push_back(std::move(entry));
}

void ContentDatabase::CompileTemplates() {
    for (auto& [id, tmpl] : templates) {
        // Templates that an earlier one referred to were compiled on the way and are passed over.
        if (tmpl->state == Template::State::Listed) Compile(*tmpl);
    }
    // RequireTemplate searches only templates, so no scene can have been compiled before this.
    for (auto& [name, tmpl] : scenes) Compile(*tmpl);
}

void ContentDatabase::Compile(Template& tmpl) {
    // Set before the contents are read, so that a reference leading back here is caught in
    // RequireTemplate instead of recursing without end.
    tmpl.state = Template::State::Compiling;
    const fs::path& file = templateFiles.at(&tmpl);
    std::optional<Json> json = ReadJson(file);
    if (!json) {
        // Counts as compiled but has no nodes, so later references get null without reading the
        // file and reporting its fault again.
        tmpl.state = Template::State::Compiled;
        return;
    }
    ReadContext ctx(loadErrors, tmpl.file(), contentTypes, this);
    // The callback lets the compiler ask for nested templates by id, which may enter Compile again
    // for another template before this call returns.
    TemplateCompiler compiler(
        tmpl, ctx, *contentTypes, contentProject,
        [this](std::string_view id, ReadContext& context) { return RequireTemplate(id, context); });
    // Reads can nest, so the previous file is kept and handed back. If A refers to B, lookups made
    // after B is finished count for A again.
    const auto reading = contentUse.BeginReading(file);
    compiler.Compile(*json);
    contentUse.EndReading(reading);
}

const Template* ContentDatabase::RequireTemplate(std::string_view id, ReadContext& ctx) {
    auto found = templates.find(id);
    if (found == templates.end()) {
        ctx.Fail("expected a template id, no template \"" + std::string(id) + "\"");
        return nullptr;
    }
    Template& tmpl = *found->second;
    // Marked before the checks below, so the referring file stays linked to this one even when the
    // reference fails.
    contentUse.Found(&tmpl);
    if (tmpl.state == Template::State::Compiling) {
        // If A contains B and B contains A, compiling A reaches B, whose reference finds A still
        // compiling and ends here.
        ctx.Fail("expected a template that does not contain itself (got \"" + std::string(id) +
                 "\")");
        return nullptr;
    }
    if (tmpl.state == Template::State::Listed) Compile(tmpl);
    // A template left without nodes gives null, and no further fault is added for the reference.
    return tmpl.nodes().empty() ? nullptr : &tmpl;
}

const void* ContentDatabase::FindRecord(std::type_index type, std::string_view id) const {
    // An unknown type, or a lookup before Load, gives a null key. CreateRecord stores no table
    // under null, so the search below misses.
    const RecordType* recordType = contentTypes ? contentTypes->FindRecord(type) : nullptr;
    auto table = recordTables.find(recordType);
    if (table == recordTables.end()) return nullptr;
    // This map has no lookup by string_view, so the id is copied into a string.
    auto found = table->second.byId.find(std::string(id));
    if (found == table->second.byId.end()) return nullptr;
    contentUse.Found(found->second->object);
    return found->second->object;
}

std::vector<const void*> ContentDatabase::RecordsOf(std::type_index type) const {
    std::vector<const void*> found;
    const RecordType* recordType = contentTypes ? contentTypes->FindRecord(type) : nullptr;
    auto table = recordTables.find(recordType);
    if (table == recordTables.end()) return found;
    for (const RecordEntry* entry : table->second.order) {
        contentUse.Found(entry->object);
        found.push_back(entry->object);
    }
    return found;
}

const std::string* ContentDatabase::RecordId(const void* record) const {
    // Compares the address without reading through it. A record retired by Adopt is no longer in
    // this table and gives null.
    auto found = recordsByObject.find(record);
    return found == recordsByObject.end() ? nullptr : &found->second->id;
}

const std::string* ContentDatabase::RecordFile(const void* record) const {
    auto found = recordsByObject.find(record);
    return found == recordsByObject.end() ? nullptr : &found->second->file;
}

const Template* ContentDatabase::FindTemplate(std::string_view id) const {
    const Template* found = FindIn(templates, id);
    if (found) contentUse.Found(found);
    return found;
}

const Sprite* ContentDatabase::FindSprite(std::string_view name) const {
    const Sprite* found = FindIn(sprites, name);
    if (found) contentUse.Found(found);
    return found;
}

const FontFile* ContentDatabase::FindFont(std::string_view name) const {
    return FindIn(fonts, name);
}

const FontFile* ContentDatabase::StyleFont(std::string_view style) const {
    auto found = styleFonts.find(style);
    return found == styleFonts.end() ? nullptr : found->second;
}

// HasScene comes through here too, so merely asking whether a scene exists marks its file as used.
const Template* ContentDatabase::FindScene(std::string_view name) const {
    const Template* found = FindIn(scenes, name);
    if (found) contentUse.Found(found);
    return found;
}

std::vector<std::string> ContentDatabase::SceneNames() const {
    std::vector<std::string> names;
    // The map iterates in key order, which is what makes the names sorted.
    for (const auto& [name, tmpl] : scenes) names.push_back(name);
    return names;
}

std::vector<std::string> ContentDatabase::TemplateIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, tmpl] : templates) ids.push_back(id);
    return ids;
}

}  // namespace engine
