// The objects of one build of a template (instantiation or scene load) that compiled references are
// resolved against: the built nodes, then, for root paths a template left open, the live scene.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/content/ObjectLink.h"

namespace engine {

class Engine;
class GameObject;
class Component;

class ResolveContext {
  public:
    ResolveContext(Engine& engine, std::span<GameObject* const> built,
                   std::span<GameObject* const> builtRoots);
    // Resolves every link to nothing, quietly: for reading a compiled component's plain values
    // and the lengths of its lists into an instance that belongs to no object.
    ResolveContext() = default;

    // The node whose component is being filled; links are offsets from it.
    int holder = 0;

    // The linked object; null for an empty link or (logged as an error) a root path not found.
    GameObject* Object(const ObjectLink& link);
    // The linked component; null when empty or (logged) when the object has no such component.
    Component* ComponentOf(const ObjectLink& link, const ComponentQuery& query);

  private:
    GameObject* FindRoot(std::string_view path) const;
    GameObject* FindDeferred(const DeferredPath& deferred);

    Engine* engine = nullptr;
    std::span<GameObject* const> nodes;
    std::span<GameObject* const> roots;
    std::unordered_map<std::string, GameObject*> deferredCache;
};

}  // namespace engine
