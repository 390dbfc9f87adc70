// The choice of the start-up scene from the switches and the saved level, and the scene that
// follows a level.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/core/SceneFlow.h"

namespace game {
namespace {

// The order is ART, for-copy, prototype, last play, CPI, then the saved level. Rows that set two
// or more switches pin down which one wins. The saved level counts only from 1 to MaxLevels, and
// anything else gives Level1.
TEST(SceneFlowTest, StartSceneTakesTheFirstSwitchThatIsSet) {
    struct Case {
        const char* what;
        LoadingConfig config;
        int currentLevel;
        std::string scene;
    };
    // Each row gets its own config, with ten levels and then the row's change. The change takes
    // its argument by reference, so it edits this local copy before it is returned.
    auto with = [](auto change) {
        LoadingConfig config;
        config.MaxLevels = 10;
        change(config);
        return config;
    };
    // Left without the MaxLevels of 10 that `with` sets, so the first two rows test the record's
    // own defaults.
    const LoadingConfig defaults;
    const Case cases[] = {
        {"fresh install, default record", defaults, 0, "Level1"},
        {"every later start with one level", defaults, 1, "Level1"},
        {"saved level resumes", with([](auto&) {}), 3, "Level3"},
        {"saved level 9 of 10", with([](auto&) {}), 9, "Level9"},
        {"the last level resumes", with([](auto&) {}), 10, "Level10"},
        {"a level past the last is no level", with([](auto&) {}), 11, "Level1"},
        {"negative level is no level", with([](auto&) {}), -2, "Level1"},
        {"lowest level is no level", with([](auto&) {}), std::numeric_limits<int>::min(), "Level1"},
        {"level 0", with([](auto&) {}), 0, "Level1"},
        {"ART first", with([](auto& c) { c.isLoadART = c.isLoadForCopy = c.isLoadCPI = true; }), 3,
         "LevelART"},
        {"for-copy before prototype",
         with([](auto& c) { c.isLoadForCopy = c.isLoadPrototip = true; }), 3, "LevelForCopy"},
        {"prototype before last play", with([](auto& c) {
             // The scene name is filled in as well, because a last play with an empty name is
             // passed over and the row would then not show that prototype comes first.
             c.isLoadPrototip = c.isLoadLastPlay = true;
             c.LastPlayScene = "Level2";
         }),
         3, "Prototip"},
        {"last play", with([](auto& c) {
             // CPI is set too, so this row and the one with an empty name show both outcomes:
             // Level2 when there is a name, LevelCPI when there is none.
             c.isLoadLastPlay = c.isLoadCPI = true;
             c.LastPlayScene = "Level2";
         }),
         3, "Level2"},
        {"empty last play falls to CPI",
         with([](auto& c) { c.isLoadLastPlay = c.isLoadCPI = true; }), 3, "LevelCPI"},
        {"empty last play falls to the level", with([](auto& c) { c.isLoadLastPlay = true; }), 4,
         "Level4"},
        {"named CPI scene", with([](auto& c) {
             // A name given here replaces LevelCPI, the scene used when the CPI switch is on and
             // no name is set.
             c.isLoadCPI = true;
             c.NameCPILevel = "Promo";
         }),
         3, "Promo"},
        {"last play without its switch is ignored",
         with([](auto& c) { c.LastPlayScene = "Level2"; }), 3, "Level3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneFlow::StartScene(c.config, c.currentLevel), c.scene) << c.what;
    }
}

// A scene named in `priority` wins whatever the level, even after the last one. Otherwise the next
// number is taken while it lies within 1 to maxLevels: 3 of 10 gives Level4, while 10 of 10 starts
// again at Level1.
TEST(SceneFlowTest, NextSceneFollowsTheOverrideElseTheNumbering) {
    struct Case {
        std::string priority;
        int currentLevel;
        int maxLevels;
        std::string scene;
    };
    // The row for -1 matters because adding one gives 0, which is not a level either. The lowest
    // int checks the far end of the negative range.
    const Case cases[] = {
        {"", 0, 1, "Level1"},
        {"", 1, 1, "Level1"},
        {"", 3, 10, "Level4"},
        {"", 9, 10, "Level10"},
        {"", 10, 10, "Level1"},
        {"", 12, 10, "Level1"},
        {"", 0, 10, "Level1"},
        {"", -3, 10, "Level1"},
        {"", -1, 10, "Level1"},
        {"", std::numeric_limits<int>::min(), 10, "Level1"},
        {"LevelART", 3, 10, "LevelART"},
        {"LevelART", 10, 10, "LevelART"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneFlow::NextScene(c.priority, c.currentLevel, c.maxLevels), c.scene)
            << c.priority << " " << c.currentLevel << "/" << c.maxLevels;
    }
}

}  // namespace
}  // namespace game
