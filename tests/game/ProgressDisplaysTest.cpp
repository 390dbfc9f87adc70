// The level's progress displays: the bar that counts the field's blocks and items and fills as
// they go, and the row of level stops on the start window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fixtures/GameTest.h"
#include "game/core/LevelController.h"
#include "game/core/ObjectExtension.h"
#include "game/field/CellController.h"
#include "game/field/GridController.h"
#include "game/field/ItemController.h"
#include "game/ui/UILevelProgress.h"
#include "game/ui/UIProgressLine.h"

namespace game {
namespace {

constexpr float Dt = 1.0f / 30.0f;

// A level at `level` whose grid holds the field `rows` (d block, ? placeholder, c item, H the
// finish chest) and one hidden block, a progress bar and a level row, both not yet enabled.
class ProgressDisplaysTest : public fixtures::GameTest {
  protected:
    ProgressDisplaysTest() {
        content.Write("config/records.json", R"([
            {"type": "CellConfig", "id": "dirt", "Health": 100, "template": "dirt"},
            {"type": "LoadingConfig", "id": "loading", "MaxLevels": 20},
            {"type": "DataBase", "id": "database", "LoadingData": "loading"}])");
        content.Write("templates/dirt.json", R"({"name": "Dirt",
            "components": [{"type": "CellController", "cell": "dirt"}]})");
        content.Write("templates/hole.json",
                      R"({"name": "Hole", "components": [{"type": "CellController"}]})");
        content.Write("templates/item.json",
                      R"({"name": "Item", "components": [{"type": "ItemController"}]})");
        content.Write("templates/chest.json", R"({"name": "Chest", "tag": "FinishChest",
            "components": [{"type": "ItemController"}]})");
    }
    ~ProgressDisplaysTest() override {
        for (const auto& object : ObjectExtension::GetSavedObjects()) {
            if (object) ObjectExtension::Destory(object.Get());
        }
    }

    void Load(int level, const std::string& rows) {
        content.Write("scenes/Progress.json", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "Level", "components": [{"type": "LevelController", "enabled": false,
                "currentLevel": )" + std::to_string(level) +
                                                  R"(, "generateCells": ["dirt"],
                "grid": "Level/Grid"}],
             "children": [{"name": "Grid", "components": [{"type": "GridController"}],
                "children": [
                {"name": "Hidden", "template": "dirt", "active": false},
                {"name": "Field", "field": {"step": [1, -1],
                    "legend": {"d": "dirt", "?": "hole", "c": "item", "H": "chest"},
                    "rows": [)" + rows + R"(]}}]}]},
            {"name": "Player", "components": [{"type": "PlayerController"}]},
            {"name": "Camera", "components": [{"type": "CameraController"}]},
            {"name": "Joystick", "components": [{"type": "Joystick"}]},
            {"name": "UI", "components": [{"type": "UIManager"}]},
            {"name": "Bar", "components": [{"type": "UIProgressLine", "enabled": false,
                "textLevel": "Bar/Level", "progressFill": "Bar/Fill"}],
             "children": [{"name": "Level", "components": [{"type": "Text", "text": "?"}]},
                          {"name": "Fill", "components": [{"type": "Image",
                              "imageType": "Filled", "fillMethod": "Horizontal",
                              "fillAmount": 0}]}]},
            {"name": "Stops", "components": [{"type": "UILevelProgress", "enabled": false,
                "TextProgressA": "Stops/A", "TextProgressB": "Stops/B",
                "TextProgressC": "Stops/C", "TextProgressD": "Stops/D"}],
             "children": [{"name": "A", "components": [{"type": "Text", "text": "?"}]},
                          {"name": "B", "components": [{"type": "Text", "text": "?"}]},
                          {"name": "C", "components": [{"type": "Text", "text": "?"}]},
                          {"name": "D", "components": [{"type": "Text", "text": "?"}]}]}]})");
        LoadContent();
        StartSession();
        ASSERT_TRUE(engine.scenes().LoadSceneNow("Progress"));
        engine.Frame(Dt);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(Dt);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / Dt + 0.5f)); }

    UIProgressLine& Bar() { return *engine.Find("Bar")->GetComponent<UIProgressLine>(); }
    float Fill() { return engine.Find("Bar/Fill")->GetComponent<engine::Image>()->fillAmount; }
    // Breaks or opens the first `count` countable blocks (or items) of the field, as play does:
    // their objects go inactive.
    template <class T>
    void Deactivate(int count) {
        std::vector<T*> found = engine.Find("Level/Grid/Field")->GetComponentsInChildren<T>();
        for (T* each : found) {
            if (count == 0) break;
            if constexpr (std::is_same_v<T, CellController>) {
                if (each->IsPlaceholder()) continue;
            } else {
                if (each->gameObject().CompareTag("FinishChest")) continue;
            }
            each->gameObject().SetActive(false);
            --count;
        }
    }
    std::string Text(const std::string& path) {
        return engine.Find(path)->GetComponent<engine::Text>()->text;
    }

    // Eight rows of five blocks (40), two items, the finish chest and two placeholders.
    static constexpr const char* FortyTwo = R"("ddddd", "ddddd", "ddddd", "ddddd", "ddddd",
        "ddddd", "ddddd", "ddddd", "c?H?c")";
};

TEST_F(ProgressDisplaysTest, TheBarCountsConfiguredBlocksAndItemsButNotTheChestOrPlaceholders) {
    Load(7, FortyTwo);
    Bar().SetEnabled(true);
    EXPECT_EQ(Bar().maxCellAndItems, 42);
    EXPECT_EQ(Text("Bar/Level"), "7");
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(Fill(), 0) << "nothing broken yet";

    Deactivate<CellController>(10);
    Deactivate<ItemController>(1);
    Seconds(0.2f);
    // The bar glides toward its new share over a second rather than jumping to it.
    EXPECT_GT(Fill(), 0);
    EXPECT_LT(Fill(), 0.2f);
    // Each count starts a fresh glide from where the bar stands, so it closes in on the share.
    Seconds(1);
    const float oneSecond = Fill();
    EXPECT_LT(oneSecond, 1 - 31.0f / 42.0f);
    Seconds(4);
    EXPECT_GT(Fill(), oneSecond);
    EXPECT_NEAR(Fill(), 1 - 31.0f / 42.0f, 1e-3f);
    EXPECT_EQ(Bar().maxCellAndItems, 42) << "the whole is taken once";

    // The last blocks and items go; the chest, still there, does not hold the bar back.
    Deactivate<CellController>(30);
    Deactivate<ItemController>(1);
    const auto items = engine.Find("Level/Grid/Field")->GetComponentsInChildren<ItemController>();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items[0]->gameObject().CompareTag("FinishChest"));
    Seconds(5);
    EXPECT_NEAR(Fill(), 1, 1e-3f);
}

TEST_F(ProgressDisplaysTest, BlocksThatComeAfterTheFirstCountAreCountedAsTheyGo) {
    Load(2, FortyTwo);
    Bar().SetEnabled(true);
    ASSERT_EQ(Bar().CountCellsAndItems(), 42);
    // The placeholders become blocks after the bar took its whole, and a hidden block shows.
    LevelController::Instance->grid->GenerateRandomCells();
    engine.Frame(Dt);
    EXPECT_EQ(Bar().CountCellsAndItems(), 44);
    engine.Find("Level/Grid")->transform().Find("Hidden")->gameObject().SetActive(true);
    EXPECT_EQ(Bar().CountCellsAndItems(), 45);
    Deactivate<CellController>(5);
    EXPECT_EQ(Bar().CountCellsAndItems(), 40);
    // A block taken out from under the grid is no longer the grid's.
    engine::GameObject* block =
        &engine.Find("Level/Grid/Field")->GetComponentInChildren<CellController>()->gameObject();
    block->transform().SetParent(nullptr, true);
    EXPECT_EQ(Bar().CountCellsAndItems(), 39);
    Seconds(5);
    EXPECT_NEAR(Fill(), 1 - 39.0f / 42.0f, 1e-3f);
    EXPECT_EQ(Bar().maxCellAndItems, 42);
}

TEST_F(ProgressDisplaysTest, AFieldWithNothingToCountLeavesTheBarAsItIs) {
    Load(3, R"("?H?")");
    Bar().SetEnabled(true);
    Seconds(1);
    EXPECT_EQ(Bar().maxCellAndItems, 0);
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_EQ(Text("Bar/Level"), "3");
}

// Stops before the first level or after the last of the twenty are left empty.
TEST_F(ProgressDisplaysTest, TheLevelRowShowsThePreviousTheCurrentAndTheNextTwoLevels) {
    struct Case {
        int level;
        std::vector<std::string> stops;
    };
    Load(1, R"("d")");
    for (const Case& c : {Case{1, {"", "1", "2", "3"}}, Case{7, {"6", "7", "8", "9"}},
                          Case{18, {"17", "18", "19", "20"}}, Case{19, {"18", "19", "20", ""}},
                          Case{20, {"19", "20", "", ""}}}) {
        SCOPED_TRACE(c.level);
        LevelController::Instance->currentLevel = c.level;
        auto* stops = engine.Find("Stops")->GetComponent<UILevelProgress>();
        stops->SetEnabled(false);
        stops->SetEnabled(true);
        EXPECT_EQ((std::vector<std::string>{Text("Stops/A"), Text("Stops/B"), Text("Stops/C"),
                                            Text("Stops/D")}),
                  c.stops);
    }
}

}  // namespace
}  // namespace game
