// The grid and its tool slots on small scenes: placeholder blocks turned into random blocks, the
// free-slot list, the slots' hold on their tools, and the win's hiding of tools and showing of
// the finish decorations.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/GameTest.h"
#include "game/core/DontDestroyGameData.h"
#include "game/core/LevelController.h"
#include "game/core/ObjectExtension.h"
#include "game/field/CellController.h"
#include "game/field/CellToolMineController.h"
#include "game/field/GridController.h"
#include "game/field/ToolMineController.h"

namespace game {
namespace {

// The length of one simulated frame in seconds. Work the engine leaves to a frame, such as Start
// calls and the removal of destroyed objects, is done only once a test has run one.
constexpr float Dt = 1.0f / 30.0f;

// A slot at x whose mount sits half a unit above it, holding `mountChild` (an object JSON) if any.
std::string Slot(const std::string& name, float x, const std::string& mountChild = "",
                 bool isActive = true) {
    // The mount path is spelled out from the root, so a slot made here must be a direct child of
    // Level/Grid and its name unique there. The "active" member is written only for an inactive
    // slot; otherwise the scene format's default applies.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 2, 0],)" +
           (isActive ? "" : R"( "active": false,)") +
           R"( "components": [{"type": "CellToolMineController", "mountModel": "Level/Grid/)" +
           name + R"(/Mount"}], "children": [{"name": "Mount", "position": [0, 0.5, 0])" +
           (mountChild.empty() ? "" : R"(, "children": [)" + mountChild + "]") + "}]}";
}

std::string Tool(const std::string& name) {
    // The offset (3, 3, 3) is far from where a held tool belongs. Left alone under the mount of a
    // slot at x = -1 the tool would stand at (2, 5.5, 3), so finding it at (-1, 2, 0) shows that
    // the slot moved it.
    return R"({"name": ")" + name + R"(", "template": "tool", "position": [3, 3, 3]})";
}

class GridTest : public fixtures::GameTest {
  protected:
    GridTest() {
        // The two kinds differ in Health, and the tests use that number to tell which kind a block
        // is: 100 for dirt, 200 for stone.
        content.Write("config/records.json", R"([
            {"type": "CellConfig", "id": "dirt", "Health": 100, "Coins": 1, "template": "dirt"},
            {"type": "CellConfig", "id": "stone", "Health": 200, "Coins": 3, "template": "stone"},
            {"type": "DataBase", "id": "database"}])");
        content.Write(
            "templates/dirt.json",
            R"({"name": "Dirt", "components": [{"type": "CellController", "cell": "dirt"}]})");
        content.Write(
            "templates/stone.json",
            R"({"name": "Stone", "components": [{"type": "CellController", "cell": "stone"}]})");
        // A block controller that names no cell: this is what the tests expect to report itself as
        // a placeholder.
        content.Write("templates/hole.json",
                      R"({"name": "Hole", "components": [{"type": "CellController"}]})");
        content.Write("templates/tool.json",
                      R"({"name": "Tool", "components": [{"type": "ToolMineController"}]})");
    }

    // Loads a level whose grid holds `gridChildren` and a field of `rows` (legend: ? placeholder,
    // d dirt, S stone), rotated so that "no rotation" is visible. The level controller is
    // disabled: it binds but never starts the level, so the grid is driven by the test alone.
    void Load(const std::string& rows, const std::string& kinds,
              const std::string& gridChildren = "",
              const std::string& controllers = AllControllers) {
        // The arguments are pieces of JSON spliced into the scene. Empty `kinds` gives an empty
        // generateCells array, and the comma before `gridChildren` is added only when there are
        // any. `controllers` follows an unconditional comma, so it must not be empty.
        content.Write("scenes/Grid.json", R"({"objects": [
            {"name": "Level", "components": [{"type": "LevelController", "enabled": false,
                "generateCells": [)" + kinds + R"(], "grid": "Level/Grid"}],
             "children": [{"name": "Grid",
                "components": [{"type": "GridController", "finishShowObject": [
                    "Level/Grid/Decor1", "Level/Grid/Decor2"]}],
                "children": [
                    {"name": "Decor1", "active": false}, {"name": "Decor2", "active": false},
                    {"name": "Field", "position": [-1, 0, 0], "rotation": [0, 0, 30],
                     "field": {"step": [1, -1], "legend": {"?": "hole", "d": "dirt", "S": "stone"},
                               "rows": [)" + rows +
                                              "]}}" + (gridChildren.empty() ? "" : ", ") +
                                              gridChildren + "]}]}, " + controllers + "]}");
        // The order matters: the scene file is written before the content is loaded, and the
        // session exists before the scene that uses it. A test that adds its own records or
        // templates writes them before it calls Load.
        LoadContent();
        StartSession();
        ASSERT_TRUE(engine.scenes().LoadSceneNow("Grid"));
        engine.Frame(Dt);  // the Starts: the slots take their tools, the grid lists its slots
    }

    // Registers a session holder as the loading scene would, so the game manager finds data.
    void StartSession() {
        // The holder is created outside the scene file and must be kept through the scene load
        // that follows, or its data would be gone when the scene's objects look for it.
        engine::GameObject* holderObject = engine.CreateObject("Session");
        holderObject->AddComponent<DontDestroyGameData>();
        ObjectExtension::DontDestroyOnLoad(holderObject);
    }

    // The lookups are dereferenced unchecked here and in the two helpers below, so they are for
    // use only after Load has brought the scene up.
    GridController& Grid() { return *engine.Find("Level/Grid")->GetComponent<GridController>(); }
    std::vector<CellController*> Blocks() {
        return engine.Find("Level/Grid/Field")->GetComponentsInChildren<CellController>();
    }
    CellToolMineController& SlotNamed(const std::string& name) {
        return *engine.Find("Level/Grid/" + name)->GetComponent<CellToolMineController>();
    }
    // Takes the whole path from the root, unlike SlotNamed, and gives null both when no object is
    // found there and when the object has no tool component.
    ToolMineController* ToolNamed(const std::string& path) {
        engine::GameObject* object = engine.Find(path);
        return object ? object->GetComponent<ToolMineController>() : nullptr;
    }

    // The full set of controllers the level binds to. A test of an incomplete binding passes its
    // own list with one of them left out.
    static constexpr const char* AllControllers = R"(
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "Player", "components": [{"type": "PlayerController"}]},
        {"name": "Camera", "components": [{"type": "CameraController"}]},
        {"name": "Joystick", "components": [{"type": "Joystick"}]},
        {"name": "UI", "components": [{"type": "UIManager"}]})";
};

TEST_F(GridTest, PlaceholdersBecomeDrawnBlocksInPlaceAndConfiguredBlocksStay) {
    // Read row by row, the six blocks are ? S ? ? ? d, so the stone is at index 1, the dirt at
    // index 5, and four placeholders remain to be replaced.
    Load(R"("?S?", "??d")", R"("stone")");
    std::vector<CellController*> before = Blocks();
    ASSERT_EQ(before.size(), 6u);
    // Positions are copied out now because the placeholders will be gone when they are compared.
    // Afterwards the old pointers serve as map keys only and must not be followed.
    std::map<CellController*, engine::Vec3> placeholderPositions;
    for (CellController* block : before) {
        if (block->IsPlaceholder()) placeholderPositions[block] = block->transform().position();
    }
    // Held as Refs rather than plain pointers, so that the check after the frame can tell whether
    // either configured block was destroyed.
    const engine::Ref<CellController> stone = before[1];
    const engine::Ref<CellController> dirt = before[5];

    Grid().GenerateRandomCells();
    engine.Frame(Dt);  // the placeholders are destroyed at the end of the frame

    std::vector<CellController*> after = Blocks();
    ASSERT_EQ(after.size(), 6u);
    EXPECT_TRUE(stone && dirt);
    int created = 0;
    for (CellController* block : after) {
        ASSERT_FALSE(block->IsPlaceholder());
        EXPECT_EQ(block->transform().parent(), &engine.Find("Level/Grid/Field")->transform());
        // The two configured blocks are passed over; whatever else is in the field must have come
        // from the draw.
        if (block == stone.Get() || block == dirt.Get()) continue;
        ++created;
        // Stone is the only kind the level lists, so each drawn block must have 200, although the
        // field also contains dirt.
        EXPECT_EQ(block->cell->Health, 200);
        EXPECT_EQ(block->health, 200) << "a new block starts at its kind's full health";
        // The parent is rotated; the new block is not.
        const engine::Quat rotation = block->transform().rotation();
        // A w of 1 means no rotation. A block that took on the field's 30 degrees would have
        // cos(15°), about 0.966, and fail.
        EXPECT_NEAR(rotation.w, 1, 1e-5f);
        bool isAtAPlaceholder = false;
        for (const auto& [old, position] : placeholderPositions) {
            // Neighbouring blocks are a whole unit apart, so this small tolerance cannot match a
            // block to the wrong cell.
            isAtAPlaceholder |= glm::distance(position, block->transform().position()) < 1e-4f;
        }
        EXPECT_TRUE(isAtAPlaceholder);
    }
    EXPECT_EQ(created, 4);
    EXPECT_EQ(dirt->cell->Health, 100);
    EXPECT_EQ(dirt->health, 100);
}

TEST_F(GridTest, DuplicateKindsWeightTheDraw) {
    std::string rows;
    // Fifty rows of six placeholders give 300 draws; the separator is left out before the first
    // row to keep the JSON valid.
    for (int r = 0; r < 50; ++r) rows += std::string(r ? ", " : "") + "\"??????\"";
    Load(rows, R"("dirt", "dirt", "stone")");
    // Seeded after Load and right before the draw, so that nothing drawn during loading shifts the
    // sequence and the count is the same on each run.
    engine.random().Seed(7);
    Grid().GenerateRandomCells();
    engine.Frame(Dt);
    int dirt = 0;
    const std::vector<CellController*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 300u);
    // The comparison adds 1 for a dirt block and 0 for a stone one.
    for (CellController* block : blocks) dirt += block->cell->Health == 100;
    // Two dirt entries in three: about 200 of 300, far from an even 150 either way.
    EXPECT_GT(dirt, 175);
    EXPECT_LT(dirt, 225);
}

TEST_F(GridTest, AFieldWithoutPlaceholdersIsLeftAsItIs) {
    Load(R"("dS", "Sd")", R"("dirt")");
    const std::vector<CellController*> before = Blocks();
    Grid().GenerateRandomCells();
    engine.Frame(Dt);
    // Compares pointers, so the same objects must be there in the same order; equal-looking
    // replacements would not do.
    EXPECT_EQ(Blocks(), before);
}

TEST_F(GridTest, NothingIsReplacedWhileAControllerIsMissing) {
    // Capturing starts before Load, so the message is counted whether it is written while the
    // scene starts or by the later call.
    engine::LogCapture log;
    // No joystick: the binding is incomplete.
    Load(R"("??")", R"("dirt")", "", R"(
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "Player", "components": [{"type": "PlayerController"}]},
        {"name": "Camera", "components": [{"type": "CameraController"}]},
        {"name": "UI", "components": [{"type": "UIManager"}]})");
    Grid().GenerateRandomCells();
    engine.Frame(Dt);
    EXPECT_EQ(log.Count("Grid Error: Nothing Joystick.Instance"), 1);
    ASSERT_EQ(Blocks().size(), 2u);
    for (CellController* block : Blocks()) EXPECT_TRUE(block->IsPlaceholder());
}

TEST_F(GridTest, PlaceholdersStayWhenTheLevelListsNoKinds) {
    engine::LogCapture log;
    Load(R"("??")", "");
    Grid().GenerateRandomCells();
    engine.Frame(Dt);
    EXPECT_EQ(log.Count("Grid: the level lists no block kinds for its placeholder blocks"), 1);
    ASSERT_EQ(Blocks().size(), 2u);
    for (CellController* block : Blocks()) EXPECT_TRUE(block->IsPlaceholder());
}

TEST_F(GridTest, SlotsTakeOverTheToolTheScenePlacedUnderTheirMount) {
    Load(R"("d")", R"("dirt")",
         Slot("Slot1", -1, Tool("Tool1")) + ", " + Slot("Slot2", 0, R"({"name": "Rock"})") + ", " +
             Slot("Slot3", 1));
    ToolMineController* tool = ToolNamed("Level/Grid/Slot1/Mount/Tool1");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(SlotNamed("Slot1").GetCurrentToolMine(), tool);
    // At the slot's own position, not the mount's half a unit above it.
    EXPECT_NEAR(glm::distance(tool->transform().position(), engine::Vec3(-1, 2, 0)), 0, 1e-5f);
    EXPECT_EQ(SlotNamed("Slot2").GetCurrentToolMine(), nullptr) << "a child without a tool";
    EXPECT_EQ(SlotNamed("Slot3").GetCurrentToolMine(), nullptr);
}

TEST_F(GridTest, TheSlotListIsInHierarchyOrderAndSkipsInactiveSlots) {
    Load(R"("d")", R"("dirt")",
         Slot("Slot1", -1) + ", " + Slot("Hidden", 0, "", false) + ", " + Slot("Slot2", 1));
    // The grid fills this list during the frame that Load runs. With no tools in the scene, the
    // free list below must hold the same slots in the same order.
    const std::vector<engine::Ref<CellToolMineController>>& slots = Grid().listCellToolMines;
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].Get(), &SlotNamed("Slot1"));
    EXPECT_EQ(slots[1].Get(), &SlotNamed("Slot2"));
    EXPECT_EQ(Grid().GetCellsToolFree(),
              (std::vector<CellToolMineController*>{&SlotNamed("Slot1"), &SlotNamed("Slot2")}));
}

TEST_F(GridTest, ADestroyedToolFreesItsSlotAndADeactivatedOneDoesNot) {
    Load(R"("d")", R"("dirt")",
         Slot("Slot1", -1, Tool("Tool1")) + ", " + Slot("Slot2", 0, Tool("Tool2")) + ", " +
             Slot("Slot3", 1, Tool("Tool3")));
    // All three slots hold a tool at the start, so a slot that turns up as free later was freed by
    // the steps below.
    EXPECT_TRUE(Grid().GetCellsToolFree().empty());

    // One tool is destroyed and another merely deactivated before the same frame, so the free list
    // afterwards shows the difference between the two.
    engine.Destroy(&ToolNamed("Level/Grid/Slot3/Mount/Tool3")->gameObject());
    ToolNamed("Level/Grid/Slot1/Mount/Tool1")->gameObject().SetActive(false);
    engine.Frame(Dt);
    // Nobody cleared Slot3's reference; the tool is simply gone.
    EXPECT_EQ(Grid().GetCellsToolFree(), std::vector<CellToolMineController*>{&SlotNamed("Slot3")});

    // The slot lets go of its tool at once, while the tool's object is looked for only after
    // another frame, when destruction has taken effect.
    SlotNamed("Slot2").DestroyTool();
    EXPECT_EQ(SlotNamed("Slot2").GetCurrentToolMine(), nullptr);
    engine.Frame(Dt);
    EXPECT_EQ(engine.Find("Level/Grid/Slot2/Mount/Tool2"), nullptr);
}

TEST_F(GridTest, SettingAToolMovesItToTheSlotAndSettingNoneLeavesItWhereItIs) {
    Load(R"("d")", R"("dirt")", Slot("Slot1", -1, Tool("Tool1")) + ", " + Slot("Slot2", 1));
    ToolMineController* tool = ToolNamed("Level/Grid/Slot1/Mount/Tool1");
    engine::Transform& mount1 = engine.Find("Level/Grid/Slot1/Mount")->transform();

    // Passing null only ends the hold: the tool keeps its parent and its place until another slot
    // takes it.
    SlotNamed("Slot1").SetCurrentToolMine(nullptr);
    EXPECT_EQ(SlotNamed("Slot1").GetCurrentToolMine(), nullptr);
    EXPECT_EQ(tool->transform().parent(), &mount1);
    EXPECT_NEAR(glm::distance(tool->transform().position(), engine::Vec3(-1, 2, 0)), 0, 1e-5f);

    SlotNamed("Slot2").SetCurrentToolMine(tool);
    EXPECT_EQ(SlotNamed("Slot2").GetCurrentToolMine(), tool);
    EXPECT_EQ(tool->transform().parent(), &engine.Find("Level/Grid/Slot2/Mount")->transform());
    EXPECT_NEAR(glm::distance(tool->transform().position(), engine::Vec3(1, 2, 0)), 0, 1e-5f);
}

TEST_F(GridTest, TheWinHidesTheHeldToolsAndShowsTheDecorations) {
    Load(R"("d")", R"("dirt")",
         Slot("Slot1", -1, Tool("Tool1")) + ", " + Slot("Slot2", 0) + ", " +
             Slot("Slot3", 1, Tool("Tool3")));
    ToolMineController* tool1 = ToolNamed("Level/Grid/Slot1/Mount/Tool1");
    ToolMineController* tool3 = ToolNamed("Level/Grid/Slot3/Mount/Tool3");

    // Whatever the name says, the tools are only deactivated. Their objects live on, which is why
    // tool1 and tool3 can still be used after the frame.
    Grid().DestroyAllToolsMine();
    Grid().ShowFinishObject();
    engine.Frame(Dt);
    EXPECT_FALSE(tool1->gameObject().activeSelf());
    EXPECT_FALSE(tool3->gameObject().activeSelf());
    EXPECT_EQ(SlotNamed("Slot1").GetCurrentToolMine(), tool1) << "hidden, still held";
    EXPECT_EQ(SlotNamed("Slot3").GetCurrentToolMine(), tool3);
    // Slot2 was empty from the beginning; the slots with hidden tools must not be offered as free.
    EXPECT_TRUE(Grid().GetCellsToolFree() ==
                std::vector<CellToolMineController*>{&SlotNamed("Slot2")});
    EXPECT_TRUE(engine.Find("Level/Grid/Decor1") && engine.Find("Level/Grid/Decor2"));

    // A grid without decorations shows nothing and does not mind.
    Grid().finishShowObject.clear();
    Grid().ShowFinishObject();
}

// The random blocks of a level are bounded like the content: a field of placeholders whose
// largest kind would build more objects than a level may is left as it is, and the designer
// hears why, before anything is built.
TEST_F(GridTest, PlaceholdersStayWhenTheirBlocksWouldPassTheObjectBound) {
    // A hundred empty children plus the root make 101 objects for each big block.
    std::string stages;
    for (int i = 0; i < 100; ++i) stages += std::string(i ? ", " : "") + "{}";
    content.Write("config/big.json", R"({"type": "CellConfig", "id": "big", "template": "big"})");
    content.Write("templates/big.json", R"({"name": "Big", "components": [{"type":
        "CellController", "cell": "big"}], "children": [)" +
                                            stages + "]}");
    std::string rows;
    // Twenty rows of fifty give 1,000 placeholders. At 101 objects each that is 101,000, just over
    // the 100,000 limit. The list also holds dirt, a single object, so an estimate by the average
    // of 51 would let the field through; the largest kind has to count.
    for (int r = 0; r < 20; ++r)
        rows += std::string(r ? ", " : "") + "\"" + std::string(50, '?') + "\"";
    engine::LogCapture log;
    // 1,000 placeholders of up to 101 objects each.
    Load(rows, R"("dirt", "big")");
    Grid().GenerateRandomCells();
    engine.Frame(Dt);
    EXPECT_EQ(log.Count("Grid: 1000 placeholder blocks of kinds of up to 101 objects would build "
                        "101000 objects, more than the 100000 one level may build; the "
                        "placeholders stay"),
              1);
    ASSERT_EQ(Blocks().size(), 1000u);
    for (CellController* block : Blocks()) EXPECT_TRUE(block->IsPlaceholder());
}

}  // namespace
}  // namespace game
