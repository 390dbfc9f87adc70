// The built-in player on a small level: the order in which it buys, merges and plays, its log
// lines, and how it gives up on what the scene shows changed nothing. Kept in this suite because
// it links the program library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/core/Log.h"
#include "game/fixtures/ToolLevel.h"

namespace app {
namespace {

class AutoplayTest : public fixtures::ToolLevel {
  protected:
    // Runs the player until its press of play is done (or gives up after `frames`); the
    // autoplay lines.
    std::vector<std::string> PlayUntilPlay(int frames = 600) {
        std::vector<std::string> lines;
        engine::LogCapture log;
        int afterPlay = 2;  // the press and the release
        for (int i = 0; i < frames && afterPlay > 0; ++i) {
            if (log.Contains("autoplay: play")) --afterPlay;
            player.BeforeFrame(engine);
            engine.Frame(Dt);
        }
        for (const auto& line : log.Lines()) {
            if (line.text.starts_with("autoplay: ")) lines.push_back(line.text);
        }
        return lines;
    }

    Autoplay player;
};

TEST_F(AutoplayTest, WithoutMergingItOnlyBuysAndPlays) {
    player = Autoplay(false);
    Load(1, 3, 0);
    const std::vector<std::string> lines = PlayUntilPlay();
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(lines[i].starts_with("autoplay: buy -> Slot"));
    EXPECT_EQ(lines[3], "autoplay: play");
    EXPECT_EQ(player.bought(), 3);
    EXPECT_EQ(player.merged(), 0);
}

TEST_F(AutoplayTest, MergesTheHighestLevelFirstClosingEachUnlockWindowThenPlays) {
    Load(1, 0, 0);
    Give(1, "pick_1");
    Give(2, "pick_2");
    Give(3, "pick_1");
    Give(4, "pick_2");
    const std::vector<std::string> expected = {"autoplay: merge Slot2 -> Slot4 (level 3)",
                                               "autoplay: close tool unlocked",
                                               "autoplay: merge Slot1 -> Slot3 (level 2)",
                                               "autoplay: close tool unlocked", "autoplay: play"};
    EXPECT_EQ(PlayUntilPlay(), expected);
    EXPECT_EQ(LevelIn(3), 2);
    EXPECT_EQ(LevelIn(4), 3);
    EXPECT_TRUE(Level().IsActive());
}

TEST_F(AutoplayTest, BuysWhileTheCoinsAllowAndMergesWhatItBought) {
    Load(1, 3, 0);
    const std::vector<std::string> lines = PlayUntilPlay();
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(lines[i].starts_with("autoplay: buy -> Slot"));
    EXPECT_TRUE(lines[3].starts_with("autoplay: merge Slot")) << lines[3];
    EXPECT_EQ(lines[4], "autoplay: close tool unlocked");
    EXPECT_EQ(lines[5], "autoplay: play");
    EXPECT_FLOAT_EQ(Session().PlayerData.GetCoins(), 0);
    EXPECT_EQ(player.bought(), 3);
    EXPECT_EQ(player.merged(), 1);
}

TEST_F(AutoplayTest, GivesUpAMergeThatChangedNothingAndPlaysOn) {
    Load(1, 0, 0, 1);  // a family without level 2
    Give(1, "axe_1");
    Give(2, "axe_1");
    const std::vector<std::string> expected = {
        "autoplay: merge Slot1 -> Slot2 (level 2)",
        "autoplay: merge Slot1 -> Slot2 changed nothing; no more merges of that level",
        "autoplay: play"};
    EXPECT_EQ(PlayUntilPlay(), expected);
}

}  // namespace
}  // namespace app
