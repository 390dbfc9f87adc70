// The shipped tool families and block kinds as a level relies on them: every family buys and
// merges through levels 1 to 5, every block template and tool template carries its own record,
// every kind is broken by some level of every family, and the hammer trades durability for damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "fixtures/GameTest.h"
#include "game/data/CellConfig.h"
#include "game/data/TemplatesConfig.h"
#include "game/data/ToolMineConfig.h"
#include "game/field/CellController.h"
#include "game/field/ToolMineController.h"
#include "game/player/MergeRule.h"

namespace game {
namespace {

// These are the values of TypeIndex in the tool records, by which Family picks out its tools.
constexpr int PickaxeFamily = 0;
constexpr int HammerFamily = 1;

class ShippedToolFamiliesTest : public fixtures::GameTest {
  protected:
    // The shipped content is copied into the fixture's own content folder, replacing files of the
    // same name, so the tests read the real records without touching the source tree. The copy
    // must come before LoadContent, and the lookup after it. If no record has the id "templates",
    // `lists` stays null, which is why each test asserts it first.
    ShippedToolFamiliesTest() {
        std::filesystem::copy(std::filesystem::path(PICKFALL_SOURCE_DIR) / "content",
                              content.root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        LoadContent();
        lists = engine.content().FindRecord<TemplatesConfig>("templates");
    }
    // Turns a record's address into its content id for messages and comparisons; a record the
    // content does not know reads as "?".
    std::string Id(const void* record) {
        const std::string* id = engine.content().RecordId(record);
        return id ? *id : "?";
    }
    // The tools of one family by merge level, as the level's purchase and merges look them up.
    std::map<int, std::vector<const ToolMineConfig*>> Family(int family) const {
        // A level appears as a key only if some tool has it, so the map's size is the number of
        // distinct levels and no list in it is empty. The map is ordered, so walking it goes from
        // the lowest level up, as a player merges.
        std::map<int, std::vector<const ToolMineConfig*>> byLevel;
        for (const ToolMineConfig* tool : lists->toolsMine) {
            if (tool && tool->TypeIndex == family) byLevel[tool->Level].push_back(tool);
        }
        return byLevel;
    }
    const TemplatesConfig* lists = nullptr;
};

TEST_F(ShippedToolFamiliesTest, EachFamilyHasOneToolAtEveryMergeLevelWithItsOwnIdentity) {
    ASSERT_NE(lists, nullptr);
    for (int family : {PickaxeFamily, HammerFamily}) {
        SCOPED_TRACE("family " + std::to_string(family));
        const auto byLevel = Family(family);
        for (int level = 1; level <= MergeRule::MaxToolLevel; ++level) {
            // Asserted rather than expected, because `at` on the next line throws for a missing
            // level.
            ASSERT_EQ(byLevel.count(level), 1u) << "no tool at level " << level;
            EXPECT_EQ(byLevel.at(level).size(), 1u) << "level " << level;
        }
        // With every level from 1 to MaxToolLevel already found, an equal size means that no tool
        // lies outside that range.
        EXPECT_EQ(byLevel.size(), static_cast<size_t>(MergeRule::MaxToolLevel));
    }
    // The unlock window of each tool is shown once only when no two tools share an index.
    std::set<int> indexes;
    // One set serves both families, so a hammer sharing an index with a pickaxe fails as well. The
    // insert reports false for an index already present.
    for (const ToolMineConfig* tool : lists->toolsMine) {
        EXPECT_TRUE(indexes.insert(tool->Index).second) << Id(tool) << " repeats " << tool->Index;
    }
}

TEST_F(ShippedToolFamiliesTest, EveryTemplateCarriesItsOwnRecord) {
    ASSERT_NE(lists, nullptr);
    for (const ToolMineConfig* tool : lists->toolsMine) {
        SCOPED_TRACE(Id(tool));
        ASSERT_TRUE(tool->template_);
        engine::GameObject* object = engine::Instantiate(tool->template_);
        ASSERT_NE(object, nullptr);
        const ToolMineController* controller = object->GetComponent<ToolMineController>();
        ASSERT_NE(controller, nullptr);
        // The record names a template and the template's controller must name that same record. A
        // template still holding another tool's record would spawn a tool with the wrong values,
        // and this comparison of ids catches it.
        EXPECT_EQ(Id(controller->toolMine), Id(tool));
        EXPECT_TRUE(tool->sprite);
    }
    for (const CellConfig* cell : lists->cells) {
        SCOPED_TRACE(Id(cell));
        ASSERT_TRUE(cell->template_);
        engine::GameObject* object = engine::Instantiate(cell->template_);
        ASSERT_NE(object, nullptr);
        const CellController* controller = object->GetComponent<CellController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(Id(controller->cell), Id(cell));
    }
}

TEST_F(ShippedToolFamiliesTest, EveryBlockKindIsBrokenBySomeLevelOfEveryFamily) {
    ASSERT_NE(lists, nullptr);
    // Compares the list with all the cell records in the content, so a block kind that was added
    // but not listed makes the counts differ.
    EXPECT_EQ(lists->cells.size(), engine.content().Records<CellConfig>().size());
    for (int family : {PickaxeFamily, HammerFamily}) {
        SCOPED_TRACE("family " + std::to_string(family));
        const auto byLevel = Family(family);
        ASSERT_EQ(byLevel.size(), static_cast<size_t>(MergeRule::MaxToolLevel));
        // Gathers the kinds broken at the levels walked so far. Records are compared by address,
        // which works because all of them come from the one loaded content.
        std::set<const CellConfig*> broken;
        for (const auto& [level, tools] : byLevel) {
            // Only the first tool of a level is looked at; that a level has just one is checked by
            // the test of merge levels.
            const std::vector<const CellConfig*>& kinds = tools.front()->DestroyCells;
            // A merge never takes a kind away from what the tool breaks.
            for (const CellConfig* before : broken) {
                // If level 1 breaks A and B and level 2 breaks only B and C, A is in `broken` but
                // not in `kinds`, and the failure names level 2 and A.
                EXPECT_NE(std::find(kinds.begin(), kinds.end(), before), kinds.end())
                    << "level " << level << " drops " << Id(before);
            }
            broken.insert(kinds.begin(), kinds.end());
        }
        // Goes through every cell record rather than the template list, so a kind missing from
        // that list is still checked.
        for (const CellConfig* cell : engine.content().Records<CellConfig>()) {
            EXPECT_EQ(broken.count(cell), 1u) << Id(cell) << " is broken by no level";
        }
    }
}

TEST_F(ShippedToolFamiliesTest, TheHammerHitsHarderAndWearsFasterThanThePickaxeOfItsLevel) {
    ASSERT_NE(lists, nullptr);
    const auto pickaxes = Family(PickaxeFamily);
    const auto hammers = Family(HammerFamily);
    for (int level = 1; level <= MergeRule::MaxToolLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Both levels must exist before the `at` calls below, which would otherwise throw.
        ASSERT_TRUE(pickaxes.count(level) && hammers.count(level));
        const ToolMineConfig& pickaxe = *pickaxes.at(level).front();
        const ToolMineConfig& hammer = *hammers.at(level).front();
        // Both comparisons are strict, so a hammer that merely equals the pickaxe of its level in
        // damage or health fails.
        EXPECT_GT(hammer.Damage, pickaxe.Damage);
        EXPECT_LT(hammer.Health, pickaxe.Health);
    }
}

}  // namespace
}  // namespace game
