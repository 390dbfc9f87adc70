#include "game/core/ContentCheck.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "engine/content/ComponentType.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/FontFile.h"
#include "engine/content/ResolveContext.h"
#include "engine/core/Component.h"
#include "game/core/LevelController.h"
#include "game/core/SceneFlow.h"
#include "game/data/DataBase.h"
#include "game/data/SoundBank.h"
#include "game/field/CellController.h"
#include "game/player/MergeRule.h"

namespace game {

namespace {

using engine::ContentDatabase;
using engine::Template;
using engine::TemplateComponent;

// A component as compiled in the content, filled into an instance of its own that belongs to no
// object: plain values are as the designer set them, object references are empty but counted.
struct CompiledComponent {
    std::unique_ptr<engine::Component> instance;

    template <class T>
    const T* As() const {
        return dynamic_cast<const T*>(instance.get());
    }
};

CompiledComponent Fill(const TemplateComponent& compiled) {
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
std::string NodePath(const Template& tmpl, int node) {
    std::string path = tmpl.nodes()[node].name;
    for (int up = tmpl.nodes()[node].parent; up >= 0; up = tmpl.nodes()[up].parent) {
        path = tmpl.nodes()[up].name + "/" + path;
    }
    return path;
}

// A number as the messages show it: 0, -2.5, 3e+38.
std::string Shown(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string Shown(const engine::Vec3& v) {
    std::ostringstream text;
    text << '[' << v.x << ", " << v.y << ", " << v.z << ']';
    return text.str();
}

// Calls `visit(filled, node)` for each component of type T in the template.
template <class T, class Visit>
void ForEach(const ContentDatabase& content, const Template& tmpl, Visit&& visit) {
    const engine::ComponentType* type = content.types()->ComponentTypeOf<T>();
    if (!type) return;
    const auto& nodes = tmpl.nodes();
    for (size_t node = 0; node < nodes.size(); ++node) {
        for (const TemplateComponent& component : nodes[node].components) {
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

    void CheckBlocks(const Template& tmpl) {
        ForEach<CellController>(content, tmpl, [&](const CellController& cell, int node) {
            if (cell.IsPlaceholder()) return;
            CheckStages(tmpl, node, "crash", cell.crash.size());
            CheckStages(tmpl, node, "crashUp", cell.crashUp.size());
        });
    }

    void CheckLevels(const Template& scene) {
        int placeholders = 0;
        ForEach<CellController>(content, scene, [&](const CellController& cell, int) {
            if (cell.IsPlaceholder()) ++placeholders;
        });
        ForEach<LevelController>(content, scene, [&](const LevelController& level, int node) {
            CheckToolFamily(scene, node, level.indexTypeTool);
            CheckLevelNumbers(scene, node, level);
            if (level.generateCells.empty()) {
                const std::string has = placeholders == 0
                                            ? "no placeholder blocks"
                                            : std::to_string(placeholders) + " placeholder blocks";
                Fail(scene, node, "LevelController.generateCells",
                     "expected at least one block kind (got none; the level has " + has + ")");
            }
            CheckRandomBlockBound(scene, node, level, placeholders);
        });
    }

    // Every object of the template lies within reach of play: a tool falling from the slots reaches
    // the finish, and physics keeps its precision. Names the first object beyond (its own
    // children are beyond with it) and how many there are.
    void CheckPlaces(const Template& tmpl) {
        const auto& nodes = tmpl.nodes();
        std::vector<engine::Mat4> world(nodes.size());
        int first = -1, beyond = 0;
        engine::Vec3 firstPlace{};
        for (size_t i = 0; i < nodes.size(); ++i) {
            const engine::TemplateNode& node = nodes[i];
            const engine::Mat4 local = engine::ComposeTrs(node.position, node.rotation, node.scale);
            world[i] = node.parent < 0 ? local : world[node.parent] * local;
            const engine::Vec3 place(world[i][3]);
            const float most = ContentCheck::MaxDistance;
            // Written so that infinities and NaN fail as well.
            if (std::abs(place.x) <= most && std::abs(place.y) <= most &&
                std::abs(place.z) <= most) {
                continue;
            }
            ++beyond;
            if (first < 0) {
                first = static_cast<int>(i);
                firstPlace = place;
            }
        }
        if (first < 0) return;
        const std::string all =
            beyond > 1 ? "; " + std::to_string(beyond) + " objects of the file in all" : "";
        Fail(tmpl, first, "position",
             "expected a place within " + Shown(ContentCheck::MaxDistance) +
                 " units of the origin (got " + Shown(firstPlace) + all + ")");
    }

    // The records whose values play cannot work with: a block that cannot break or pays a debt,
    // a tool that cannot hit or has no durability.
    void CheckRecords() {
        for (const CellConfig* cell : content.Records<CellConfig>()) {
            if (!(cell->Health > 0)) {
                Fail(cell, "CellConfig.Health",
                     "expected more than 0 (got " + Shown(cell->Health) + ")");
            }
            if (cell->Coins < 0) {
                Fail(cell, "CellConfig.Coins",
                     "expected 0 or more (got " + std::to_string(cell->Coins) + ")");
            }
        }
        for (const ToolMineConfig* tool : content.Records<ToolMineConfig>()) {
            if (!(tool->Health > 0)) {
                Fail(tool, "ToolMineConfig.Health",
                     "expected more than 0 (got " + Shown(tool->Health) + ")");
            }
            if (!(tool->Damage > 0)) {
                Fail(tool, "ToolMineConfig.Damage",
                     "expected more than 0 (got " + Shown(tool->Damage) + ")");
            }
        }
    }

    // The game's texts are drawn in regular and bold: the content names a font for each (that
    // a named font is there is checked by the load).
    void CheckFonts() {
        for (const char* style : {engine::FontStyles::Regular, engine::FontStyles::Bold}) {
            if (content.StyleFont(style)) continue;
            faults.push_back(content.Display("fonts/fonts.json") + ": expected a font for " +
                             style + " text, which the game's texts use (got none)");
        }
    }

    // The scenes the game loads by name: the start-up scene, and every numbered level up to
    // MaxLevels, since the next-level rule counts through them all.
    void CheckScenes() {
        if (!content.HasScene(SceneFlow::LoadingScene)) {
            faults.push_back(
                content.Display(std::string("scenes/") + SceneFlow::LoadingScene + ".json") +
                ": expected the scene the game starts in (got no such file)");
        }
        for (const LoadingConfig* config : content.Records<LoadingConfig>()) {
            if (config->MaxLevels < 1) {
                Fail(config, "LoadingConfig.MaxLevels",
                     "expected 1 or more (got " + std::to_string(config->MaxLevels) + ")");
                continue;
            }
            // The first gap is enough; it also keeps a huge MaxLevels from being counted out.
            for (int level = 1; level <= config->MaxLevels; ++level) {
                const std::string name = SceneFlow::LevelScene(level);
                if (content.HasScene(name)) continue;
                Fail(config, "LoadingConfig.MaxLevels",
                     "expected a scene for every level from 1 to " +
                         std::to_string(config->MaxLevels) + " (no scene \"" + name + "\")");
                break;
            }
        }
    }

  private:
    void Fail(const Template& tmpl, int node, const std::string& field,
              const std::string& message) {
        faults.push_back(tmpl.file() + ": " + NodePath(tmpl, node) + ": " + field + ": " + message);
    }

    void Fail(const void* record, const std::string& field, const std::string& message) {
        const std::string* file = content.RecordFile(record);
        const std::string* id = content.RecordId(record);
        faults.push_back((file ? *file : std::string("?")) + ": " + (id ? *id : std::string("?")) +
                         ": " + field + ": " + message);
    }

    // The level's number is stored as the player's level, which the next-level rule counts on
    // from 1; a negative price would pay the player for each tool.
    void CheckLevelNumbers(const Template& scene, int node, const LevelController& level) {
        if (level.currentLevel < 1) {
            Fail(scene, node, "LevelController.currentLevel",
                 "expected 1 or more (got " + std::to_string(level.currentLevel) + ")");
        }
        if (level.costTool < 0) {
            Fail(scene, node, "LevelController.costTool",
                 "expected 0 or more (got " + std::to_string(level.costTool) + ")");
        }
    }

    // The random blocks are built at level start from the largest kind at worst, and the grid
    // builds none when they would pass the object bound.
    void CheckRandomBlockBound(const Template& scene, int node, const LevelController& level,
                               int placeholders) {
        size_t largest = 0;
        for (const CellConfig* kind : level.generateCells) {
            if (kind && kind->template_)
                largest = std::max(largest, kind->template_->nodes().size());
        }
        const size_t objects = static_cast<size_t>(placeholders) * largest;
        if (objects <= engine::ContentLimits::MaxObjects) return;
        Fail(scene, node, "LevelController.generateCells",
             "expected block kinds that build at most " +
                 std::to_string(engine::ContentLimits::MaxObjects) + " objects for the level's " +
                 std::to_string(placeholders) + " placeholder blocks (got up to " +
                 std::to_string(largest) + " objects a block, " + std::to_string(objects) +
                 " in all)");
    }

    void CheckStages(const Template& tmpl, int node, const char* field, size_t count) {
        if (count >= ContentCheck::CrackStages) return;
        Fail(tmpl, node, std::string("CellController.") + field,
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

    void CheckToolFamily(const Template& scene, int node, int family) {
        const std::vector<const TemplatesConfig*> lists = ToolLists();
        if (lists.empty()) {
            Fail(scene, node, "LevelController.indexTypeTool",
                 "expected a TemplatesConfig whose toolsMine holds the level's tools (got none)");
        }
        for (const TemplatesConfig* list : lists) {
            std::string missing;
            for (int wanted = 1; wanted <= MergeRule::MaxToolLevel; ++wanted) {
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
                     " at every level from 1 to " + std::to_string(MergeRule::MaxToolLevel) +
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
    checker.CheckFonts();
    checker.CheckScenes();
    checker.CheckRecords();
    SoundBank::Check(content, faults);
    for (const std::string& id : content.TemplateIds()) {
        if (const Template* tmpl = content.FindTemplate(id); tmpl && tmpl->isValid()) {
            checker.CheckBlocks(*tmpl);
            checker.CheckPlaces(*tmpl);
        }
    }
    for (const std::string& name : content.SceneNames()) {
        if (const Template* scene = content.FindScene(name); scene && scene->isValid()) {
            checker.CheckLevels(*scene);
            checker.CheckPlaces(*scene);
        }
    }
    return faults.size() == before;
}

}  // namespace game
