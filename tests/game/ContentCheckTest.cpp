// The game's own content rules: six crack stages in both lists of every block template, a tool
// at each merge level of every level's family, and block kinds for every level to draw from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fixtures/GameTest.h"
#include "game/core/ContentCheck.h"

namespace game {
namespace {

// A block template with `crash` and `crashUp` stage children; `kind` empty for a placeholder.
std::string Block(const std::string& kind, int crash, int crashUp) {
    // Both lists point into one set of children, so crash 5 and crashUp 6 give children Stage0 to
    // Stage5, with Stage5 left out of `crash`.
    std::string children, crashList, upList;
    for (int i = 0; i < std::max(crash, crashUp); ++i) {
        const std::string stage = "Stage" + std::to_string(i);
        children += std::string(i ? "," : "") + R"({"name": ")" + stage + R"(", "active": false})";
        // The comma goes before each entry but the first, because JSON allows none after the last.
        // An entry is a path relative to the block, such as "./Stage0".
        if (i < crash)
            crashList += std::string(crashList.empty() ? "" : ",") + "\"./" + stage + "\"";
        if (i < crashUp) upList += std::string(upList.empty() ? "" : ",") + "\"./" + stage + "\"";
    }
    // A placeholder leaves the `cell` key out altogether rather than holding an empty name.
    const std::string cell = kind.empty() ? "" : R"("cell": ")" + kind + R"(", )";
    return R"({"name": "Block", "components": [{"type": "CellController", )" + cell +
           R"("crash": [)" + crashList + R"(], "crashUp": [)" + upList + R"(]}], "children": [)" +
           children + "]}";
}

// Tool records of family 0 at the given levels, and the list that holds them.
std::string Tools(const std::vector<int>& levels) {
    // `levels` must hold at least one level: the list in the result goes on with a comma right
    // after `ids`, so with no ids the JSON would not parse.
    std::string records, ids;
    for (int level : levels) {
        const std::string id = "pick_" + std::to_string(level);
        // Each record can end in a comma, since the dirt record follows in every case.
        records += R"({"type": "ToolMineConfig", "id": ")" + id +
                   R"(", "TypeIndex": 0, "Level": )" + std::to_string(level) + "},";
        ids += std::string(ids.empty() ? "" : ",") + "\"" + id + "\"";
    }
    // The tool "other_3" belongs to family 1. It keeps a level 3 tool in the list even when family
    // 0 lacks one, so a check that ignored the family would miss that gap.
    return "[" + records + R"({"type": "CellConfig", "id": "dirt", "template": "dirt"},
        {"type": "ToolMineConfig", "id": "other_3", "TypeIndex": 1, "Level": 3},
        {"type": "TemplatesConfig", "id": "templates", "toolsMine": [)" +
           ids + R"(, "other_3"]},
        {"type": "DataBase", "id": "database", "TemplatesData": "templates"}])";
}

// A level scene drawing from `cells` (a JSON list), with `placeholders` placeholder blocks in
// rows of up to 100 and a dirt block.
std::string Level(const std::string& cells, int placeholders) {
    std::string rows;
    for (int left = placeholders; left > 0; left -= 100) {
        rows += "\"" + std::string(std::min(left, 100), '?') + "\", ";
    }
    return R"({"objects": [{"name": "Level", "components": [{"type": "LevelController",
        "currentLevel": 1, "indexTypeTool": 0, "generateCells": )" +
           cells + R"(}], "children": [{"name": "Field", "field": {"step": [1, -1],
        "legend": {"?": "hole", "d": "dirt"}, "rows": [)" +
           rows + R"("d"]}}]}]})";
}

// Each test starts from a small set of content that passes, overwrites one file and calls Check,
// which reads the files again. A fault therefore comes from the file the test has just written.
class ContentCheckTest : public fixtures::GameTest {
  protected:
    // The parts refer to each other by name: the scene's legend names the templates "hole" and
    // "dirt", and the database record names the record that lists the tools. Renaming one means
    // renaming it everywhere.
    ContentCheckTest() {
        content.Write("config/records.json", Tools({1, 2, 3, 4, 5}));
        content.Write("templates/dirt.json", Block("dirt", 6, 6));
        content.Write("templates/hole.json", Block("", 0, 0));
        content.Write("scenes/Level1.json", Level(R"(["dirt"])", 2));
        content.Write("scenes/Loading.json", R"({"objects": [{"name": "Loading"}]})");
        // The fonts are the real ones, as the check also looks at the fonts the game's texts use.
        // A plain copy does not replace existing files, so nothing may have been written under the
        // same names before.
        std::filesystem::copy(std::filesystem::path(PICKFALL_SOURCE_DIR) / "content" / "fonts",
                              content.root() / "fonts");
    }
    // Loads on every call, so a test can write a file and check again several times within one
    // body.
    std::vector<std::string> Check() {
        LoadContent();
        std::vector<std::string> faults;
        const bool isClean = ContentCheck::Run(engine.content(), faults);
        // The result and the list must tell the same story: true with no faults, false with at
        // least one. This is tested on every call, whatever the test itself expects.
        EXPECT_EQ(isClean, faults.empty());
        return faults;
    }
};

// The other tests of this fixture rest on this one: if the starting content had a fault of its
// own, their exact lists would not match.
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
    // Six is a minimum, so seven stages pass. The lists are judged apart, and when both fall short
    // there are two faults, `crash` first. The template "hole" has no stages at all in any of
    // these cases, yet no fault names it, because it has no kind.
    const Case cases[] = {
        {7, 6, {}},
        {5, 6, {where + "crash" + expected + "5)"}},
        {6, 0, {where + "crashUp" + expected + "0)"}},
        {0, 0, {where + "crash" + expected + "0)", where + "crashUp" + expected + "0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.crash) + "/" + std::to_string(c.crashUp));
        content.Write("templates/dirt.json", Block("dirt", c.crash, c.crashUp));
        // Comparing the whole list also catches a surplus fault, not just a missing one.
        EXPECT_EQ(Check(), c.faults);
    }
}

TEST_F(ContentCheckTest, ALevelsToolFamilyNeedsEveryMergeLevel) {
    struct Case {
        std::vector<int> levels;
        const char* missing;  // empty: no fault
    };
    // The first case lists the tools from 5 down to 1: their order in the list does not matter.
    // All gaps of a family go into one fault, so a lone level 1 gives "2, 3, 4, 5" and not four
    // faults.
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
        // `missing` is a C string, so an empty one is told by its first character; comparing the
        // pointer with "" would not work reliably.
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
    // The part both cases share; the end of the message tells how many placeholders had nothing to
    // draw.
    const std::string fault =
        "content/scenes/Level1.json: Level: LevelController.generateCells: "
        "expected at least one block kind (got none; the level has ";
    content.Write("scenes/Level1.json", Level("[]", 3));
    EXPECT_EQ(Check(), std::vector<std::string>{fault + "3 placeholder blocks)"});
    // Without placeholders there is nothing to fill, but the empty list is still a fault. The
    // count then reads "no" instead of 0.
    content.Write("scenes/Level1.json", Level("[]", 0));
    EXPECT_EQ(Check(), std::vector<std::string>{fault + "no placeholder blocks)"});
}

TEST_F(ContentCheckTest, ALevelsRandomBlocksMustStayWithinTheObjectBound) {
    // 14,300 placeholders of a kind of 7 objects: 100,100 objects once drawn.
    content.Write("scenes/Level1.json", Level(R"(["dirt"])", 14300));
    // The 7 objects are the block itself and its six stage children. The bound lies between 14,285
    // placeholders (99,995 objects) and 14,286 (100,002).
    EXPECT_EQ(Check(), std::vector<std::string>{
                           "content/scenes/Level1.json: Level: LevelController.generateCells: "
                           "expected block kinds that build at most 100000 objects for the "
                           "level's 14300 placeholder blocks (got up to 7 objects a block, 100100 "
                           "in all)"});
    // 14,000 blocks of 7 objects make 98,000, which is within the bound, so the size of the field
    // alone is not refused.
    content.Write("scenes/Level1.json", Level(R"(["dirt"])", 14000));
    EXPECT_EQ(Check(), std::vector<std::string>{});
}

// The shipped content copied into the test's folder, changed in one place per case: each change
// makes content that loads but cannot be played, and the check names its file, object and field.
class ShippedContentCheckTest : public fixtures::GameTest {
  protected:
    ShippedContentCheckTest() { Restore(); }
    // Copies the shipped content over the folder, undoing earlier changes and removals.
    void Restore() {
        // Overwriting is needed because from the second call on the files are already there, and a
        // plain copy would fail on them. Files that the shipped content lacks are not deleted, so
        // a case should change or remove shipped files and not add new ones.
        std::filesystem::copy(std::filesystem::path(PICKFALL_SOURCE_DIR) / "content",
                              content.root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    // Sets the value at a JSON pointer of a content file; null removes the key.
    void Edit(const std::string& file, const std::string& pointer,
              const nlohmann::ordered_json& value) {
        // The file must exist and hold valid JSON, or the parse throws and the test fails there.
        // The ordered type keeps the keys in the order of the file.
        std::ifstream in(content.root() / file);
        nlohmann::ordered_json json = nlohmann::ordered_json::parse(in);
        const nlohmann::ordered_json::json_pointer at(pointer);
        if (value.is_null()) {
            // Erasing by name works on objects only, so null cannot take an element out of an
            // array. For "/bold" the parent is the whole document.
            json[at.parent_pointer()].erase(at.back());
        } else {
            // A key that is not there yet is created. A misspelt name in a pointer thus adds a new
            // field without an error, and shows up only as a fault that does not come.
            json[at] = value;
        }
        content.Write(file, json.dump(1));
    }
    std::vector<std::string> Check() {
        LoadContent();
        std::vector<std::string> faults;
        ContentCheck::Run(engine.content(), faults);
        return faults;
    }
};

// The cases below each expect exactly one fault, which holds only while the unchanged content has
// none.
TEST_F(ShippedContentCheckTest, ShippedContentPasses) {
    EXPECT_EQ(Check(), std::vector<std::string>{});
}

TEST_F(ShippedContentCheckTest, ContentThatCannotBePlayedIsRefused) {
    using Json = nlohmann::ordered_json;
    struct Case {
        const char* file;
        const char* pointer;  // empty: the file is removed
        Json value;
        std::string fault;
    };
    const std::string level = "content/scenes/Level1.json: Level: LevelController.";
    const std::string slots = "content/scenes/Level1.json: Level/Grid/";
    const std::string within = "position: expected a place within 10000 units of the origin (got ";
    // Pointers count array elements from 0, so "/1/Damage" is the record pickaxe_2. They depend on
    // the order in the shipped files: moving a record or an object there means changing the
    // pointer here.
    const Case cases[] = {
        {"scenes/Level2.json", "", nullptr,
         "content/config/loading.json: loading: LoadingConfig.MaxLevels: expected a scene for "
         "every level from 1 to 20 (no scene \"Level2\")"},
        {"config/loading.json", "/MaxLevels", 21,
         "content/config/loading.json: loading: LoadingConfig.MaxLevels: expected a scene for "
         "every level from 1 to 21 (no scene \"Level21\")"},
        {"config/loading.json", "/MaxLevels", 0,
         "content/config/loading.json: loading: LoadingConfig.MaxLevels: expected 1 or more (got "
         "0)"},
        {"scenes/Loading.json", "", nullptr,
         "content/scenes/Loading.json: expected the scene the game starts in (got no such file)"},
        {"scenes/Level1.json", "/objects/0/components/0/costTool", -1,
         level + "costTool: expected 0 or more (got -1)"},
        {"scenes/Level1.json", "/objects/0/components/0/currentLevel", 0,
         level + "currentLevel: expected 1 or more (got 0)"},
        {"config/tools.json", "/1/Damage", 0,
         "content/config/tools.json: pickaxe_2: ToolMineConfig.Damage: expected more than 0 (got "
         "0)"},
        {"config/tools.json", "/4/Health", -2.5,
         "content/config/tools.json: pickaxe_5: ToolMineConfig.Health: expected more than 0 (got "
         "-2.5)"},
        {"config/cells.json", "/0/Health", 0,
         "content/config/cells.json: dirt: CellConfig.Health: expected more than 0 (got 0)"},
        {"config/cells.json", "/2/Coins", -1,
         "content/config/cells.json: stone: CellConfig.Coins: expected 0 or more (got -1)"},
        {"fonts/fonts.json", "/bold", nullptr,
         "content/fonts/fonts.json: expected a font for bold text, which the game's texts use "
         "(got none)"},
        // Every cell of the field lies beyond too; the field itself is named.
        {"scenes/Level1.json", "/objects/0/children/0/children/0/position",
         Json::array({-3, -3e38, 0}),
         slots + "Field: " + within + "[-3, -3e+38, 0]; 167 objects of the file in all)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + c.pointer);
        // Starts each case from the shipped content again; otherwise the faults of earlier cases
        // would add up.
        Restore();
        if (*c.pointer == '\0') {
            content.Remove(c.file);
        } else {
            Edit(c.file, c.pointer, c.value);
        }
        // A change must give its one fault and no follow-up ones, even where it spoils many
        // objects, as moving the field does.
        EXPECT_EQ(Check(), std::vector<std::string>{c.fault});
    }
    // A place in the shared level template is a fault of the template, and of each level on it.
    Restore();
    // The pointer leads to Level/Grid/Slots/Slot1 in the template. The value 3e38 is huge but
    // still fits a float, so it loads as a finite number and is left for the check to refuse.
    Edit("templates/level.json", "/objects/1/children/0/children/0/children/0/position",
         Json::array({3e38, 7, 0}));
    std::vector<std::string> expected;
    std::vector<std::string> files = {"templates/level.json"};
    std::vector<std::string> levels;
    // The shipped content has 20 levels; adding one means raising this bound too.
    for (int level = 1; level <= 20; ++level) {
        levels.push_back("scenes/Level" + std::to_string(level) + ".json");
    }
    // Sorted as text, not by number: Level1, Level10 to Level19, Level2, Level20, Level3 and so
    // on.
    std::sort(levels.begin(), levels.end());  // in the order the content is read: by name
    // The template is kept out of the sort and put in front, since "scenes" would otherwise come
    // before "templates".
    files.insert(files.end(), levels.begin(), levels.end());
    for (const std::string& file : files) {
        expected.push_back("content/" + file + ": Level/Grid/Slots/Slot1: " + within +
                           "[3e+38, 7, 0]; 3 objects of the file in all)");
    }
    EXPECT_EQ(Check(), expected);
}

}  // namespace
}  // namespace game
