#include "game/core/ContentCheck.h"

#include <algorithm>
#include <memory>

#include "engine/content/ComponentType.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ResolveContext.h"
#include "engine/core/Component.h"
#include "game/core/LevelController.h"
#include "game/data/DataBase.h"
#include "game/field/CellController.h"

namespace game {

namespace {

using engine::ContentDatabase;
using engine::Prefab;
using engine::PrefabComponent;

// A component as compiled in the content, filled into an instance of its own that belongs to no
// object: plain values are as the designer set them, object references are empty but counted.
struct CompiledComponent {
    std::unique_ptr<engine::Component> instance;

    template <class T>
    const T* As() const {
        return dynamic_cast<const T*>(instance.get());
    }
};

CompiledComponent Fill(const PrefabComponent& compiled) {
    CompiledComponent filled{compiled.type->Create()};
    if (!filled.instance) return filled;
    engine::ResolveContext detached;
    void* object = compiled.type->toObject(filled.instance.get());
    for (const engine::CompiledField& field : compiled.fields) {
        field.value->Apply(field.field->Adjust(object), detached);
    }
    return filled;
}

// "Level/Grid/Cell" of a node, for the messages.
std::string NodePath(const Prefab& prefab, int node) {
    std::string path = prefab.nodes()[node].name;
    for (int up = prefab.nodes()[node].parent; up >= 0; up = prefab.nodes()[up].parent) {
        path = prefab.nodes()[up].name + "/" + path;
    }
    return path;
}

// Calls `visit(filled, node)` for each component of type T in the prefab.
template <class T, class Visit>
void ForEach(const ContentDatabase& content, const Prefab& prefab, Visit&& visit) {
    const engine::ComponentType* type = content.types()->ComponentTypeOf<T>();
    if (!type) return;
    const auto& nodes = prefab.nodes();
    for (size_t node = 0; node < nodes.size(); ++node) {
        for (const PrefabComponent& component : nodes[node].components) {
            if (component.type != type) continue;
            const CompiledComponent filled = Fill(component);
            if (const T* typed = filled.As<T>()) visit(*typed, static_cast<int>(node));
        }
    }
}

class Checker {
  public:
    Checker(const ContentDatabase& content, std::vector<std::string>& faults)
        : content(content), faults(faults) {}

    void CheckBlocks(const Prefab& prefab) {
        ForEach<CellController>(content, prefab, [&](const CellController& cell, int node) {
            if (cell.IsPlaceholder()) return;
            CheckStages(prefab, node, "crash", cell.crash.size());
            CheckStages(prefab, node, "crashUp", cell.crashUp.size());
        });
    }

    void CheckLevels(const Prefab& scene) {
        int placeholders = 0;
        ForEach<CellController>(content, scene, [&](const CellController& cell, int) {
            if (cell.IsPlaceholder()) ++placeholders;
        });
        ForEach<LevelController>(content, scene, [&](const LevelController& level, int node) {
            CheckToolFamily(scene, node, level.indexTypeTool);
            if (level.generateCells.empty()) {
                const std::string has = placeholders == 0
                                            ? "no placeholder blocks"
                                            : std::to_string(placeholders) + " placeholder blocks";
                Fail(scene, node, "LevelController.generateCells",
                     "expected at least one block kind (got none; the level has " + has + ")");
            }
        });
    }

  private:
    void Fail(const Prefab& prefab, int node, const std::string& field,
              const std::string& message) {
        faults.push_back(prefab.file() + ": " + NodePath(prefab, node) + ": " + field + ": " +
                         message);
    }

    void CheckStages(const Prefab& prefab, int node, const char* field, size_t count) {
        if (count >= ContentCheck::CrackStages) return;
        Fail(prefab, node, std::string("CellController.") + field,
             "expected at least " + std::to_string(ContentCheck::CrackStages) +
                 " crack stages for a block with a kind (got " + std::to_string(count) + ")");
    }

    // The tool lists the game looks tools up in: those of the configuration roots, or every
    // list when there is no root.
    std::vector<const TemplatesConfig*> ToolLists() const {
        std::vector<const TemplatesConfig*> lists;
        for (const DataBase* root : content.Records<DataBase>()) {
            if (root->TemplatesData &&
                std::find(lists.begin(), lists.end(), root->TemplatesData) == lists.end()) {
                lists.push_back(root->TemplatesData);
            }
        }
        if (content.Records<DataBase>().empty()) lists = content.Records<TemplatesConfig>();
        return lists;
    }

    void CheckToolFamily(const Prefab& scene, int node, int family) {
        const std::vector<const TemplatesConfig*> lists = ToolLists();
        if (lists.empty()) {
            Fail(scene, node, "LevelController.indexTypeTool",
                 "expected a TemplatesConfig whose toolsMine holds the level's tools (got none)");
        }
        for (const TemplatesConfig* list : lists) {
            std::string missing;
            for (int wanted = 1; wanted <= ContentCheck::MaxToolLevel; ++wanted) {
                const bool isListed = std::any_of(list->toolsMine.begin(), list->toolsMine.end(),
                                                  [&](const ToolMineConfig* tool) {
                                                      return tool && tool->TypeIndex == family &&
                                                             tool->Level == wanted;
                                                  });
                if (!isListed) missing += (missing.empty() ? "" : ", ") + std::to_string(wanted);
            }
            if (missing.empty()) continue;
            const std::string* id = content.RecordId(list);
            Fail(scene, node, "LevelController.indexTypeTool",
                 "expected TemplatesConfig \"" + (id ? *id : std::string("?")) +
                     "\" toolsMine to hold a tool of family " + std::to_string(family) +
                     " at every level from 1 to " + std::to_string(ContentCheck::MaxToolLevel) +
                     " (none at level " + missing + ")");
        }
    }

    const ContentDatabase& content;
    std::vector<std::string>& faults;
};

}  // namespace

bool ContentCheck::Run(const ContentDatabase& content, std::vector<std::string>& faults) {
    const size_t before = faults.size();
    Checker checker(content, faults);
    for (const std::string& id : content.TemplateIds()) {
        if (const Prefab* prefab = content.FindTemplate(id); prefab && prefab->isValid()) {
            checker.CheckBlocks(*prefab);
        }
    }
    for (const std::string& name : content.SceneNames()) {
        if (const Prefab* scene = content.FindScene(name); scene && scene->isValid()) {
            checker.CheckLevels(*scene);
        }
    }
    return faults.size() == before;
}

}  // namespace game
