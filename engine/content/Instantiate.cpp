/*
 * Turns compiled templates into live objects in two steps: TemplateBuilder creates the roots, then
 * the engine's FinishBuild completes them. Whatever must be in place before the objects wake has
 * to happen between the two. The TemplateRef overloads only check the reference and pass on to the
 * others with the running engine.
 */
#include "engine/content/Instantiate.h"

#include "engine/content/TemplateBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
GameObject* FinishInstance(Engine& engine, std::vector<GameObject*> roots) {
    if (roots.empty()) return nullptr;
    engine.FinishBuild(roots);
    return roots.front();
}
}  // namespace

GameObject* Instantiate(Engine& engine, const Template& tmpl, Transform* parent) {
    return FinishInstance(engine, TemplateBuilder::Build(engine, tmpl, parent));
}

GameObject* Instantiate(Engine& engine, const Template& tmpl, const Vec3& position,
                        const Quat& rotation, Transform* parent) {
    std::vector<GameObject*> roots = TemplateBuilder::Build(engine, tmpl, parent);
    // Only the first root is placed, and before FinishBuild, so that code run on waking already
    // sees the final position and rotation.
    if (!roots.empty()) roots.front()->transform().SetPositionAndRotation(position, rotation);
    return FinishInstance(engine, std::move(roots));
}

GameObject* Instantiate(const TemplateRef& original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: no template set");
        return nullptr;
    }
    return Instantiate(Engine::Get(), *original, parent);
}

GameObject* Instantiate(const TemplateRef& original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    // Checked before the dereference below; an empty reference costs a logged error and a null
    // result.
    if (!original) {
        Log::Error("Instantiate: no template set");
        return nullptr;
    }
    return Instantiate(Engine::Get(), *original, position, rotation, parent);
}

std::vector<GameObject*> BuildScene(Engine& engine, const Template& scene) {
    std::vector<GameObject*> roots = TemplateBuilder::Build(engine, scene, nullptr);
    // Unlike FinishInstance, this calls FinishBuild even when the scene has no roots.
    engine.FinishBuild(roots);
    return roots;
}

}  // namespace engine
