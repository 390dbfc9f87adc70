// The game's own content rules: six crack stages in both lists of every block template, a tool
// at each merge level of every level's family, and block kinds for every level to draw from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/GameTest.h"
#include "game/core/ContentCheck.h"

namespace game {
namespace {

// A block template with `crash` and `crashUp` stage children; `kind` empty for a placeholder.
std::string Block(const std::string& kind, int crash, int crashUp) {
    std::string children, crashList, upList;
    for (int i = 0; i < std::max(crash, crashUp); ++i) {
        const std::string stage = "Stage" + std::to_string(i);
        children += std::string(i ? "," : "") + R"({"name": ")" + stage + R"(", "active": false})";
        if (i < crash)
            crashList += std::string(crashList.empty() ? "" : ",") + "\"./" + stage + "\"";
        if (i < crashUp) upList += std::string(upList.empty() ? "" : ",") + "\"./" + stage + "\"";
    }
    const std::string cell = kind.empty() ? "" : R"("cell": ")" + kind + R"(", )";
    return R"({"name": "Block", "components": [{"type": "CellController", )" + cell +
           R"("crash": [)" + crashList + R"(], "crashUp": [)" + upList + R"(]}], "children": [)" +
           children + "]}";
}

// Tool records of family 0 at the given levels, and the list that holds them.
std::string Tools(const std::vector<int>& levels) {
    std::string records, ids;
    for (int level : levels) {
        const std::string id = "pick_" + std::to_string(level);
        records += R"({"type": "ToolMineConfig", "id": ")" + id +
                   R"(", "TypeIndex": 0, "Level": )" + std::to_string(level) + "},";
        ids += std::string(ids.empty() ? "" : ",") + "\"" + id + "\"";
    }
    return "[" + records + R"({"type": "CellConfig", "id": "dirt"},
        {"type": "ToolMineConfig", "id": "other_3", "TypeIndex": 1, "Level": 3},
        {"type": "TemplatesConfig", "id": "templates", "toolsMine": [)" +
           ids + R"(, "other_3"]},
        {"type": "DataBase", "id": "database", "TemplatesData": "templates"}])";
}

// A level scene drawing from `cells` (a JSON list), with `placeholders` placeholder blocks.
std::string Level(const std::string& cells, int placeholders) {
    return R"({"objects": [{"name": "Level", "components": [{"type": "LevelController",
        "indexTypeTool": 0, "generateCells": )" +
           cells + R"(}], "children": [{"name": "Field", "field": {"step": [1, -1],
        "legend": {"?": "hole", "d": "dirt"}, "rows": [")" +
           std::string(placeholders, '?') + R"(d"]}}]}]})";
}

class ContentCheckTest : public fixtures::GameTest {
  protected:
    ContentCheckTest() {
        content.Write("config/records.json", Tools({1, 2, 3, 4, 5}));
        content.Write("templates/dirt.json", Block("dirt", 6, 6));
        content.Write("templates/hole.json", Block("", 0, 0));
        content.Write("scenes/Level1.json", Level(R"(["dirt"])", 2));
    }
    std::vector<std::string> Check() {
        LoadContent();
        std::vector<std::string> faults;
        const bool isClean = ContentCheck::Run(engine.content(), faults);
        EXPECT_EQ(isClean, faults.empty());
        return faults;
    }
};

TEST_F(ContentCheckTest, CompleteContentPasses) {
    EXPECT_EQ(Check(), std::vector<std::string>{});
}

TEST_F(ContentCheckTest, ABlockWithAKindNeedsSixCrackStagesInEachList) {
    struct Case {
        int crash, crashUp;
        std::vector<std::string> faults;
    };
    const std::string where = "content/templates/dirt.json: Block: CellController.";
    const std::string expected = ": expected at least 6 crack stages for a block with a kind (got ";
    const Case cases[] = {
        {7, 6, {}},
        {5, 6, {where + "crash" + expected + "5)"}},
        {6, 0, {where + "crashUp" + expected + "0)"}},
        {0, 0, {where + "crash" + expected + "0)", where + "crashUp" + expected + "0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.crash) + "/" + std::to_string(c.crashUp));
        content.Write("templates/dirt.json", Block("dirt", c.crash, c.crashUp));
        EXPECT_EQ(Check(), c.faults);
    }
}

TEST_F(ContentCheckTest, ALevelsToolFamilyNeedsEveryMergeLevel) {
    struct Case {
        std::vector<int> levels;
        const char* missing;  // empty: no fault
    };
    const Case cases[] = {
        {{5, 4, 3, 2, 1}, ""},
        {{1, 2, 4, 5}, "3"},  // a merge of two level-2 tools would find nothing
        {{2, 3, 4, 5}, "1"},  // nothing to buy
        {{1}, "2, 3, 4, 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        content.Write("config/records.json", Tools(c.levels));
        const std::vector<std::string> faults = Check();
        if (*c.missing == '\0') {
            EXPECT_EQ(faults, std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(faults, std::vector<std::string>{
                              "content/scenes/Level1.json: Level: LevelController.indexTypeTool: "
                              "expected TemplatesConfig \"templates\" toolsMine to hold a tool of "
                              "family 0 at every level from 1 to 5 (none at level " +
                              std::string(c.missing) + ")"});
    }
}

TEST_F(ContentCheckTest, ALevelNeedsBlockKindsToDrawFrom) {
    const std::string fault =
        "content/scenes/Level1.json: Level: LevelController.generateCells: "
        "expected at least one block kind (got none; the level has ";
    content.Write("scenes/Level1.json", Level("[]", 3));
    EXPECT_EQ(Check(), std::vector<std::string>{fault + "3 placeholder blocks)"});
    content.Write("scenes/Level1.json", Level("[]", 0));
    EXPECT_EQ(Check(), std::vector<std::string>{fault + "no placeholder blocks)"});
}

}  // namespace
}  // namespace game
