// The shared level template lays any field out where the avatar's follow works: the slots and
// the avatar above the first row, the finish just under the follow floor, the backdrop over
// every row, and the decorations under the finish row found from the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/GameTest.h"
#include "game/field/FinishController.h"
#include "game/field/GridController.h"
#include "game/field/LevelLayout.h"

namespace game {
namespace {

class LevelLayoutTest : public fixtures::GameTest {
  protected:
    LevelLayoutTest() {
        std::filesystem::copy(std::filesystem::path(PICKFALL_SOURCE_DIR) / "content",
                              content.root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    // A level on the shared template whose field has `depth` rows of blocks over the finish.
    void WriteDeepLevel(int depth) {
        std::string rows;
        for (int i = 0; i < depth; ++i) rows += R"("W?????W", )";
        content.Write("scenes/Deep.json", R"({"template": "level", "objects": [{"name": "Level",
            "components": [{"type": "LevelController", "currentLevel": 1,
                            "generateCells": ["dirt"]}],
            "children": [{"name": "Grid", "children": [{"name": "Field", "field": {"rows": [)" +
                                              rows + R"("WFFFFFW", " o o o "]}}]}]}]})");
    }
    float Y(const std::string& path) {
        engine::GameObject* object = engine.Find(path);
        EXPECT_TRUE(object) << path;
        return object ? object->transform().position().y : 0;
    }
};

TEST_F(LevelLayoutTest, EveryFieldEndsJustUnderTheFollowFloorWithTheViewAboveIt) {
    WriteDeepLevel(60);
    LoadContent();
    StartSession();
    for (const char* scene : {"Level1", "Level2", "Deep"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.scenes().LoadSceneNow(scene));
        engine.Frame(1 / 30.0f);
        const LevelLayout* layout = engine.Find("Level")->GetComponent<LevelLayout>();
        ASSERT_TRUE(layout && layout->field && layout->camera);

        float finish = 1e9f;
        for (const FinishController* block :
             engine.Find("Level")->GetComponentsInChildren<FinishController>(true)) {
            finish = std::min(finish, block->transform().position().y);
        }
        float top = -1e9f;
        for (const engine::Transform* cell : layout->field->children()) {
            top = std::max(top, cell->position().y);
        }
        const float floor = LevelLayout::FollowFloor(layout->camera->orthographicSize);
        EXPECT_NEAR(finish + 0.5f, floor - layout->finishBelowFloor, 1e-3f);
        // The avatar and the slots start above the first row, which lies above the floor, so the
        // follow has the whole field above the finish to descend through.
        EXPECT_GT(top, floor);
        EXPECT_NEAR(Y("Player"), top + 0.5f, 1e-3f);
        EXPECT_NEAR(Y("Level/Grid/Slots/Slot3"), top + 2, 1e-3f);
        EXPECT_NEAR(Y("CameraRig"), Y("Player") - 2.6f, 1e-3f);

        const engine::Transform& backdrop = engine.Find("Level/Grid/Backdrop")->transform();
        const float half = backdrop.localScale().y / 2;
        EXPECT_NEAR(backdrop.position().y + half, top + 0.5f, 1e-3f);
        EXPECT_NEAR(backdrop.position().y - half, finish - 0.5f, 1e-3f);

        // The three decorations of the row under the finish, shown at the win.
        const GridController* grid = engine.Find("Level/Grid")->GetComponent<GridController>();
        ASSERT_EQ(grid->finishShowObject.size(), 3u);
        for (const auto& decoration : grid->finishShowObject) {
            ASSERT_TRUE(decoration);
            EXPECT_EQ(decoration->name().rfind("FinishGold_", 0), 0u) << decoration->name();
            EXPECT_FALSE(decoration->activeSelf());
            EXPECT_NEAR(decoration->transform().position().y, finish - 1, 1e-3f);
        }
    }
}

}  // namespace
}  // namespace game
