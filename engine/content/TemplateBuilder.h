// Builds live objects from compiled templates: objects by the engine's build helpers, components by
// their factories, then fields and references filled. Waking them is left to the caller.
#pragma once

#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

class TemplateBuilder {
  public:
    // Builds the template's trees under `parent` (as roots when null) without waking them.
    // Returns the built roots; empty (logged) for a template that did not compile.
    static std::vector<GameObject*> Build(Engine& engine, const Template& tmpl, Transform* parent);
};

}  // namespace engine
