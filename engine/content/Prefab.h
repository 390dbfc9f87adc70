// A compiled object tree from the content: a template (one root) or a scene (its root objects).
// Nodes are in hierarchy order (each parent before its children, children in order); components
// carry precompiled field values, so building instances decodes no JSON.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/FieldAccess.h"
#include "engine/content/FieldInfo.h"
#include "engine/core/Math.h"

namespace engine {

struct ComponentType;

struct CompiledField {
    const FieldInfo* field;
    std::shared_ptr<const FieldApplier> value;
};

struct PrefabComponent {
    const ComponentType* type = nullptr;
    bool isEnabled = true;
    std::vector<CompiledField> fields;  // applied in order; a later value for a field wins
};

struct PrefabNode {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool isActive = true;
    Vec3 position{0, 0, 0};
    Quat rotation = IdentityQuat();
    Vec3 scale{1, 1, 1};
    int parent = -1;  // index of the parent node; -1 for a root
    std::vector<PrefabComponent> components;
};

class Prefab {
  public:
    enum class Kind { Template, Scene };

    Prefab(Kind kind, std::string id, std::string file)
        : prefabKind(kind), prefabId(std::move(id)), prefabFile(std::move(file)) {}

    Kind kind() const { return prefabKind; }
    // The template id or the scene name.
    const std::string& id() const { return prefabId; }
    // The file it was compiled from, as shown in messages.
    const std::string& file() const { return prefabFile; }
    // False until compiled, and when its file had faults.
    bool isValid() const { return state == State::Compiled && isClean; }
    const std::vector<PrefabNode>& nodes() const { return prefabNodes; }
    // The root of a template (its own placement is the default of new instances).
    const PrefabNode& root() const { return prefabNodes.front(); }

  private:
    friend class PrefabCompiler;
    friend class ContentDatabase;
    enum class State { Listed, Compiling, Compiled };

    Kind prefabKind;
    std::string prefabId;
    std::string prefabFile;
    State state = State::Listed;
    bool isClean = false;
    std::vector<PrefabNode> prefabNodes;
};

}  // namespace engine
