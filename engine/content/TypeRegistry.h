// The component, record and enum types that content may name, each registered once by an explicit
// call (never by static initialisers, which a static library would drop). Each type lists its
// fields once; that list serves loading, validation, JSON save/load and debug dumps.
#pragma once

#include <cassert>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/ComponentType.h"
#include "engine/content/EnumType.h"
#include "engine/content/ReadContext.h"
#include "engine/content/RecordType.h"
#include "engine/content/TypeBuilder.h"
#include "engine/content/WriteContext.h"
#include "engine/storage/JsonWriter.h"

namespace engine {

class Component;
class ContentDatabase;

class TypeRegistry {
  public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Registers a component type; `build` receives a TypeBuilder<T>&. Abstract types register
    // only to lend their fields to derived types (Inherit) and cannot appear in content.
    template <class T, class Build>
    ComponentType& RegisterComponent(std::string name, Build&& build) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentType::Factory factory = nullptr;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            factory = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        auto owned = std::make_unique<ComponentType>(
            std::move(name), typeid(T), factory,
            [](Component* component) -> void* { return static_cast<T*>(component); });
        ComponentType& type = *owned;
        AddComponentType(std::move(owned));
        TypeBuilder<T> builder(*this, type, &type);
        build(builder);
        return type;
    }
    template <class T>
    ComponentType& RegisterComponent(std::string name) {
        return RegisterComponent<T>(std::move(name), [](TypeBuilder<T>&) {});
    }

    // Registers a record type: content records (by id) and plain data such as save files.
    template <class R, class Build>
    RecordType& RegisterRecord(std::string name, Build&& build) {
        static_assert(std::is_default_constructible_v<R>, "records are created with defaults");
        auto owned = std::make_unique<RecordType>(
            std::move(name), typeid(R), []() -> void* { return new R(); },
            [](void* record) { delete static_cast<R*>(record); });
        RecordType& type = *owned;
        AddRecordType(std::move(owned));
        TypeBuilder<R> builder(*this, type, nullptr);
        build(builder);
        return type;
    }

    // Registers an enum with the names its values have in the files.
    template <class E>
    const EnumType& RegisterEnum(std::string name,
                                 std::initializer_list<std::pair<const char*, E>> values) {
        static_assert(std::is_enum_v<E>);
        auto owned = std::make_unique<EnumType>(EnumType{std::move(name), typeid(E), {}});
        for (const auto& [valueName, value] : values) {
            owned->values.emplace_back(valueName, static_cast<int64_t>(value));
        }
        const EnumType& type = *owned;
        AddEnumType(std::move(owned));
        return type;
    }

    const ComponentType* FindComponent(std::string_view name) const;
    const ComponentType* FindComponent(std::type_index cppType) const;
    template <class T>
    const ComponentType* ComponentTypeOf() const {
        return FindComponent(typeid(T));
    }
    // The registered type of a component instance, or null.
    const ComponentType* TypeOf(const Component& component) const;
    const RecordType* FindRecord(std::string_view name) const;
    const RecordType* FindRecord(std::type_index cppType) const;
    template <class R>
    const RecordType* RecordTypeOf() const {
        return FindRecord(typeid(R));
    }
    const EnumType* FindEnum(std::type_index cppType) const;
    // A component or record type.
    const TypeInfo* FindType(std::type_index cppType) const;
    const std::vector<std::unique_ptr<ComponentType>>& ComponentTypes() const {
        return componentTypes;
    }

    // The registration faults so far ("NAME: what is wrong"): a type name or C++ type registered
    // twice (the first stays), a field or operation that could not be added. Content does not load
    // while there are any.
    const std::vector<std::string>& Faults() const { return registrationFaults; }
    void ReportFault(std::string fault) { registrationFaults.push_back(std::move(fault)); }

    // A new component of a registered type by name; null for unknown or abstract types.
    std::unique_ptr<Component> CreateComponent(std::string_view name) const;
    // Calls an operation registered with the component's type; false when there is none.
    bool InvokeOperation(Component& component, std::string_view operation) const;
    // The component's fields by name in declaration order, records by their ids in `content`
    // (the running engine's when none is given).
    nlohmann::ordered_json DumpFields(const Component& component,
                                      const ContentDatabase* content = nullptr) const;

    // A record's fields in declaration order; floats as their shortest text.
    template <class R>
    nlohmann::ordered_json ToJson(const R& record, const ContentDatabase* content = nullptr) const {
        const RecordType* type = RecordTypeOf<R>();
        assert(type && "ToJson of an unregistered record type");
        if (!type) return nlohmann::ordered_json::object();
        return WriteFields(*type, &record, WriteContext{this, content});
    }
    // The compact text of ToJson(record), byte for byte, written into `out` with no document.
    template <class R>
    void AppendJson(const R& record, JsonWriter& out,
                    const ContentDatabase* content = nullptr) const {
        const RecordType* type = RecordTypeOf<R>();
        assert(type && "AppendJson of an unregistered record type");
        if (!type) {
            out.BeginObject().EndObject();
            return;
        }
        AppendFields(*type, &record, WriteContext{this, content}, out);
    }
    // Reads the keys of `json` that name fields; missing keys keep the record's values, unknown
    // keys are ignored, a value of the wrong type is reported in `errors` and leaves its field.
    template <class R>
    bool FromJson(R& record, const nlohmann::ordered_json& json, std::vector<std::string>* errors,
                  const ContentDatabase* content = nullptr) const {
        const RecordType* type = RecordTypeOf<R>();
        assert(type && "FromJson of an unregistered record type");
        std::vector<std::string> faults;
        ReadContext ctx(faults, "", this, content);
        const bool isValid = type && ReadFields(*type, &record, json, ctx, false);
        if (errors) errors->insert(errors->end(), faults.begin(), faults.end());
        return isValid;
    }

    // The type-erased forms used by the content loader.
    nlohmann::ordered_json WriteFields(const TypeInfo& type, const void* object,
                                       const WriteContext& ctx) const;
    // The compact text of WriteFields' object.
    void AppendFields(const TypeInfo& type, const void* object, const WriteContext& ctx,
                      JsonWriter& out) const;
    // Reads every key except `skipKeys`; unknown keys are faults only when `isStrict`.
    bool ReadFields(const TypeInfo& type, void* object, const nlohmann::ordered_json& json,
                    ReadContext& ctx, bool isStrict,
                    std::initializer_list<std::string_view> skipKeys = {}) const;

  private:
    void AddComponentType(std::unique_ptr<ComponentType> type);
    void AddRecordType(std::unique_ptr<RecordType> type);
    void AddEnumType(std::unique_ptr<EnumType> type);
    // False (reported) when the name or the C++ type is taken already.
    bool ClaimName(const std::string& name, std::type_index cppType);

    std::vector<std::unique_ptr<ComponentType>> componentTypes;
    std::vector<std::unique_ptr<RecordType>> records;
    std::vector<std::unique_ptr<EnumType>> enums;
    std::unordered_map<std::string, const TypeInfo*> componentsByName;
    std::unordered_map<std::string, const TypeInfo*> recordsByName;
    std::unordered_map<std::type_index, const TypeInfo*> typesByCpp;
    std::unordered_map<std::type_index, const EnumType*> enumsByCpp;
    std::unordered_map<std::string, std::type_index> claimedNames;
    std::vector<std::string> registrationFaults;
};

}  // namespace engine
