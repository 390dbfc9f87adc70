// Where a content value is read from (file and JSON pointer) and what it may refer to (types,
// records, templates, sprites, objects of the template being compiled). Faults are collected as
// "FILE: POINTER: expected ..." lines; reading goes on after a fault.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class TypeRegistry;
class ContentDatabase;
class ObjectScope;
class Template;
struct Sprite;
struct ComponentType;
struct EnumType;

class ReadContext {
  public:
    using Pointer = nlohmann::ordered_json::json_pointer;

    // `file` is shown as given (e.g. "content/scenes/Level1.json"); empty for data not from a file.
    ReadContext(std::vector<std::string>& errors, std::string file, const TypeRegistry* types,
                const ContentDatabase* content = nullptr);

    // Descends into a key or index for the lifetime of the returned step.
    class Step {
      public:
        explicit Step(ReadContext& context) : context(&context) {}
        Step(Step&& other) noexcept : context(other.context) { other.context = nullptr; }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        ~Step() {
            if (context) context->currentPointer.pop_back();
        }

      private:
        ReadContext* context;
    };
    [[nodiscard]] Step Enter(std::string_view key);
    [[nodiscard]] Step Enter(size_t index);
    const Pointer& pointer() const { return currentPointer; }
    void SetPointer(Pointer pointer) { currentPointer = std::move(pointer); }
    const std::string& file() const { return sourceFile; }

    // Adds "FILE: POINTER: message"; always returns false so readers can `return ctx.Fail(..)`.
    bool Fail(std::string_view message);
    // Adds "FILE: POINTER: expected WHAT (got VALUE)"; returns false.
    bool Expected(std::string_view what, const nlohmann::ordered_json& got);
    // "FILE: POINTER" of the current place.
    std::string Location() const;
    size_t errorCount() const { return errors->size(); }

    const TypeRegistry* types() const { return contextTypes; }
    const ContentDatabase* content() const { return contextContent; }
    // The objects that references may name; null where no scene objects exist (records).
    ObjectScope* objects = nullptr;

    // Look-ups for the codecs; each returns null when nothing matches.
    const void* FindRecord(std::type_index recordType, std::string_view id) const;
    std::string RecordTypeName(std::type_index recordType) const;
    const Template* FindTemplate(std::string_view id) const;
    const Sprite* FindSprite(std::string_view name) const;
    const EnumType* FindEnum(std::type_index enumType) const;
    const ComponentType* FindComponentType(std::string_view name) const;
    std::string ComponentTypeName(std::type_index componentType) const;

    // A short text of a JSON value for messages: strings quoted, long values cut.
    static std::string Describe(const nlohmann::ordered_json& value);

  private:
    std::vector<std::string>* errors;
    std::string sourceFile;
    const TypeRegistry* contextTypes;
    const ContentDatabase* contextContent;
    Pointer currentPointer;
};

}  // namespace engine
