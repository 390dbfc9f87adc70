// The mining field: blocks that crack and break, reward texts and their pool, items that open,
// take hits and explode, and the tools' contact rules, on a small scene with physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextLabel.h"
#include "engine/standins/Animator.h"
#include "engine/ui/Text.h"
#include "fixtures/FieldScene.h"
#include "game/core/EventManager.h"
#include "game/field/CellController.h"
#include "game/field/ItemController.h"
#include "game/field/ToolMineController.h"
#include "game/ui/UILevelPurse.h"

namespace game {
namespace {

// ----- blocks -----

TEST(CrashStageTest, EachStageCoversSixteenPointsAndNoneFromNinetySix) {
    const struct {
        float percent;
        int stage;
    } cases[] = {{0, 5},  {15.9f, 5}, {16, 4}, {31.99f, 4}, {32, 3},  {47.9f, 3}, {48, 2},
                 {64, 1}, {79.9f, 1}, {80, 0}, {95.99f, 0}, {96, -1}, {100, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CellController::CrashStageFor(c.percent), c.stage) << c.percent;
}

class FieldTest : public fixtures::FieldScene {
  protected:
    CellController& Block(const std::string& name) {
        return Get<CellController>("Level/Grid/" + name);
    }
    // The indexes of the active crack stages of one list.
    static std::vector<int> Shown(const std::vector<engine::Ref<engine::GameObject>>& stages) {
        std::vector<int> shown;
        for (int i = 0; i < static_cast<int>(stages.size()); ++i) {
            if (stages[i]->activeSelf()) shown.push_back(i);
        }
        return shown;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& label : Level().PoolText()) texts.push_back(label->text);
        return texts;
    }
};

TEST_F(FieldTest, ABlockOfTenHitThreeTimesForFourCracksThenBreaksAndPays) {
    Load(R"({"name": "B", "template": "soft", "position": [1, 2, 0]})");
    CellController& block = Block("B");
    ASSERT_EQ(block.health, 10);

    EXPECT_EQ(block.Damage(-4, false), 6);
    EXPECT_EQ(Shown(block.crash), std::vector<int>{2});
    EXPECT_EQ(Shown(block.crashUp), std::vector<int>{2});
    EXPECT_EQ(block.Damage(-4, false), 2);
    // The deeper stage replaces the first in both lists.
    EXPECT_EQ(Shown(block.crash), std::vector<int>{4});
    EXPECT_EQ(Shown(block.crashUp), std::vector<int>{4});
    EXPECT_EQ(CountUnderLevel("damage_fx"), 2);
    EXPECT_EQ(Purse(), 0);

    EXPECT_EQ(block.Damage(-4, false), 0);
    EXPECT_FALSE(block.gameObject().activeSelf());
    EXPECT_EQ(Purse(), 3);
    EXPECT_EQ(CountUnderLevel("crush_fx"), 1);
    ASSERT_EQ(Texts(), std::vector<std::string>{"+3"});
    const engine::Vec3 text = Level().PoolText()[0]->transform().position();
    EXPECT_FLOAT_EQ(text.x, 1);
    EXPECT_FLOAT_EQ(text.z, -0.6f);
}

TEST_F(FieldTest, HealthStaysWithinZeroAndFullAndExactStagesHold) {
    Load(R"({"name": "B", "template": "hard"})");
    CellController& block = Block("B");
    block.Damage(-40, false);  // exactly 96 %
    EXPECT_TRUE(Shown(block.crash).empty());
    block.Damage(-800, false);  // exactly 16 %
    EXPECT_EQ(Shown(block.crash), std::vector<int>{4});
    block.ModifyHealth(5000);
    EXPECT_EQ(block.health, 1000);
    EXPECT_EQ(block.Damage(-5000, false), 0);
    EXPECT_EQ(block.health, 0);
}

TEST_F(FieldTest, ABlockOnceToldNotToPayNeverPaysAndAFreeBlockShowsPlusZero) {
    Load(R"({"name": "Sticky", "template": "soft"},
            {"name": "Free", "template": "soft", "components": [{"type": "CellController", "cell": "free"}]})");
    CellController& sticky = Block("Sticky");
    sticky.Damage(-1, true);
    sticky.Damage(-100, false);
    EXPECT_FALSE(sticky.gameObject().activeSelf());
    EXPECT_FALSE(sticky.isTakeMoney);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Purse(), 0);

    Block("Free").Damage(-100, false);
    EXPECT_EQ(Texts(), std::vector<std::string>{"+0"});
}

// ----- reward texts -----

TEST_F(FieldTest, TheTextPoolMakesALabelOnlyWhenAllAreBusyAndReusesTheFirst) {
    Load("");
    Level().SpawnText(engine::Vec3(0, 1, 0), 5);
    RunFor(0.5);
    Level().SpawnText(engine::Vec3(1, 2, 0), 7);  // the first still rises
    ASSERT_EQ(Level().PoolText().size(), 2u);
    engine::TextLabel* first = Level().PoolText()[0].Get();
    RunFor(0.55);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_NEAR(first->transform().position().y, 4, 1e-4);  // rose 3 units in a second
    first->transform().SetLocalScale(engine::Vec3(2, 2, 2));
    RunFor(0.5);

    Level().SpawnText(engine::Vec3(-2, 10, 0), 12);
    EXPECT_EQ(Level().PoolText().size(), 2u);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->text, "+12");
    EXPECT_EQ(first->transform().position(), engine::Vec3(-2, 10, 0));
    RunFor(0.5);
    EXPECT_GT(first->transform().position().y, 10.5f);  // rises from the new place
    RunFor(0.55);
    EXPECT_NEAR(first->transform().position().y, 13, 1e-4);
    EXPECT_EQ(first->transform().localScale(), engine::Vec3(2, 2, 2));  // not reset
}

TEST_F(FieldTest, ThePurseShowsBesideTheCoinsAsItGrows) {
    EXPECT_EQ(UILevelPurse::PurseText(0), "");
    EXPECT_EQ(UILevelPurse::PurseText(12.5f), "+12.5");
    Load(R"({"name": "B", "template": "soft"},
            {"name": "Purse", "components": [{"type": "RectTransform"}, {"type": "Text"},
                {"type": "UILevelPurse", "TextPurse": "."}]})");
    engine::Text& text = *Object("Level/Grid/Purse")->GetComponent<engine::Text>();
    engine.Frame(Dt);
    EXPECT_EQ(text.text, "");
    Block("B").Damage(-100, false);
    engine.Frame(Dt);
    EXPECT_EQ(text.text, "+3");
}

// ----- items -----

constexpr const char* Chest = R"({"name": "Chest", "position": [0, 3, 0],
    "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Animator"},
        {"type": "ItemController", "animator": ".", "money": 15, "timerWaitComplete": 0.5,
         "open_vfx": "./Open", "offObjects": ["./Lid"]}],
    "children": [{"name": "Open", "active": false}, {"name": "Lid"}]})";

TEST_F(FieldTest, AChestOpensOnTheFirstTouchPaysAndCompletesAfterItsDelay) {
    Load(Chest);
    ItemController& chest = Get<ItemController>("Level/Grid/Chest");
    chest.OnGiveItem();
    EXPECT_FALSE(chest.isActive);
    EXPECT_EQ(Purse(), 15);
    EXPECT_EQ(Texts(), std::vector<std::string>{"+15"});
    EXPECT_TRUE(chest.animator->GetBool("isOpen"));
    EXPECT_TRUE(Object("Level/Grid/Chest/Open")->activeSelf());
    EXPECT_FALSE(chest.gameObject().transform().Find("Lid")->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Player()._lastPosY, 5.5f);  // the view target moved to it (at the floor)
    chest.OnGiveItem();                         // opens once
    EXPECT_EQ(Purse(), 15);
    RunFor(0.45);
    EXPECT_TRUE(chest.gameObject().activeSelf());
    RunFor(0.1);
    EXPECT_FALSE(chest.gameObject().activeSelf());
}

TEST_F(FieldTest, TheFinishChestPaysTheLevelsChestCoinsAndAnItemWithoutMoneyPaysNothing) {
    Load(R"({"name": "Finish", "tag": "FinishChest", "components": [{"type": "ItemController"}]},
            {"name": "Empty", "components": [{"type": "ItemController", "money": 4,
                "isTakeMoney": false, "timerWaitComplete": 0.1}]})");
    ItemController& finish = Get<ItemController>("Level/Grid/Finish");
    finish.OnGiveItem();
    EXPECT_EQ(finish.money, 10);
    EXPECT_EQ(Purse(), 10);
    ItemController& empty = Get<ItemController>("Level/Grid/Empty");
    empty.OnGiveItem();
    EXPECT_EQ(Purse(), 10);
    EXPECT_EQ(Texts(), std::vector<std::string>{"+10"});
    RunFor(0.2);
    EXPECT_FALSE(empty.gameObject().activeSelf());
}

TEST_F(FieldTest, ItemsWithHealthOpenAfterTheirHitsOrTheirDamage) {
    const struct {
        float maxHealth;
        int cntHealth;
        std::vector<float> hits;
        int hitsToOpen;
    } cases[] = {
        {9, 3, {-100, -1, -1}, 3},     // a share a hit, whatever the damage
        {9, 0, {-4, -4, -1}, 3},       // the damage adds up to the health
        {9, 0, {-20}, 1},              // more than the health opens at once
        {10, 3, {-1, -1, -1, -1}, 4},  // three thirds of ten leave a sliver
    };
    Load("");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxHealth << "/" << c.cntHealth);
        engine::GameObject* object = engine.CreateObject("Item");
        auto* live = object->AddComponent<ItemController>();
        live->maxHealth = c.maxHealth;
        live->cntHealth = c.cntHealth;
        live->health = c.maxHealth;
        int opened = 0;
        for (size_t i = 0; i < c.hits.size(); ++i) {
            live->Damage(c.hits[i]);
            if (!live->isActive && opened == 0) opened = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(opened, c.hitsToOpen);
        engine.Destroy(object);
    }
}

TEST_F(FieldTest, HitsPulseTheDamageAnimationAndOpenedItemsIgnoreHits) {
    Load(R"({"name": "Crate", "components": [{"type": "Animator"},
        {"type": "ItemController", "animatorDamage": ".", "maxHealth": 9, "money": 2}]},
        {"name": "Sealed", "components": [{"type": "Animator"},
        {"type": "ItemController", "animatorDamage": ".", "maxHealth": 9}]},
        {"name": "Plain", "components": [{"type": "ItemController"}]})");
    ItemController& crate = Get<ItemController>("Level/Grid/Crate");
    crate.Damage(-2);
    EXPECT_TRUE(crate.animatorDamage->GetBool("isDamage"));
    RunFor(0.35);
    EXPECT_FALSE(crate.animatorDamage->GetBool("isDamage"));
    crate.Kill();
    EXPECT_FALSE(crate.isActive);
    EXPECT_EQ(crate.health, 0);
    EXPECT_EQ(Purse(), 0);  // killed, not paid
    crate.Damage(-2);
    EXPECT_EQ(crate.health, 0);
    // An item opened with health still in it takes no more hits either.
    ItemController& sealed = Get<ItemController>("Level/Grid/Sealed");
    sealed.OnGiveItem();
    sealed.Damage(-4);
    EXPECT_EQ(sealed.health, 9);
    EXPECT_FALSE(sealed.animatorDamage->GetBool("isDamage"));

    ItemController& plain = Get<ItemController>("Level/Grid/Plain");
    plain.Damage(-5);
    plain.Kill();
    EXPECT_TRUE(plain.isActive);
}

TEST_F(FieldTest, AVillagerStepsOutOfItsItemBeforeItsAnimation) {
    Load(R"({"name": "Cage", "components": [{"type": "ItemController", "animator": "./Villager",
        "isVilager": true}], "children": [{"name": "Villager", "position": [0, 1, 0],
        "components": [{"type": "Animator"}]}]})");
    ItemController& cage = Get<ItemController>("Level/Grid/Cage");
    engine::Transform& villager = cage.animator->transform();
    cage.OnGiveItem();
    EXPECT_EQ(villager.parent(), &Object("Level/Grid")->transform());
    EXPECT_TRUE(cage.animator->GetBool("isOpen"));
    RunFor(0.1);
    EXPECT_FALSE(cage.gameObject().activeSelf());
    EXPECT_TRUE(villager.gameObject().activeInHierarchy());
}

TEST_F(FieldTest, ACreeperBlastBreaksAndPaysTheBlocksAroundItAndKillsItemsWithHealth) {
    Load(R"({"name": "Creeper", "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "ItemController", "isCreeper": true, "timerWaitComplete": 0.5,
             "complete_vfx": "./Blast"}],
         "children": [{"name": "Blast", "active": false}]},
        {"name": "Left", "template": "hard", "position": [-1, 0, 0]},
        {"name": "Corner", "template": "soft", "position": [1, 1, 0]},
        {"name": "Far", "template": "soft", "position": [2.2, 0, 0]},
        {"name": "Crate", "position": [0, -1, 0], "components": [
            {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "ItemController", "maxHealth": 5, "money": 9, "timerWaitComplete": 0.1}]},
        {"name": "Chest", "position": [0, 1, 0], "components": [
            {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "ItemController", "money": 4}]})");
    ItemController& creeper = Get<ItemController>("Level/Grid/Creeper");
    ItemController& crate = Get<ItemController>("Level/Grid/Crate");
    ItemController& chest = Get<ItemController>("Level/Grid/Chest");
    CellController& left = Block("Left");
    CellController& corner = Block("Corner");
    CellController& far = Block("Far");
    engine::GameObject& blast = creeper.transform().Find("Blast")->gameObject();
    creeper.OnGiveItem();
    RunFor(0.45);
    EXPECT_TRUE(left.gameObject().activeSelf());
    RunFor(0.1);
    EXPECT_FALSE(left.gameObject().activeSelf());
    EXPECT_FALSE(corner.gameObject().activeSelf());
    EXPECT_TRUE(far.gameObject().activeSelf());
    EXPECT_EQ(Purse(), 7 + 3);  // both blocks paid, the killed crate did not
    EXPECT_FALSE(crate.isActive);
    EXPECT_TRUE(chest.isActive);  // opens on a touch only
    EXPECT_FALSE(creeper.gameObject().activeSelf());
    // The blast moved out from under the creeper, so it shows after the creeper is gone.
    EXPECT_EQ(blast.transform().parent(), &Level().transform());
    EXPECT_TRUE(blast.activeSelf());
}

// ----- tools -----

class ToolContactTest : public FieldTest {
  protected:
    void LoadWithTool(const std::string& more) {
        Load(R"({"name": "Tool", "template": "tool", "position": [0, 5, 0]},
                {"name": "B1", "template": "hard", "position": [0, 0, 0]},
                {"name": "B2", "template": "hard", "position": [1, 0, 0]},
                {"name": "B3", "template": "hard", "position": [2, 0, 0]},
                {"name": "Soft", "template": "soft", "position": [3, 0, 0]},
                {"name": "Finish", "position": [0, -5, 0], "components": [
                    {"type": "BoxCollider", "size": [5, 1, 1]}, {"type": "FinishController"}]})" +
             more);
        tool = &Get<ToolMineController>("Level/Grid/Tool");
    }
    void Touch(const std::string& name) {
        tool->onCollisionEnter(*Object("Level/Grid/" + name)->GetComponent<engine::Collider>());
    }
    engine::Rigidbody& Body() { return *tool->_rb; }
    // The height the view glides to.
    float Target() { return Player().myToolMoved->_targetPos.y; }

    ToolMineController* tool = nullptr;
};

TEST_F(ToolContactTest, ContactsBeforePlayChangeNothing) {
    LoadWithTool("");
    Touch("B1");
    EXPECT_EQ(Block("B1").health, 1000);
    EXPECT_EQ(tool->health, 99999);
}

TEST_F(ToolContactTest, AToolOfDurabilityTwoBreaksOnTheThirdBlockWhichStillTakesTheBlow) {
    // The third block stands above the view's floor, where the first two have taken the view.
    LoadWithTool(R"(, {"name": "High", "template": "hard", "position": [2, 9, 0]})");
    Level().OnLevelStart();
    EXPECT_EQ(tool->health, 2);
    EXPECT_FALSE(Body().isKinematic());
    Touch("B1");
    Touch("B2");
    EXPECT_TRUE(tool->gameObject().activeSelf());
    EXPECT_EQ(Target(), 5.5f);
    Touch("High");
    EXPECT_FALSE(tool->gameObject().activeSelf());
    EXPECT_EQ(tool->health, -1);
    EXPECT_EQ(Block("High").health, 996);
    EXPECT_EQ(CountUnderLevel("tool_fx"), 1);
    // Its death freed the view, which goes back up to the block it broke on.
    EXPECT_EQ(Target(), 9);
}

TEST_F(ToolContactTest, ABrokenBlockLetsTheToolFallAndASurvivingOneThrowsItBackUpWithASpin) {
    // Above the view's floor, so the view's target shows where the report put it.
    LoadWithTool(R"(, {"name": "Ledge", "template": "soft", "position": [3, 10, 0]})");
    Level().OnLevelStart();
    engine.random().Seed(3);
    Body().SetVelocity(engine::Vec3(0, -3, 0));
    const engine::Vec3 before = tool->transform().position();
    tool->toolMine = engine.content().FindRecord<ToolMineConfig>("pick_2");  // damage 100
    CellController& ledge = Block("Ledge");
    Touch("Ledge");
    EXPECT_FALSE(ledge.gameObject().activeSelf());
    EXPECT_EQ(tool->transform().position(), before);
    EXPECT_EQ(Body().velocity(), engine::Vec3(0, -3, 0));
    EXPECT_EQ(Target(), 9);  // one below the block

    Body().SetVelocity(engine::Vec3(0, -3, 0));
    Touch("B2");
    EXPECT_EQ(tool->transform().position(), engine::Vec3(1, 0.5f, 0));
    const engine::Vec3 velocity = Body().velocity();
    EXPECT_EQ(velocity.x, 0);
    EXPECT_GE(velocity.y, 5.0f);
    EXPECT_LE(velocity.y, 5.5f);
    // Spun about its forward axis, as fast as the body may turn.
    EXPECT_GT(Body().angularVelocity().z, 0);
    EXPECT_NEAR(glm::length(Body().angularVelocity()), Body().maxAngularVelocity(), 1e-3f);

    // The upward speed is drawn afresh for each throw, over the whole range.
    float slowest = 6, fastest = 0;
    for (int i = 0; i < 40; ++i) {
        tool->Rikoshet(engine::Vec3(1, 0.5f, 0));
        const float up = Body().velocity().y;
        EXPECT_GE(up, 5.0f);
        EXPECT_LE(up, 5.5f);
        slowest = std::min(slowest, up);
        fastest = std::max(fastest, up);
    }
    EXPECT_LT(slowest, 5.1f);
    EXPECT_GT(fastest, 5.4f);
}

TEST_F(ToolContactTest, ItemRulesRestrictionsToolBreakersOpenItemsAndTheFinish) {
    // Above the view's floor, so the view's target shows each report.
    LoadWithTool(R"(,
        {"name": "Lock", "position": [0, 12, 0], "components": [{"type": "BoxCollider"},
            {"type": "ItemController", "maxHealth": 50, "CorrectTools": ["pick_2"]}]},
        {"name": "Lava", "position": [1, 12, 0], "components": [{"type": "BoxCollider"},
            {"type": "ItemController", "maxHealth": 50, "isDestroyTool": true}]},
        {"name": "Box", "position": [2, 12, 0], "components": [{"type": "BoxCollider"},
            {"type": "ItemController", "money": 3, "CorrectTools": ["pick_2"]}]},
        {"name": "Goal", "position": [0, 8, 0], "components": [{"type": "BoxCollider"},
            {"type": "FinishController"}]})");
    Level().OnLevelStart();
    ItemController& lock = Get<ItemController>("Level/Grid/Lock");
    Touch("Lock");
    EXPECT_FALSE(tool->gameObject().activeSelf());  // the wrong tool breaks
    EXPECT_EQ(lock.health, 50);
    EXPECT_TRUE(lock.isActive);

    tool->gameObject().SetActive(true);
    ItemController& lava = Get<ItemController>("Level/Grid/Lava");
    Touch("Lava");
    EXPECT_EQ(lava.health, 46);  // damaged, then the tool broke
    EXPECT_FALSE(tool->gameObject().activeSelf());
    EXPECT_EQ(tool->transform().position(), engine::Vec3(1, 12.5f, 0));  // still thrown back
    EXPECT_EQ(Target(), 12);  // and the view still goes to it

    tool->gameObject().SetActive(true);
    tool->toolMine = engine.content().FindRecord<ToolMineConfig>("pick_2");
    const float durability = tool->health;
    ItemController& box = Get<ItemController>("Level/Grid/Box");
    Touch("Box");
    EXPECT_FALSE(box.isActive);
    EXPECT_EQ(tool->health, durability);                                 // items cost no durability
    EXPECT_EQ(tool->transform().position(), engine::Vec3(1, 12.5f, 0));  // no bounce off an open
    tool->toolMine = engine.content().FindRecord<ToolMineConfig>("pick_1");
    Touch("Box");  // an opened item is ignored, even by a tool it would not accept
    EXPECT_TRUE(tool->gameObject().activeSelf());

    Touch("Goal");
    EXPECT_FALSE(tool->gameObject().activeSelf());
    EXPECT_EQ(Target(), 8);  // the view follows the tool to the finish
    RunFor(2.1);
    EXPECT_TRUE(Object("UI/Win"));
}

// The tools really fall, hit and break in the physics world, and one that comes to rest on
// something no rule handles breaks instead of holding the level open.
TEST_F(ToolContactTest, FallingToolsMineThroughPhysicsAndAWedgedToolBreaks) {
    LoadWithTool(R"(,
        {"name": "Shelf", "position": [-4, 1, 0], "components": [
            {"type": "BoxCollider", "size": [2, 0.5, 1]}]},
        {"name": "Rester", "template": "tool", "position": [-4, 2, 0]})");
    Level().OnLevelStart();
    RunFor(1.0);
    EXPECT_LT(Block("B1").health, 1000);              // the tool fell on it and hit it
    EXPECT_GT(tool->transform().position().y, 0.2f);  // and bounced, never through
    engine::GameObject* rester = Object("Level/Grid/Rester");
    ASSERT_NE(rester, nullptr);
    RunFor(0.9);
    EXPECT_TRUE(rester->activeSelf());  // resting, but not for long enough yet
    RunFor(1.0);
    EXPECT_FALSE(rester->activeSelf());
}

// A tool that hits something from the side is thrown back to just above it, into the block on
// top; breaking that block stops the throw, so the tool lies on what it hit in the contact that
// already began, and no new contact begins while it lies there.
class RestingToolTest : public ToolContactTest {
  protected:
    // Throws a tool of damage 100 against the side of `support`, which stands at (-4, 1).
    void ThrowAgainstTheSideOf(const std::string& support) {
        LoadWithTool(",\n" + support + R"(,
            {"name": "Lid", "template": "soft", "position": [-4, 2, 0]},
            {"name": "Shelf", "position": [-4, -0.5, 0], "components": [
                {"type": "BoxCollider", "size": [1, 1, 1]}]})");
        tool->toolMine = engine.content().FindRecord<ToolMineConfig>("pick_2");  // durability 5
        Level().OnLevelStart();
        tool->transform().SetPosition(engine::Vec3(-3.1f, 1, 0));
        Body().SetVelocity(engine::Vec3(-4, 0, 0));
        CellController& lid = Block("Lid");
        RunFor(0.3);
        EXPECT_FALSE(lid.gameObject().activeSelf());
        EXPECT_NEAR(tool->transform().position().y, 1.8f, 0.05f);  // lying on top of it
    }
};

TEST_F(RestingToolTest, AToolLyingOnAnItemWithHealthKeepsHittingItInsteadOfBreaking) {
    ThrowAgainstTheSideOf(R"({"name": "Crate", "position": [-4, 1, 0], "components": [
        {"type": "BoxCollider"}, {"type": "ItemController", "maxHealth": 9, "cntHealth": 3}]})");
    ItemController& crate = Get<ItemController>("Level/Grid/Crate");
    ASSERT_EQ(crate.health, 6);  // the side hit
    RunFor(tool->restSecondsToBreak + 0.5);
    EXPECT_TRUE(tool->gameObject().activeSelf());
    EXPECT_LT(crate.health, 6);
    RunFor(2.0);
    EXPECT_FALSE(crate.isActive);  // opened by its third hit
    EXPECT_EQ(CountUnderLevel("tool_fx"), 0);
}

TEST_F(RestingToolTest, AToolLyingOnABlockHitsItAgainAndPaysDurabilityForIt) {
    ThrowAgainstTheSideOf(R"({"name": "Base", "template": "hard", "position": [-4, 1, 0]})");
    CellController& base = Block("Base");
    ASSERT_EQ(base.health, 900);  // the side hit
    ASSERT_EQ(tool->health, 3);   // that hit and the lid's
    RunFor(tool->restSecondsToBreak + 0.2);
    EXPECT_LE(base.health, 800);
    EXPECT_LT(tool->health, 3);
}

// A tool that somehow got below the finish went through the whole field: it wins, never vanishes.
TEST_F(ToolContactTest, AToolThatSlipsPastTheFinishCountsAsReachingIt) {
    LoadWithTool("");
    Level().OnLevelStart();
    tool->transform().SetPosition(engine::Vec3(0, -7.5f, 0));
    engine.Frame(Dt);
    EXPECT_FALSE(tool->gameObject().activeSelf());
    EXPECT_GE(tool->health, 0);  // not broken
    RunFor(2.1);
    EXPECT_TRUE(Object("UI/Win"));
}

}  // namespace
}  // namespace game
