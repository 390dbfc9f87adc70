/*
 * Creates the live objects of a compiled template in two passes over its node list. The first
 * creates each object with its components and relies on parents standing before their children.
 * The second applies the compiled field values through a ResolveContext, pairing template
 * components with live ones by index, so both lists must keep the same order.
 */
#include "engine/content/TemplateBuilder.h"

#include "engine/content/ComponentType.h"
#include "engine/content/ResolveContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
GameObject* BuildNode(Engine& engine, const TemplateNode& node, Transform* parent) {
    GameObject* object = engine.CreateObjectForBuild(node.name, parent, node.components.size());
    if (node.tag != "Untagged") object->SetTag(node.tag);
    object->SetLayer(node.layer);
    Transform& transform = object->transform();
    transform.SetLocalPosition(node.position);
    transform.SetLocalRotation(node.rotation);
    transform.SetLocalScale(node.scale);
    if (!node.isActive) object->SetActive(false);
    for (const TemplateComponent& component : node.components) {
        // The position in this list is what the second pass and the component indices of links
        // rely on.
        object->AddComponent(component.type->Create());
    }
    return object;
}
}  // namespace

std::vector<GameObject*> TemplateBuilder::Build(Engine& engine, const Template& tmpl,
                                                Transform* parent) {
    if (!tmpl.isValid()) {
        Log::Error(tmpl.file() + ": cannot be built, its content is at fault");
        return {};
    }
    const std::vector<TemplateNode>& nodes = tmpl.nodes();
    std::vector<GameObject*> built(nodes.size());
    std::vector<GameObject*> roots;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TemplateNode& node = nodes[i];
        // The parent's slot is already filled because its index is lower. Roots go under the
        // caller's parent, which may be null.
        Transform* under = node.parent < 0 ? parent : &built[node.parent]->transform();
        built[i] = BuildNode(engine, node, under);
        if (node.parent < 0) roots.push_back(built[i]);
    }
    // Fields once every object exists, so references can reach any of them.
    ResolveContext ctx(engine, built, roots);
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Links are offsets from the node being filled, so this must change before its fields are
        // applied.
        ctx.holder = static_cast<int>(i);
        const std::vector<TemplateComponent>& components = nodes[i].components;
        for (size_t c = 0; c < components.size(); ++c) {
            const TemplateComponent& compiled = components[c];
            Component* component = built[i]->components()[c].get();
            // Gives the address from which each field's Adjust finds the field's owner.
            void* object = compiled.type->toObject(component);
            for (const CompiledField& field : compiled.fields) {
                field.value->Apply(field.field->Adjust(object), ctx);
            }
            if (!compiled.isEnabled) component->SetEnabled(false);
        }
    }
    return roots;
}
}  // namespace engine
