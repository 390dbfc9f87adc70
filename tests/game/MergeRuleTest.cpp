// Which two tools may merge, asked of the rule itself and of the game's view of the slots that
// the built-in player reads: both must agree with what a drop does.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "fixtures/ToolLevel.h"
#include "game/Game.h"
#include "game/player/MergeRule.h"

namespace game {
namespace {

class MergeRuleTest : public fixtures::ToolLevel {};

struct PairCase {
    const char* name;
    const char* first;     // record in Slot1
    const char* second;    // record in Slot2; "" for an empty slot
    int family;            // the level's family (1: level 1 only)
    bool isMerging;        // a merge holds Slot2
    const char* made;      // the record the merge makes; "" for none
    bool isSeenMergeable;  // what the slots alone show
};
// Cases print by name in test listings.
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class MergePairTest : public MergeRuleTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(MergePairTest, TwinsBelowTheTopLevelMergeIntoTheLevelsNextToolWhenTheLevelHasIt) {
    const PairCase& c = GetParam();
    Load(1, 5, 0, c.family);
    Give(1, c.first);
    if (*c.second) Give(2, c.second);
    Slot(2).isMergeActive = c.isMerging;

    engine::LogCapture log;
    const ToolMineConfig* made = MergeRule::Result(Slot(1), Slot(2), Level());
    EXPECT_EQ(made, *c.made ? engine.content().FindRecord<ToolMineConfig>(c.made) : nullptr);
    // A pair the tools rule out is never looked up, so no record is reported missing.
    EXPECT_EQ(log.Count("no tool of family"), c.isSeenMergeable && !made ? 1 : 0);

    const std::vector<Game::SlotView> slots = Game::Slots(engine);
    ASSERT_EQ(slots.size(), static_cast<size_t>(SlotCount));
    EXPECT_EQ(Game::MayMerge(slots[0], slots[1]), c.isSeenMergeable);
    EXPECT_EQ(Game::MayMerge(slots[1], slots[0]), c.isSeenMergeable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergePairTest,
    ::testing::Values(PairCase{"TwinsMerge", "pick_1", "pick_1", 0, false, "pick_2", true},
                      PairCase{"LevelFourTwinsMakeTheTop", "pick_4", "pick_4", 0, false, "pick_5",
                               true},
                      // The level-6 record exists, but level 5 is the top.
                      PairCase{"TopLevelTwinsDoNot", "pick_5", "pick_5", 0, false, "", false},
                      PairCase{"OtherLevelsDoNot", "pick_2", "pick_3", 0, false, "", false},
                      PairCase{"OtherFamiliesDoNot", "pick_1", "axe_1", 0, false, "", false},
                      PairCase{"AnEmptySlotDoesNot", "pick_1", "", 0, false, "", false},
                      PairCase{"NotWhileASlotMerges", "pick_1", "pick_1", 0, true, "", false},
                      // The level's family decides what is made.
                      PairCase{"TheLevelsFamilyIsMade", "axe_1", "axe_1", 0, false, "pick_2", true},
                      // Only the drop finds out that the family has no level 2.
                      PairCase{"NotWithoutTheNextLevel", "axe_1", "axe_1", 1, false, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MergeRuleTest, TheViewOfTheSlotsShowsWhatEachHolds) {
    Load();
    const ToolMineController& tool = Give(2, "pick_3");
    Slot(3).isMergeActive = true;
    const std::vector<Game::SlotView> slots = Game::Slots(engine);
    ASSERT_EQ(slots.size(), static_cast<size_t>(SlotCount));
    for (int i = 0; i < SlotCount; ++i) {
        EXPECT_EQ(slots[i].name, "Slot" + std::to_string(i + 1));
        EXPECT_EQ(slots[i].isMergeActive, i == 2);
    }
    EXPECT_EQ(slots[1].tool, engine::IdOf(&tool));
    EXPECT_EQ(slots[1].family, 0);
    EXPECT_EQ(slots[1].level, 3);
    EXPECT_TRUE(slots[0].tool.IsNone());
    EXPECT_EQ(slots[0].level, 0);
    EXPECT_EQ(slots[0].family, -1);
    // Once the tool is destroyed the slot shows empty.
    Slot(2).DestroyTool();
    Frames(1);
    EXPECT_TRUE(Game::Slots(engine)[1].tool.IsNone());
    EXPECT_EQ(Game::Slots(engine)[1].level, 0);
}

}  // namespace
}  // namespace game
