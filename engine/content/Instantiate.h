// Template instances and scene loads: builds the objects of a compiled template, fills their fields
// and references, and only then wakes them (Awake/OnEnable in hierarchy order, Starts queued).
#pragma once

#include <vector>

#include "engine/content/Template.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

// An instance of a template under `parent`, placed as the template's root is (locally).
GameObject* Instantiate(Engine& engine, const Template& tmpl, Transform* parent = nullptr);
// An instance at a world position and rotation, under `parent` when given.
GameObject* Instantiate(Engine& engine, const Template& tmpl, const Vec3& position,
                        const Quat& rotation, Transform* parent = nullptr);
// The same through the running engine; null (logged) for an empty template reference.
GameObject* Instantiate(const TemplateRef& original, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);

// Builds and wakes a scene's root objects (for the scene manager, after the old scene is gone).
std::vector<GameObject*> BuildScene(Engine& engine, const Template& scene);

}  // namespace engine
