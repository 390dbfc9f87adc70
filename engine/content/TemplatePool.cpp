/*
 * Keeps a list of template instances, each marked parked or in play, so that spawning can wake an
 * old one instead of building. Spawn looks for a parked match, checks that its structure still
 * fits the template, resets it and switches it on; failing that it instantiates and records a new
 * one. Release switches an instance off and parks it, and Warm adds parked ones ahead of need.
 * Resetting pairs template nodes and live objects by index, so the structure check has to come
 * before it.
 */
#include "engine/content/TemplatePool.h"

#include <algorithm>

#include "engine/content/ComponentType.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ResolveContext.h"
#include "engine/content/TemplateBuilder.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// The objects of an instance in the order of its template's nodes: each object, then the subtree
// of each child in order.
void CollectNodes(GameObject& object, std::vector<Ref<GameObject>>& out) {
    // Parent before children: a root A with children B and D, where B holds C, gives A, B, C, D.
    // The index pairing in IsIntact, ResetToTemplate and ApplyFields depends on this order.
    out.emplace_back(&object);
    for (Transform* child : object.transform().children()) CollectNodes(child->gameObject(), out);
}
}  // namespace

GameObject* TemplatePool::Spawn(const Template& tmpl, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    DropDead();
    for (Instance& instance : instances) {
        // Templates are matched by address, so a recorded template must stay alive and in place as
        // long as its instances are listed.
        if (instance.tmpl != &tmpl || !instance.isParked) continue;
        if (!IsIntact(instance)) {
            // Changed in play beyond what a reset covers: it goes, a new one takes its place.
            engine.Destroy(instance.root.Get());
            // The entry is only unmarked, since erasing it here would upset the loop. DropDead
            // removes it once its root reference is empty.
            instance.isParked = false;
            continue;
        }
        ResetToTemplate(instance, parent);
        GameObject& root = *instance.root;
        root.transform().SetPositionAndRotation(position, rotation);
        // Cleared before SetActive, because OnEnable may call Spawn itself: the nested call must
        // not pick this instance again, and it may grow the list and leave the entry reference
        // dangling.
        instance.isParked = false;
        if (tmpl.root().isActive) root.SetActive(true);
        return &root;
    }
    GameObject* made = Instantiate(engine, tmpl, position, rotation, parent);
    if (made) Record(tmpl, *made);
    return made;
}

void TemplatePool::Release(GameObject& object) {
    if (object.isDestroyPending()) return;
    const auto found = std::find_if(instances.begin(), instances.end(), [&](const Instance& i) {
        // Matches the root of an instance in play. A child object, or a root that is already
        // parked, finds no entry and takes the destroy path.
        return !i.isParked && i.root.Get() == &object;
    });
    if (found == instances.end()) {
        engine.Destroy(&object);
        return;
    }
    object.SetActive(false);  // OnDisable, and the routines below end
    engine.Unstart(object);
    // Tweens outlive a switched-off object; those of this one would move it while it waits.
    ownerScratch.clear();
    for (const Ref<GameObject>& node : found->nodes) {
        // Parts destroyed during play leave empty references. The instance is still parked, and
        // IsIntact rejects it at the next Spawn.
        if (!node) continue;
        ownerScratch.push_back(node->instanceId());
        for (const auto& component : node->components()) {
            ownerScratch.push_back(component->instanceId());
        }
    }
    engine.tweens().KillWithin(object.transform(), ownerScratch);
    found->isParked = true;
}

void TemplatePool::Warm(const Template& tmpl, size_t count, Transform* parent) {
    DropDead();
    size_t parked = static_cast<size_t>(
        std::count_if(instances.begin(), instances.end(), [&](const Instance& instance) {
            // DropDead has just removed entries with an empty root, so the root can be
            // dereferenced here. One awaiting destruction still has an entry and must not count as
            // stock.
            return instance.tmpl == &tmpl && instance.isParked &&
                   !instance.root->isDestroyPending();
        }));
    // Tops up rather than adds: with a count of 5 and 2 already parked, three are built.
    for (; parked < count; ++parked) {
        std::vector<GameObject*> roots = TemplateBuilder::Build(engine, tmpl, parent);
        if (roots.empty()) return;
        // Off before the build finishes: nothing in it wakes until a Spawn switches it on.
        roots.front()->SetActive(false);
        engine.FinishBuild(roots);
        Record(tmpl, *roots.front());
        instances.back().isParked = true;
    }
}

std::vector<GameObject*> TemplatePool::TakeParked() {
    std::vector<GameObject*> parked;
    for (const Instance& instance : instances) {
        GameObject* root = instance.root.Get();
        if (instance.isParked && root && !root->isDestroyPending()) parked.push_back(root);
    }
    // Instances in play are forgotten too, so a later Release of one destroys it instead of
    // parking it.
    instances.clear();
    return parked;
}

size_t TemplatePool::ParkedCount() const {
    return static_cast<size_t>(std::count_if(instances.begin(), instances.end(), [](const auto& i) {
        return i.isParked && i.root && !i.root->isDestroyPending();
    }));
}

// Compares structure only: node count, parents, and the numbers of components and children.
// Changed values don't matter, as the reset rewrites them.
bool TemplatePool::IsIntact(const Instance& instance) const {
    const std::vector<TemplateNode>& nodes = instance.tmpl->nodes();
    if (instance.nodes.size() != nodes.size()) return false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        GameObject* object = instance.nodes[i].Get();
        if (!object || object->isDestroyPending()) return false;
        if (object->components().size() != nodes[i].components.size()) return false;
        const Transform* parent = object->transform().parent();
        // The root, whose parent index is negative, is exempt because Spawn may move it under
        // another parent.
        if (nodes[i].parent >= 0 &&
            parent != &instance.nodes[static_cast<size_t>(nodes[i].parent)]->transform()) {
            return false;
        }
        // The children a template gave it, no more: objects added in play are not reset.
        size_t expectedChildren = 0;
        // With parent indices -1, 0, 0, 1, node 0 must have two children, node 1 one, and the
        // others none.
        for (const TemplateNode& node : nodes)
            expectedChildren += node.parent == static_cast<int>(i);
        if (object->transform().children().size() != expectedChildren) return false;
    }
    return true;
}

void TemplatePool::ResetToTemplate(Instance& instance, Transform* parent) {
    const std::vector<TemplateNode>& nodes = instance.tmpl->nodes();
    GameObject& root = *instance.root;
    if (root.transform().parent() != parent) root.transform().SetParent(parent, false);
    // Last among its siblings, where a new instance would be.
    root.transform().SetSiblingIndex(root.transform().parent() ? root.transform().childCount() : 0);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TemplateNode& node = nodes[i];
        GameObject& object = *instance.nodes[i];
        if (object.tag() != node.tag) object.SetTag(node.tag);
        object.SetLayer(node.layer);
        Transform& transform = object.transform();
        transform.SetLocalPosition(node.position);
        transform.SetLocalRotation(node.rotation);
        transform.SetLocalScale(node.scale);
        // The root stays off until it is placed; below it nothing wakes meanwhile.
        if (i > 0) object.SetActive(node.isActive);
        for (size_t c = 0; c < node.components.size(); ++c) {
            // Components are paired by position, which IsIntact backs only by comparing their
            // number.
            object.components()[c]->SetEnabled(node.components[c].isEnabled);
        }
    }
    ApplyFields(instance);
}

// Writes the fields listed in each compiled component; any other member keeps the value play left
// in it.
void TemplatePool::ApplyFields(const Instance& instance) {
    nodeScratch.clear();
    // Raw pointers in template node order, refilled on each call, let the context turn node
    // indices into this instance's objects.
    for (const Ref<GameObject>& node : instance.nodes) nodeScratch.push_back(node.Get());
    const std::vector<TemplateNode>& nodes = instance.tmpl->nodes();
    GameObject* const roots[] = {nodeScratch.front()};
    ResolveContext ctx(engine, nodeScratch, roots);
    for (size_t i = 0; i < nodes.size(); ++i) {
        ctx.holder = static_cast<int>(i);
        for (size_t c = 0; c < nodes[i].components.size(); ++c) {
            const TemplateComponent& compiled = nodes[i].components[c];
            void* object = compiled.type->toObject(nodeScratch[i]->components()[c].get());
            for (const CompiledField& field : compiled.fields) {
                field.value->Apply(field.field->Adjust(object), ctx);
            }
        }
    }
}

void TemplatePool::Record(const Template& tmpl, GameObject& root) {
    Instance instance;
    instance.tmpl = &tmpl;
    instance.root = &root;
    CollectNodes(root, instance.nodes);
    // Room for the ids Release gathers from this instance, so that parking it allocates nothing.
    size_t ids = 0;
    // One id per object plus one per component: three objects with 2, 0 and 1 components need 6.
    // The buffer is shared, so its capacity follows the largest instance recorded.
    for (const Ref<GameObject>& node : instance.nodes) ids += 1 + node->components().size();
    ownerScratch.reserve(ids);
    instances.push_back(std::move(instance));
}

void TemplatePool::DropDead() {
    std::erase_if(instances, [](const Instance& instance) { return !instance.root; });
}

}  // namespace engine
