// Dragging tools between the slots with a finger: what a drop moves, swaps or merges, the merge's
// timing, spring and new tool, the unlock window for a new kind, and the drops that only snap
// the slot back.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "fixtures/ToolLevel.h"
#include "game/field/CellToolMineController.h"

namespace game {
namespace {

class ToolDragTest : public fixtures::ToolLevel {
  protected:
    void SetUp() override { Load(); }

    // Every slot's place, to check that each one stands where it belongs.
    std::vector<engine::Vec3> SlotPlaces() {
        std::vector<engine::Vec3> places;
        for (int i = 1; i <= SlotCount; ++i) places.push_back(Slot(i).transform().position());
        return places;
    }
    bool IsUnlockShown() { return IsShown("WindowToolUnlock"); }
};

struct DropCase {
    const char* name;
    const char* dragged;  // record in Slot1
    const char* target;   // record in Slot2, or "" for an empty slot
    int levelIn1;         // afterwards (0: empty)
    int levelIn2;
    int familyIn2;
};
// Cases print by name in test listings.
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolDropCaseTest : public ToolDragTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ToolDropCaseTest, ADropOnAnotherSlotMovesSwapsOrMergesAndTheSlotIsBackInPlace) {
    const DropCase& c = GetParam();
    Give(1, c.dragged);
    if (*c.target) Give(2, c.target);
    const std::vector<engine::Vec3> places = SlotPlaces();

    DragSlot(1, 2);
    RunFor(0.6);  // past any merge

    EXPECT_EQ(LevelIn(1), c.levelIn1);
    EXPECT_EQ(LevelIn(2), c.levelIn2);
    if (c.levelIn2) {
        const ToolMineController& tool = *Slot(2).GetCurrentToolMine();
        EXPECT_EQ(tool.toolMine->TypeIndex, c.familyIn2);
        EXPECT_EQ(tool.transform().parent(), Slot(2).mountModel.Get());
        EXPECT_LT(glm::distance(tool.transform().position(), places[1]), 1e-4f);
    }
    EXPECT_EQ(SlotPlaces(), places);
    EXPECT_FALSE(Player().dragCell);
    EXPECT_EQ(Player().saveCellPos, engine::Vec3(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolDropCaseTest,
    ::testing::Values(DropCase{"OnAnEmptySlotMoves", "pick_2", "", 0, 2, 0},
                      DropCase{"OnAnotherLevelSwaps", "pick_2", "pick_3", 3, 2, 0},
                      DropCase{"OnAnotherFamilySwaps", "pick_1", "axe_1", 1, 1, 0},
                      DropCase{"OnItsTwinMerges", "pick_1", "pick_1", 0, 2, 0},
                      DropCase{"LevelFourTwinsMakeTheTopLevel", "pick_4", "pick_4", 0, 5, 0},
                      // A merge makes the level's family, whatever family the twins are.
                      DropCase{"TwinsOfAnotherFamilyMakeTheLevelsFamily", "axe_1", "axe_1", 0, 2,
                               0},
                      DropCase{"TopLevelTwinsStay", "pick_5", "pick_5", 5, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A level whose family has no level 2: twins have nothing to merge into, and the designer hears
// of the missing record.
class ToolDragWithoutNextLevelTest : public fixtures::ToolLevel {};

TEST_F(ToolDragWithoutNextLevelTest, TwinsStayWhenTheFamilyLacksTheNextLevel) {
    Load(1, 5, 0, 1);
    Give(1, "axe_1");
    Give(2, "axe_1");
    engine::LogCapture log;
    DragSlot(1, 2);
    RunFor(0.6);
    EXPECT_EQ(LevelIn(1), 1);
    EXPECT_EQ(LevelIn(2), 1);
    EXPECT_FALSE(Slot(2).isMergeActive);
    EXPECT_EQ(log.Count("Level: no tool of family 1 at level 2"), 1);
}

TEST_F(ToolDragTest, TheSlotFollowsTheFingerOnlyInFramesInWhichItMoved) {
    Give(1, "pick_1");
    const engine::Vec3 start = Slot(1).transform().position();
    const engine::Vec2 to = SlotPoint(3);
    const engine::Vec3 goal = Slot(3).transform().position();
    Finger(engine::InputEventType::FingerDown, SlotPoint(1));
    Frames(1);
    EXPECT_EQ(Player().dragCell.Get(), &Slot(1));
    EXPECT_EQ(Player().saveCellPos, start);

    Finger(engine::InputEventType::FingerMove, to);
    Frames(1);
    // 20 x 1/30 s: two thirds of the way to the point under the finger, on the slot's plane.
    const engine::Vec3 once = Slot(1).transform().position();
    EXPECT_NEAR(once.x, start.x + (goal.x - start.x) * 2 / 3, 0.02f);
    EXPECT_NEAR(once.z, start.z, 1e-4f);
    Frames(5);  // held still
    EXPECT_EQ(Slot(1).transform().position(), once);
    Finger(engine::InputEventType::FingerMove, to + engine::Vec2(0, 1));
    Frames(1);
    EXPECT_NEAR(Slot(1).transform().position().x, start.x + (goal.x - start.x) * 8 / 9, 0.02f);
}

TEST_F(ToolDragTest, DropsThatMeanNothingSnapTheSlotBackWithItsTool) {
    Give(1, "pick_1");
    const std::vector<engine::Vec3> places = SlotPlaces();
    // Outside every slot, then on the slot's own place.
    for (engine::Vec2 end : {SlotPoint(1) + engine::Vec2(0, 600), SlotPoint(1)}) {
        Drag(SlotPoint(1), end);
        EXPECT_EQ(LevelIn(1), 1);
        EXPECT_EQ(SlotPlaces(), places);
        EXPECT_FALSE(Player().dragCell);
    }
    // A touch on an empty slot picks nothing up, and its release does nothing.
    Drag(SlotPoint(2), SlotPoint(1));
    EXPECT_EQ(LevelIn(1), 1);
    EXPECT_EQ(SlotPlaces(), places);
}

// Slot 3 stands on the line of sight through slot 2, behind it or in front of it, so the ray of
// a drop there meets both: the first that takes the drop, in the engine's order, gets the tool.
TEST_F(ToolDragTest, ADropOnSlotsInLineGoesToTheFirstThatTakesItInTheEnginesOrder) {
    const engine::Vec2 point = SlotPoint(2);
    const engine::Ray ray = engine::Camera::main()->ScreenPointToRay(engine::Vec3(point, 0));
    const engine::Vec3 home = Slot(2).transform().position();
    // The slots the ray meets, in the order the engine lists them.
    const auto inLine = [&] {
        std::vector<CellToolMineController*> slots;
        for (const engine::RaycastHit& hit :
             engine::Physics::RaycastAll(ray, 100, engine::Physics::GetMask({"CellTool"}))) {
            slots.push_back(hit.collider->gameObject().GetComponent<CellToolMineController>());
        }
        return slots;
    };
    // The finger lands on slot 1 and lifts over slot 2 without a move between, so the dragged
    // slot stays out of the line.
    const auto dropFromSlot1 = [&] {
        Give(1, "pick_1");
        Finger(engine::InputEventType::FingerDown, SlotPoint(1));
        Frames(1);
        Finger(engine::InputEventType::FingerUp, point);
        Frames(1);
    };
    for (float along : {2.0f, -2.0f}) {
        SCOPED_TRACE(along);
        Slot(3).transform().SetPosition(home + glm::normalize(ray.direction) * along);
        const std::vector<CellToolMineController*> slots = inLine();
        ASSERT_EQ(slots.size(), 2u);
        dropFromSlot1();
        EXPECT_EQ(inLine(), slots) << "the engine's order held through the drop";
        EXPECT_EQ(LevelIn(1), 0);
        EXPECT_TRUE(slots[0]->GetCurrentToolMine());
        EXPECT_FALSE(slots[1]->GetCurrentToolMine());
        slots[0]->DestroyTool();
        Frames(1);
    }
    // A first hit that cannot take the drop passes it on to the next.
    const std::vector<CellToolMineController*> slots = inLine();
    slots[0]->isMergeActive = true;
    dropFromSlot1();
    EXPECT_FALSE(slots[0]->GetCurrentToolMine());
    EXPECT_TRUE(slots[1]->GetCurrentToolMine());
}

TEST_F(ToolDragTest, TheMergeSpringsTheToolsApartAndReplacesThemAfterHalfASecond) {
    const engine::Ref<ToolMineController> dragged = &Give(1, "pick_1");
    const engine::Ref<ToolMineController> target = &Give(2, "pick_1");
    const engine::Vec3 place = Slot(2).transform().position();
    DragSlot(1, 2);
    const double dropped = engine.time().time;

    ASSERT_TRUE(dragged && target);
    EXPECT_TRUE(Slot(2).isMergeActive);
    EXPECT_EQ(dragged->transform().parent(), &Level().transform());
    const engine::GameObject* effect = engine.Find("Level/LevelUp");
    ASSERT_TRUE(effect) << "the level-up effect under the level";
    EXPECT_LT(glm::distance(effect->transform().position(), place), 1e-4f);
    // At an even pace, 0.7 each way by 0.3 s, then together again by 0.4 s.
    for (double elapsed = 0; elapsed < 0.4 + 1e-6; elapsed = engine.time().time - dropped) {
        const double spread = elapsed <= 0.3 ? 1.4 * elapsed / 0.3 : 1.4 * (0.4 - elapsed) / 0.1;
        EXPECT_NEAR(dragged->transform().position().x, place.x - spread / 2, 0.01) << elapsed;
        EXPECT_NEAR(target->transform().position().x, place.x + spread / 2, 0.01) << elapsed;
        Frames(1);
    }
    EXPECT_EQ(Slot(2).GetCurrentToolMine(), target.Get()) << "the old tools stay until 0.5 s";

    RunFor(0.5 - (engine.time().time - dropped) + 0.01);
    EXPECT_FALSE(dragged);
    EXPECT_FALSE(target);
    EXPECT_EQ(LevelIn(2), 2);
    EXPECT_EQ(LevelIn(1), 0);
    EXPECT_FALSE(Slot(2).isMergeActive);
    EXPECT_FALSE(Slot(1).isMergeActive);
}

TEST_F(ToolDragTest, DropsOnOrFromEitherSlotOfARunningMergeSnapBack) {
    Give(1, "pick_1");
    Give(2, "pick_1");
    Give(3, "pick_1");
    Give(4, "pick_2");
    const std::vector<engine::Vec3> places = SlotPlaces();
    Drag(SlotPoint(1), SlotPoint(2), 2);
    // Onto the merge slot, onto the slot the merge came from (its tool would be destroyed with
    // the old one), and from the merge slot.
    Drag(SlotPoint(3), SlotPoint(2), 2);
    Drag(SlotPoint(4), SlotPoint(1), 2);
    Drag(SlotPoint(2), SlotPoint(5), 2);
    EXPECT_EQ(LevelIn(3), 1);
    EXPECT_EQ(LevelIn(4), 2);
    EXPECT_EQ(LevelIn(5), 0);
    EXPECT_EQ(SlotPlaces(), places);

    RunFor(0.5);
    EXPECT_EQ(LevelIn(1), 0);
    EXPECT_EQ(LevelIn(2), 2);
    EXPECT_EQ(LevelIn(3), 1);
    EXPECT_EQ(LevelIn(4), 2);
}

TEST_F(ToolDragTest, TheFirstMergeIntoAKindOpensTheUnlockWindowAndALaterOneDoesNot) {
    for (int i = 1; i <= 4; ++i) Give(i, "pick_1");
    DragSlot(1, 2);
    RunFor(0.6);
    EXPECT_TRUE(IsUnlockShown());
    EXPECT_FALSE(IsShown("WindowStart"));
    EXPECT_EQ(Session().PlayerData.GetShowTools(), std::vector<int>{1});
    const auto* tier =
        engine.Find("-----UI-----/WindowToolUnlock/Panel/TierText")->GetComponent<engine::Text>();
    EXPECT_EQ(tier->text, "TIER 2 \nTOOL UNLOCKED");
    // The window covers the field: no slot can be dragged until it is closed.
    DragSlot(3, 4);
    EXPECT_EQ(LevelIn(3), 1);
    EXPECT_EQ(LevelIn(4), 1);

    Tap(UiPoint("WindowToolUnlock/Panel/ButtonCloseToolUnlock"));
    EXPECT_FALSE(IsUnlockShown());
    EXPECT_TRUE(IsShown("WindowStart"));
    DragSlot(3, 4);
    RunFor(0.6);
    EXPECT_EQ(LevelIn(4), 2);
    EXPECT_FALSE(IsUnlockShown());
    EXPECT_EQ(Session().PlayerData.GetShowTools(), std::vector<int>{1});
}

TEST_F(ToolDragTest, PlayPressedDuringAMergeSendsTheNewToolIntoPlayWithoutTheUnlockWindow) {
    Give(1, "pick_1");
    Give(2, "pick_1");
    DragSlot(1, 2);
    Level().OnLevelStart();
    RunFor(0.6);
    const ToolMineController* made = Slot(2).GetCurrentToolMine();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->toolMine->Level, 2);
    // It took its durability as every tool does when play starts, so it can break and end.
    EXPECT_EQ(made->health, made->toolMine->Health);
    EXPECT_FALSE(IsUnlockShown());
    EXPECT_TRUE(Session().PlayerData.GetShowTools().empty()) << "announced at a later merge";
}

// ----- once play has started the tools are the field's, not the player's -----

TEST_F(ToolDragTest, NoSlotIsPickedUpOncePlayHasStarted) {
    Give(1, "pick_1");
    const std::vector<engine::Vec3> places = SlotPlaces();
    Level().OnLevelStart();
    // One long move toward the bottom of the screen, as a finger sweeping down the field.
    Finger(engine::InputEventType::FingerDown, SlotPoint(1));
    Frames(1);
    EXPECT_FALSE(Player().dragCell);
    Finger(engine::InputEventType::FingerMove, SlotPoint(1) - engine::Vec2(0, 900));
    Frames(1);
    EXPECT_EQ(SlotPlaces(), places);
    Finger(engine::InputEventType::FingerUp, SlotPoint(2));
    Frames(1);
    EXPECT_EQ(LevelIn(1), 1);
    EXPECT_EQ(LevelIn(2), 0);
}

TEST_F(ToolDragTest, TwoBrokenTwinsDuringPlayMergeIntoNothing) {
    const engine::Ref<ToolMineController> first = &Give(1, "pick_1");
    const engine::Ref<ToolMineController> second = &Give(2, "pick_1");
    Give(3, "pick_1");  // keeps the level in play
    Level().OnLevelStart();
    first->OnDead();
    second->OnDead();
    DragSlot(1, 2);
    RunFor(0.6);
    ASSERT_TRUE(first && second) << "merged away";
    EXPECT_EQ(Slot(1).GetCurrentToolMine(), first.Get());
    EXPECT_EQ(Slot(2).GetCurrentToolMine(), second.Get());
    for (int i = 1; i <= 2; ++i) {
        EXPECT_FALSE(Slot(i).GetCurrentToolMine()->gameObject().activeSelf()) << "Slot" << i;
    }
    EXPECT_FALSE(IsUnlockShown());
}

TEST_F(ToolDragTest, ADragOpenWhenPlayStartsGoesBackAndDropsNothing) {
    Give(1, "pick_1");
    const std::vector<engine::Vec3> places = SlotPlaces();
    Finger(engine::InputEventType::FingerDown, SlotPoint(1));
    Frames(1);
    Finger(engine::InputEventType::FingerMove, SlotPoint(3));
    Frames(1);
    ASSERT_NE(SlotPlaces(), places);
    Level().OnLevelStart();
    EXPECT_FALSE(Player().dragCell);
    EXPECT_EQ(SlotPlaces(), places);
    Finger(engine::InputEventType::FingerUp, SlotPoint(3));
    Frames(1);
    EXPECT_EQ(LevelIn(1), 1);
    EXPECT_EQ(LevelIn(3), 0);
    EXPECT_EQ(SlotPlaces(), places);
}

TEST_F(ToolDragTest, APickUpThatReplacesAnOpenDragPutsTheEarlierSlotBack) {
    Give(1, "pick_1");
    Give(2, "pick_2");
    const std::vector<engine::Vec3> places = SlotPlaces();
    const auto at = [](engine::Vec2 point) { return engine::Vec3(point, 0); };
    const engine::Vec2 up(0, 300);  // above the row, clear of every other slot
    Player().HandleTouchDown(at(SlotPoint(1)));
    Player().HandleTouch(at(SlotPoint(1) + up));
    ASSERT_NE(Slot(1).transform().position(), places[0]);
    Player().HandleTouchDown(at(SlotPoint(2)));
    EXPECT_EQ(Player().dragCell.Get(), &Slot(2));
    EXPECT_EQ(Slot(1).transform().position(), places[0]);
    EXPECT_EQ(Player().saveCellPos, places[1]);
    Player().HandleTouchUp(at(SlotPoint(2)));

    // Picked up again where a finger carried it, a slot still remembers its own place.
    Player().HandleTouchDown(at(SlotPoint(1)));
    Player().HandleTouch(at(SlotPoint(1) + up));
    Player().HandleTouchDown(at(SlotPoint(1)));  // the slot's point as it stands now
    EXPECT_EQ(Player().saveCellPos, places[0]);
    Player().HandleTouchUp(at(SlotPoint(5) + engine::Vec2(0, 600)));
    EXPECT_EQ(SlotPlaces(), places);
}

}  // namespace
}  // namespace game
