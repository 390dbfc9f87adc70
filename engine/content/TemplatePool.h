// Spent instances of templates kept for reuse: short-lived objects made again and again (effects)
// are woken from a shelf instead of being built and destroyed each time. Pooling is chosen by the
// caller, template by template: only what is made through Spawn comes back through Release.
//
// A reused instance starts as a new one would: its placement, active flags, enabled flags and
// template field values are set back from the template, its tweens are gone, its routines were
// stopped when it was switched off, and OnEnable and Start run again when it wakes. Awake does
// not run again: its work stays with the object, as do its ids (a reference held to a spent
// instance finds the reused one) and its components' place in the update order. Templates pooled
// this way must keep any other state a component changes at run time in what OnEnable or Start
// sets up again.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

class TemplatePool {
  public:
    explicit TemplatePool(Engine& engine) : engine(engine) {}
    TemplatePool(const TemplatePool&) = delete;
    TemplatePool& operator=(const TemplatePool&) = delete;

    // An instance of `tmpl` at a world position and rotation under `parent` (a root when
    // null): a parked one woken as new when there is one, otherwise a new one.
    GameObject* Spawn(const Template& tmpl, const Vec3& position, const Quat& rotation,
                      Transform* parent);
    // Switches off an instance made by Spawn and parks it for its template's next Spawn; any
    // other object is destroyed, as it would be without a pool.
    void Release(GameObject& object);
    // Builds parked instances of `tmpl` under `parent` until `count` of them wait, built but never
    // woken (no Awake, OnEnable or Start until their Spawn), so that a first Spawn in play wakes
    // one exactly as it would wake a new one, without building it then.
    void Warm(const Template& tmpl, size_t count, Transform* parent);
    // Forgets every instance, parked or in play, and hands back the parked ones still there, for
    // the engine to destroy with the scene they were made in.
    std::vector<GameObject*> TakeParked();

    // Parked instances still there, over every template.
    size_t ParkedCount() const;

  private:
    struct Instance {
        const Template* tmpl = nullptr;
        Ref<GameObject> root;
        std::vector<Ref<GameObject>> nodes;  // in the template's node order
        bool isParked = false;
    };

    GameObject* Reuse(const Template& tmpl);
    bool IsIntact(const Instance& instance) const;
    void ResetToTemplate(Instance& instance, Transform* parent);
    void ApplyFields(const Instance& instance);
    void Record(const Template& tmpl, GameObject& root);
    void DropDead();

    Engine& engine;
    std::vector<Instance> instances;
    std::vector<GameObject*> nodeScratch;
    std::vector<ObjectId> ownerScratch;
};

}  // namespace engine
