// A compiled object tree from the content: a template (one root) or a scene (its root objects).
// Nodes are in hierarchy order (each parent before its children, children in order); components
// carry precompiled field values, so building instances decodes no JSON.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/FieldAccess.h"
#include "engine/content/FieldInfo.h"
#include "engine/content/FieldLayout.h"
#include "engine/core/Math.h"

namespace engine {

struct ComponentType;

struct CompiledField {
    const FieldInfo* field;
    std::shared_ptr<const FieldApplier> value;
};

struct TemplateComponent {
    const ComponentType* type = nullptr;
    bool isEnabled = true;
    std::vector<CompiledField> fields;  // applied in order; a later value for a field wins
};

struct TemplateNode {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool isActive = true;
    Vec3 position{0, 0, 0};
    Quat rotation = IdentityQuat();
    Vec3 scale{1, 1, 1};
    int parent = -1;  // index of the parent node; -1 for a root
    std::vector<TemplateComponent> components;
    // The settings of the node's field picture, for scenes that override it; null without one.
    std::shared_ptr<const FieldLayout> field;
};

class Template {
  public:
    enum class Kind { Template, Scene };

    Template(Kind kind, std::string id, std::string file)
        : templateKind(kind), templateId(std::move(id)), templateFile(std::move(file)) {}

    Kind kind() const { return templateKind; }
    // The template id or the scene name.
    const std::string& id() const { return templateId; }
    // The file it was compiled from, as shown in messages.
    const std::string& file() const { return templateFile; }
    // False until compiled, and when its file had faults.
    bool isValid() const { return state == State::Compiled && isClean; }
    const std::vector<TemplateNode>& nodes() const { return templateNodes; }
    // The root of a template (its own placement is the default of new instances).
    const TemplateNode& root() const { return templateNodes.front(); }
    // Whether the template is a tree of several root objects ({"objects": [...]}), which scenes
    // name as their "template" and override by object name.
    bool isSceneTree() const { return isFileSceneTree; }

  private:
    friend class TemplateCompiler;
    friend class ContentDatabase;
    enum class State { Listed, Compiling, Compiled };

    Kind templateKind;
    std::string templateId;
    std::string templateFile;
    State state = State::Listed;
    bool isClean = false;
    bool isFileSceneTree = false;
    std::vector<TemplateNode> templateNodes;
};

}  // namespace engine
