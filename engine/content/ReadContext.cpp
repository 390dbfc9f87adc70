/*
 * Tracks where in a JSON document a reader stands and adds each fault, with that place, to the
 * caller's list of errors. Readers call Enter on the way down and hold the returned Step while
 * they work on the value. The lookups go to the type registry and the content database; either may
 * be null, and then a lookup finds nothing and a type name falls back to a general word.
 */
#include "engine/content/ReadContext.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/storage/JsonText.h"

namespace engine {

// Keeps the address of the error list, not a copy, so the list must outlive the context.
ReadContext::ReadContext(std::vector<std::string>& errors, std::string file,
                         const TypeRegistry* types, const ContentDatabase* content)
    : errors(&errors), sourceFile(std::move(file)), contextTypes(types), contextContent(content) {}

ReadContext::Step ReadContext::Enter(std::string_view key) {
    currentPointer.push_back(std::string(key));
    return Step(*this);
}

// Indices become text and share one pointer with keys: entering "collisions", "ignore", 0 and 1
// gives "/collisions/ignore/0/1".
ReadContext::Step ReadContext::Enter(size_t index) {
    currentPointer.push_back(std::to_string(index));
    return Step(*this);
}

std::string ReadContext::Location() const {
    // The whole document's pointer is empty; "/" reads better in a message.
    const std::string pointer =
        currentPointer.empty() ? std::string(1, '/') : currentPointer.to_string();
    return sourceFile.empty() ? pointer : sourceFile + ": " + pointer;
}

// The result is false every time, so a reader can report and give up in one statement: `return
// ctx.Fail(...)`. An unknown key "sound" in project.json is reported at "project.json: /sound".
bool ReadContext::Fail(std::string_view message) {
    errors->push_back(Location() + ": " + std::string(message));
    return false;
}

bool ReadContext::Expected(std::string_view what, const nlohmann::ordered_json& got) {
    return Fail("expected " + std::string(what) + " (got " + Describe(got) + ")");
}

std::string ReadContext::Describe(const nlohmann::ordered_json& value) {
    constexpr size_t MaxLength = 60;
    return DumpExcerpt(value, MaxLength);
}

// Null means either that the context has no content or that no such record was found; the caller
// can't tell which.
const void* ReadContext::FindRecord(std::type_index recordType, std::string_view id) const {
    return contextContent ? contextContent->FindRecord(recordType, id) : nullptr;
}

// Used for wording, so an unregistered type or a context without a registry still gives a usable
// word, "record".
std::string ReadContext::RecordTypeName(std::type_index recordType) const {
    const RecordType* type = contextTypes ? contextTypes->FindRecord(recordType) : nullptr;
    return type ? type->name : std::string("record");
}

const Template* ReadContext::FindTemplate(std::string_view id) const {
    return contextContent ? contextContent->FindTemplate(id) : nullptr;
}

const Sprite* ReadContext::FindSprite(std::string_view name) const {
    return contextContent ? contextContent->FindSprite(name) : nullptr;
}

const EnumType* ReadContext::FindEnum(std::type_index enumType) const {
    return contextTypes ? contextTypes->FindEnum(enumType) : nullptr;
}

const ComponentType* ReadContext::FindComponentType(std::string_view name) const {
    return contextTypes ? contextTypes->FindComponent(name) : nullptr;
}

// Looks up by C++ type, where FindComponentType goes by registered name; falls back to
// "component".
std::string ReadContext::ComponentTypeName(std::type_index componentType) const {
    const ComponentType* type = contextTypes ? contextTypes->FindComponent(componentType) : nullptr;
    return type ? type->name : std::string("component");
}

}  // namespace engine
