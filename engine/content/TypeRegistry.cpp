/*
 * Owns the registered types and moves objects to and from JSON by their field lists. Registration
 * adds a type first and fills in its fields afterwards, so a lookup made meanwhile can find it
 * with fields still missing. The maps hold plain pointers to types owned by the vectors, and
 * nothing is removed from either. Reading walks the JSON keys and writing walks the fields; both
 * leave each value to the field's own access.
 */
#include "engine/content/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

namespace detail {
bool HasEnum(const TypeRegistry& registry, std::type_index type) {
    return registry.FindEnum(type) != nullptr;
}
const TypeInfo* FindTypeInfo(const TypeRegistry& registry, std::type_index type) {
    return registry.FindType(type);
}
void ReportFault(TypeRegistry& registry, std::string fault) {
    registry.ReportFault(std::move(fault));
}
}  // namespace detail

namespace {
// Gives null for an absent key, so the mapped type must be a pointer; unlike operator[], find
// works on a const map and adds nothing.
template <class Map>
auto Lookup(const Map& map, const typename Map::key_type& key) -> typename Map::mapped_type {
    auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}
}  // namespace

// Components, records and enums share one set of names, so a record cannot reuse a component's.
// The C++ type is checked first: if a class held as "A" comes again as "B", the call fails before
// "B" is claimed, and another class may still take it.
bool TypeRegistry::ClaimName(const std::string& name, std::type_index cppType) {
    if (typesByCpp.contains(cppType) || enumsByCpp.contains(cppType)) {
        ReportFault(name + ": its C++ type is registered already; the first registration stays");
        return false;
    }
    if (!claimedNames.emplace(name, cppType).second) {
        ReportFault(name + ": the type name is registered twice; the first registration stays");
        return false;
    }
    return true;
}

// A type whose claim fails is still kept, so that its registration can finish, but it is never
// found: the first registration of the name stays.
void TypeRegistry::AddComponentType(std::unique_ptr<ComponentType> type) {
    // The pointers are taken before the move below empties `type`; they stay valid as the vector
    // grows, because only the owning pointers are relocated.
    if (ClaimName(type->name, type->cppType)) {
        componentsByName.emplace(type->name, type.get());
        typesByCpp.emplace(type->cppType, type.get());
    }
    componentTypes.push_back(std::move(type));
}

void TypeRegistry::AddRecordType(std::unique_ptr<RecordType> type) {
    if (ClaimName(type->name, type->cppType)) {
        recordsByName.emplace(type->name, type.get());
        typesByCpp.emplace(type->cppType, type.get());
    }
    records.push_back(std::move(type));
}

void TypeRegistry::AddEnumType(std::unique_ptr<EnumType> type) {
    // Enums go in a map of their own, so FindType never returns one.
    if (ClaimName(type->name, type->cppType)) enumsByCpp.emplace(type->cppType, type.get());
    enums.push_back(std::move(type));
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
    return static_cast<const ComponentType*>(Lookup(componentsByName, std::string(name)));
}

const ComponentType* TypeRegistry::FindComponent(std::type_index cppType) const {
    // The map mixes components and records; the cast turns a record into null.
    return dynamic_cast<const ComponentType*>(Lookup(typesByCpp, cppType));
}

const ComponentType* TypeRegistry::TypeOf(const Component& component) const {
    if (component.type()) return component.type();
    // typeid sees the object's most derived class, so an unregistered subclass gets null even if
    // its base is registered.
    return FindComponent(typeid(component));
}

const RecordType* TypeRegistry::FindRecord(std::string_view name) const {
    return static_cast<const RecordType*>(Lookup(recordsByName, std::string(name)));
}

const RecordType* TypeRegistry::FindRecord(std::type_index cppType) const {
    return dynamic_cast<const RecordType*>(Lookup(typesByCpp, cppType));
}

const EnumType* TypeRegistry::FindEnum(std::type_index cppType) const {
    return Lookup(enumsByCpp, cppType);
}

const TypeInfo* TypeRegistry::FindType(std::type_index cppType) const {
    return Lookup(typesByCpp, cppType);
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) const {
    const ComponentType* type = FindComponent(name);
    return type ? type->Create() : nullptr;
}

bool TypeRegistry::InvokeOperation(Component& component, std::string_view operation) const {
    const ComponentType* type = TypeOf(component);
    const OperationInfo* found = type ? type->FindOperation(operation) : nullptr;
    if (!found) return false;
    found->invoke(component);
    return true;
}

nlohmann::ordered_json TypeRegistry::DumpFields(const Component& component,
                                                const ContentDatabase* content) const {
    const ComponentType* type = TypeOf(component);
    if (!type) return nlohmann::ordered_json::object();
    // A dump names records by id; the running engine's content knows them.
    if (!content && Engine::TryGet()) content = &Engine::TryGet()->content();
    // Fields are reached from the concrete class, whose address may differ from that of its
    // Component base; the object is only read here, hence the const_cast.
    const void* object = type->toObject(const_cast<Component*>(&component));
    return WriteFields(*type, object, WriteContext{this, content});
}

nlohmann::ordered_json TypeRegistry::WriteFields(const TypeInfo& type, const void* object,
                                                 const WriteContext& ctx) const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const FieldInfo& field : type.fields) {
        json[field.name()] = field.access().Write(field.Adjust(object), ctx);
    }
    return json;
}

void TypeRegistry::AppendFields(const TypeInfo& type, const void* object, const WriteContext& ctx,
                                JsonWriter& out) const {
    out.BeginObject();
    for (const FieldInfo& field : type.fields) {
        out.Key(field.name());
        field.access().Append(field.Adjust(object), ctx, out);
    }
    out.EndObject();
}

// Walks the JSON keys, so fields without one are left alone. A fault does not stop the loop: with
// three keys and a bad second one, the first and third are still read and the result is false.
bool TypeRegistry::ReadFields(const TypeInfo& type, void* object,
                              const nlohmann::ordered_json& json, ReadContext& ctx, bool isStrict,
                              std::initializer_list<std::string_view> skipKeys) const {
    if (!json.is_object()) return ctx.Expected("an object of " + type.name, json);
    bool isValid = true;
    for (const auto& [key, value] : json.items()) {
        // Skipped before the lookup, so that a strict read does not report them as unknown.
        if (std::find(skipKeys.begin(), skipKeys.end(), key) != skipKeys.end()) continue;
        auto step = ctx.Enter(key);
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            if (isStrict)
                isValid =
                    ctx.Fail("expected a field of " + type.name + ", no field \"" + key + "\"");
            continue;
        }
        if (!field->access().Read(field->Adjust(object), value, ctx)) isValid = false;
    }
    return isValid;
}

}  // namespace engine
