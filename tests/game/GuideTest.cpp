// The guided first level: the step rule, the hand and dim frame following real purchases, drags
// and the play button in the shipped interface, and the guide staying done across a restart of
// the level and of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "fixtures/ToolLevel.h"
#include "game/ui/GuideStep.h"
#include "game/ui/UIGuide.h"

namespace game {
namespace {

using Step = GuideStep::Step;
using Standing = GuideStep::Standing;

constexpr const char* BuyButton = "WindowStart/ButtonBuyTool";
constexpr const char* PlayButton = "WindowStart/ButtonPlay";
constexpr const char* GuidePath = "WindowStart/Guide";

struct RuleCase {
    const char* name;
    Step step;
    Standing standing;
    Step expected;
};

TEST(GuideStepTest, FollowsWhatStandsAndNeverGoesBack) {
    // {tools, isMerged, hasPair, canBuy}
    const std::vector<RuleCase> cases = {
        {"nothing bought", Step::Buy, {0, false, false, true}, Step::Buy},
        {"one bought", Step::Buy, {1, false, false, true}, Step::Buy},
        {"two bought", Step::Buy, {2, false, true, true}, Step::Drag},
        {"three bought at once", Step::Buy, {3, false, true, true}, Step::Drag},
        {"a move or swap keeps the pair", Step::Drag, {2, false, true, true}, Step::Drag},
        {"merged", Step::Drag, {1, true, false, true}, Step::Play},
        {"merged straight from buying", Step::Buy, {1, true, false, true}, Step::Play},
        {"bought again after the merge", Step::Play, {3, true, true, true}, Step::Play},
        {"a merge under way empties a slot", Step::Drag, {1, false, false, true}, Step::Drag},
        {"no coins for a second tool", Step::Buy, {1, false, false, false}, Step::Play},
        {"two that cannot merge", Step::Buy, {2, false, false, true}, Step::Play},
        {"done stays done", Step::Done, {0, false, false, true}, Step::Done},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(GuideStep::Follow(c.step, c.standing), c.expected) << c.name;
    }
}

// The shipped level interface on a player's first level, with the guide's preference unset.
class GuideTest : public fixtures::ToolLevel {
  protected:
    void SetUp() override {
        Load();
        Guide();
    }

    // Found while the start window shows and kept while it is hidden; a new scene brings a new
    // one.
    UIGuide& Guide() {
        if (!guide) {
            guide = engine.Find(std::string("-----UI-----/") + GuidePath)->GetComponent<UIGuide>();
        }
        return *guide;
    }
    Step StepNow() { return Guide().GetStep(); }
    void Buy() { Tap(UiPoint(BuyButton)); }
    void Buy(int count) {
        for (int i = 0; i < count; ++i) Buy();
    }
    std::vector<int> ToolSlots() {
        std::vector<int> numbers;
        for (int i = 1; i <= SlotCount; ++i) {
            if (LevelIn(i) > 0) numbers.push_back(i);
        }
        return numbers;
    }
    int FreeSlot() {
        for (int i = 1; i <= SlotCount; ++i) {
            if (LevelIn(i) == 0) return i;
        }
        return 0;
    }
    // Drags the first tool onto the second and lets the merge and its window play out.
    void Merge() {
        const std::vector<int> tools = ToolSlots();
        ASSERT_GE(tools.size(), 2u);
        DragSlot(tools[0], tools[1]);
        RunFor(1.5);
        if (IsShown("WindowToolUnlock"))
            Tap(UiPoint("WindowToolUnlock/Panel/ButtonCloseToolUnlock"));
        Frames(2);
    }
    // Whether a point of the screen lies under one of the dim frame's bands.
    bool IsDimmed(engine::Vec2 point) {
        for (const char* band : {"DimBottom", "DimTop", "DimLeft", "DimRight"}) {
            const engine::GameObject* object =
                engine.Find(std::string("-----UI-----/") + GuidePath + "/" + band);
            if (!object || !object->activeInHierarchy()) continue;
            const engine::Rect rect = object->GetComponent<engine::RectTransform>()->ScreenRect();
            // Inside, not on the shared edge with the bright hole.
            if (point.x > rect.x && point.x < rect.x + rect.width && point.y > rect.y &&
                point.y < rect.y + rect.height) {
                return true;
            }
        }
        return false;
    }
    engine::Vec2 HandTip() {
        return engine.Find(std::string("-----UI-----/") + GuidePath + "/Hand")
            ->GetComponent<engine::RectTransform>()
            ->ScreenPivot();
    }
    engine::Ref<UIGuide> guide;
    int SavedDone() {
        engine::Prefs stored;
        stored.Load();
        return stored.GetInt(UIGuide::DoneKey, -1);
    }
};

struct ActionCase {
    const char* name;
    int buys;
    const char* then;  // "", "move", "swap", "merge", "play", "merge and play"
    Step expected;
};

class GuideActionTest : public GuideTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(GuideActionTest, AdvancesOnlyOnTheRightAction) {
    const ActionCase& c = GetParam();
    Buy(c.buys);
    const std::string then = c.then;
    if (then == "move") {
        DragSlot(ToolSlots()[0], FreeSlot());
    } else if (then == "swap") {
        Give(FreeSlot(), "axe_1");  // a tool of another family: a drop on it swaps
        DragSlot(ToolSlots()[0], ToolSlots()[1]);
        ASSERT_EQ(ToolSlots().size(), 3u) << "the drop swapped rather than merged";
    } else if (then.starts_with("merge")) {
        Merge();
    }
    if (then.ends_with("play")) Tap(UiPoint(PlayButton));
    Frames(2);
    EXPECT_EQ(StepNow(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Actions, GuideActionTest,
    ::testing::Values(ActionCase{"none", 0, "", Step::Buy}, ActionCase{"buy one", 1, "", Step::Buy},
                      ActionCase{"buy two", 2, "", Step::Drag},
                      ActionCase{"buy three", 3, "", Step::Drag},
                      ActionCase{"move to an empty slot", 2, "move", Step::Drag},
                      ActionCase{"swap with another kind", 2, "swap", Step::Drag},
                      ActionCase{"merge", 2, "merge", Step::Play},
                      ActionCase{"play early", 1, "play", Step::Done},
                      ActionCase{"play after the merge", 2, "merge and play", Step::Done}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(GuideTest, EachStepKeepsItsControlBrightAndDimsTheOthers) {
    EXPECT_FALSE(IsShown("WindowStart/Hint")) << "the hint gives way to the hand";
    ASSERT_TRUE(IsShown(std::string(GuidePath) + "/Hand"));
    EXPECT_FALSE(IsDimmed(UiPoint(BuyButton)));
    EXPECT_TRUE(IsDimmed(UiPoint(PlayButton)));
    EXPECT_TRUE(Guide().GetHole().Contains(HandTip())) << "the hand points into the bright part";

    Buy(2);
    Frames(1);
    ASSERT_EQ(StepNow(), Step::Drag);
    const std::vector<int> tools = ToolSlots();
    EXPECT_FALSE(IsDimmed(SlotPoint(tools[0])));
    EXPECT_FALSE(IsDimmed(SlotPoint(tools[1])));
    EXPECT_TRUE(IsDimmed(UiPoint(BuyButton)));
    EXPECT_TRUE(IsDimmed(UiPoint(PlayButton)));
    // The hand travels from one tool to the other and back, over and over.
    std::vector<float> reached;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        reached.push_back(glm::distance(HandTip(), SlotPoint(tools[1])));
    }
    const float nearest = *std::min_element(reached.begin(), reached.end());
    const float farthest = *std::max_element(reached.begin(), reached.end());
    EXPECT_LT(nearest, 2.0f);
    EXPECT_NEAR(farthest, glm::distance(SlotPoint(tools[0]), SlotPoint(tools[1])), 2.0f);

    Merge();
    ASSERT_EQ(StepNow(), Step::Play);
    EXPECT_FALSE(IsDimmed(UiPoint(PlayButton)));
    EXPECT_TRUE(IsDimmed(UiPoint(BuyButton)));
}

TEST_F(GuideTest, DimmedControlsStillWork) {
    // The frame dims; it takes no touches. A purchase in the drag step still buys.
    Buy(2);
    Frames(1);
    ASSERT_EQ(StepNow(), Step::Drag);
    Buy();
    EXPECT_EQ(ToolSlots().size(), 3u);
    // And play in the buy step starts the level.
    Tap(UiPoint(PlayButton));
    EXPECT_TRUE(IsShown("WindowGame"));
}

TEST_F(GuideTest, OnceDoneItNeverReturns) {
    EXPECT_EQ(SavedDone(), 0) << "a guided player is recorded at once";
    Buy(2);
    Tap(UiPoint(PlayButton));
    EXPECT_EQ(StepNow(), Step::Done);
    EXPECT_EQ(SavedDone(), 1);

    // The level restarted: a new interface, with the hint and without the hand.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Level1"));
    Frames(2);
    EXPECT_EQ(StepNow(), Step::Done);
    EXPECT_TRUE(IsShown("WindowStart/Hint"));
    EXPECT_FALSE(IsShown(std::string(GuidePath) + "/Hand"));
    EXPECT_FALSE(IsDimmed(UiPoint(PlayButton)));

    // The program restarted: the preferences read back from their file.
    engine.prefs() = engine::Prefs();
    engine.prefs().Load();
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Level1"));
    Frames(2);
    EXPECT_EQ(StepNow(), Step::Done);
    EXPECT_FALSE(IsShown(std::string(GuidePath) + "/Hand"));
}

TEST_F(GuideTest, AGuideLeftUnfinishedShowsAgain) {
    Buy(2);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Level1"));
    Frames(2);
    EXPECT_EQ(StepNow(), Step::Buy);
    EXPECT_TRUE(IsShown(std::string(GuidePath) + "/Hand"));
}

struct SaveCase {
    const char* file;
    bool isGuided;
};

class GuideReturningTest : public GuideTest, public ::testing::WithParamInterface<SaveCase> {};

// A save from before the guide existed: its player is guided only if it shows a fresh start.
TEST_P(GuideReturningTest, ASaveShowingEarlierPlayIsNotGuided) {
    engine.prefs().DeleteKey(UIGuide::DoneKey);
    WriteDataFile("PlayerData.json", GetParam().file);
    Session().PlayerData.Load();
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Level1"));
    Frames(2);
    EXPECT_EQ(StepNow() != Step::Done, GetParam().isGuided) << GetParam().file;
    EXPECT_EQ(IsShown(std::string(GuidePath) + "/Hand"), GetParam().isGuided);
    EXPECT_EQ(SavedDone(), GetParam().isGuided ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, GuideReturningTest,
    ::testing::Values(
        SaveCase{R"({"Coins":0,"Money":0,"Crystal":0,"CurrentLevel":0,"ShowTools":[]})", true},
        SaveCase{R"({"Coins":0,"Money":0,"Crystal":0,"CurrentLevel":1,"ShowTools":[]})", true},
        SaveCase{R"({"Coins":12,"Money":0,"Crystal":0,"CurrentLevel":1,"ShowTools":[]})", false},
        SaveCase{R"({"Coins":0,"Money":0,"Crystal":0,"CurrentLevel":2,"ShowTools":[]})", false},
        SaveCase{R"({"CurrentLevel":3,"Coins":40})", false}, SaveCase{"not json", true}));

}  // namespace
}  // namespace game
