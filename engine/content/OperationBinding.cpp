/*
 * Takes a component operation from JSON to a call. Read checks the text and stores a link with the
 * operation's name, Resolve turns these into a live component and its OperationInfo once objects
 * exist, and Write goes back to JSON. The name is looked up in both Read and Resolve, because a
 * link may not know its component type until the scene is there.
 */
#include "engine/content/OperationBinding.h"

#include "engine/content/ComponentType.h"
#include "engine/core/Log.h"

namespace engine {

// Fetches the target anew on each call, so a component destroyed since binding gives false instead
// of a call.
bool OperationBinding::Invoke() const {
    Component* component = targetRef.Get();
    if (!boundOperation || !component) return false;
    boundOperation->invoke(*component);
    return true;
}

// Changes `out` only on success; null is a valid value and stores an unset link.
bool Codec<OperationBinding>::Read(const codec::Json& json, Stored& out, ReadContext& ctx) {
    if (json.is_null()) {
        out = {};
        return true;
    }
    const char* expected = "{\"path\": ..., \"type\": ..., \"operation\": ...}";
    if (!json.is_object() || !json.contains("operation") || !json.contains("path")) {
        return ctx.Expected(expected, json);
    }
    const codec::Json& operation = json["operation"];
    if (!operation.is_string() || operation.empty()) {
        auto step = ctx.Enter("operation");
        return ctx.Expected("an operation name", operation);
    }
    codec::Json target = json;
    // Works on a copy, as the input is const, so that the link reader gets only the keys that
    // describe the object and component.
    target.erase("operation");
    // With neither a test nor an exact type, the query accepts a component of any type;
    // "component" is just the wording for messages.
    const ComponentQuery query{nullptr, nullptr, "component"};
    Stored read{{}, operation.get<std::string>()};
    if (!codec::ReadObjectLink(target, &query, read.link, ctx)) return false;
    // Where the component is known now (always, except for scene paths a template leaves open),
    // the operation must be one of its type's.
    if (const ComponentType* type = read.link.componentType;
        type && !type->FindOperation(read.operation)) {
        auto step = ctx.Enter("operation");
        return ctx.Fail("expected an operation of " + type->name + ", no operation \"" +
                        read.operation + "\"");
    }
    out = std::move(read);
    return true;
}

void Codec<OperationBinding>::Resolve(const Stored& stored, OperationBinding& out,
                                      ResolveContext& ctx) {
    // Asks for the exact type found at load. If none was known then, exactType is null and any
    // component type will do.
    const ComponentQuery query{nullptr, stored.link.componentType, {}};
    Component* component = stored.link.isSet ? ctx.ComponentOf(stored.link, query) : nullptr;
    const OperationInfo* operation = component && component->type()
                                         ? component->type()->FindOperation(stored.operation)
                                         : nullptr;
    // Reached with a component that lacks the operation, as can happen when Read had no type to
    // check against. An unset link stays silent.
    if (component && !operation) {
        Log::Error("expected an operation \"" + stored.operation + "\" on " +
                   std::string(ComponentType::NameOf(*component)) + " of \"" +
                   component->gameObject().name() + "\"");
    }
    // Binds both or neither, so a component without the operation leaves the binding empty.
    out = OperationBinding(operation ? component : nullptr, operation);
}

codec::Json Codec<OperationBinding>::Write(const OperationBinding& binding, const WriteContext&) {
    Component* component = binding.target();
    // Writes null for an empty binding or a destroyed target, which Read takes back as an unset
    // link.
    if (!component || !binding.operation()) return nullptr;
    codec::Json json = codec::Json::object();
    json["path"] = codec::WriteObjectPath(&component->gameObject());
    if (component->type()) json["type"] = component->type()->name;
    json["operation"] = binding.operation()->name;
    return json;
}

}  // namespace engine
