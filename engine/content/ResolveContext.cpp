/*
 * Turns the links held by compiled field values into live pointers while the fields of one build
 * are filled. Object follows either an offset into the built nodes or a deferred path, and
 * ComponentOf calls it before picking a component. FindRoot serves the deferred paths, searching
 * the built roots before the engine's. The caller sets holder to each node before applying that
 * node's fields, because offsets count from it.
 */
#include "engine/content/ResolveContext.h"

#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

ResolveContext::ResolveContext(Engine& engine, std::span<GameObject* const> built,
                               std::span<GameObject* const> builtRoots)
    : engine(&engine), nodes(built), roots(builtRoots) {}

GameObject* ResolveContext::Object(const ObjectLink& link) {
    if (!link.isSet || !engine) return nullptr;
    if (link.deferred) return FindDeferred(*link.deferred);
    // With holder 5 and nodeOffset -3 this is node 2.
    return nodes[holder + link.nodeOffset];
}

Component* ResolveContext::ComponentOf(const ObjectLink& link, const ComponentQuery& query) {
    GameObject* object = Object(link);
    if (!object) return nullptr;
    // A link settled at compile time carries an index, so the object's components must still be in
    // template order.
    if (!link.deferred) return object->components()[link.componentIndex].get();
    for (const auto& component : object->components()) {
        if (component->isDestroyPending()) continue;
        const bool isMatch = query.exactType ? component->type() == query.exactType
                                             : !query.isA || query.isA(*component);
        if (isMatch) return component.get();
    }
    Log::Error(link.deferred->origin + ": expected an object with a " +
               link.deferred->componentName + ", \"" + link.deferred->path + "\" has none");
    return nullptr;
}

GameObject* ResolveContext::FindRoot(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // The objects being built come first: a template inside a scene refers to that scene.
    auto search = [&](std::span<GameObject* const> list) -> GameObject* {
        // Root names may repeat, so a root without the rest of the path does not end the search.
        for (GameObject* root : list) {
            if (root->name() != rootName || root->isDestroyPending()) continue;
            Transform* found = rest.empty() ? &root->transform() : root->transform().Find(rest);
            if (found) return &found->gameObject();
        }
        return nullptr;
    };
    if (GameObject* found = search(roots)) return found;
    return search(engine->Roots());
}

GameObject* ResolveContext::FindDeferred(const DeferredPath& deferred) {
    // Null results are cached too, so a missing path is searched and logged once per context.
    auto [entry, isNew] = deferredCache.try_emplace(deferred.path, nullptr);
    if (isNew) {
        entry->second = FindRoot(deferred.path);
        if (!entry->second) {
            Log::Error(deferred.origin + ": expected an object path, no object \"" + deferred.path +
                       "\"");
        }
    }
    return entry->second;
}

}  // namespace engine
