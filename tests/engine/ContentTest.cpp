// Loading the content folder: records by type and id with references between them, sprites, and
// the faults that stop the program, each naming its file and JSON pointer.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "fixtures/ContentFolder.h"

namespace engine {
namespace {

// The defaults of the numbers are mostly not zero, so a test can tell a key left out from one read
// as 0. The last two fields refer to a template and a sprite, which the content gives by id.
struct Block {
    int Index = -1;
    std::string Name;
    float Health = 100;
    int Coins = 1;
    TemplateRef tmpl;
    SpriteRef icon;
};

// References to other records are plain pointers, null when the content says null, alone or inside
// a list.
struct Tool {
    int Level = 1;
    const Block* favourite = nullptr;
    std::vector<const Block*> DestroyCells;
};

// One pointer is to a mutable record and the list is to const ones, so both kinds of reference
// field are covered.
struct Catalog {
    Tool* best = nullptr;
    std::vector<const Tool*> tools;
};

// The component of the test templates and scenes. Its cell names a record by id, while target and
// peer name an object, or a component on one, by its path among the objects.
class Marker : public Component {
  public:
    int amount = 0;
    const Block* cell = nullptr;
    Ref<Transform> target;
    Ref<Marker> peer;
};

// Has no fields and is not a Marker; the fault cases use it where a Marker is expected.
class Other : public Component {};

// The names given here are those the JSON uses for types and keys, and they may differ from the
// C++ ones: "template" is a keyword, so the member is tmpl. The order of the Field calls is also
// the order in which ToJson writes the keys, which the round-trip checks depend on.
void RegisterTestTypes(TypeRegistry& types) {
    types.RegisterRecord<Block>("Block", [](TypeBuilder<Block>& t) {
        t.Field("Index", &Block::Index)
            .Field("Name", &Block::Name)
            .Field("Health", &Block::Health)
            .Field("Coins", &Block::Coins)
            .Field("template", &Block::tmpl)
            .Field("icon", &Block::icon);
    });
    types.RegisterRecord<Tool>("Tool", [](TypeBuilder<Tool>& t) {
        t.Field("Level", &Tool::Level)
            .Field("favourite", &Tool::favourite)
            .Field("DestroyCells", &Tool::DestroyCells);
    });
    types.RegisterRecord<Catalog>("Catalog", [](TypeBuilder<Catalog>& t) {
        t.Field("best", &Catalog::best).Field("tools", &Catalog::tools);
    });
    types.RegisterComponent<Marker>("Marker", [](TypeBuilder<Marker>& t) {
        t.Field("amount", &Marker::amount)
            .Field("cell", &Marker::cell)
            .Field("target", &Marker::target)
            .Field("peer", &Marker::peer);
    });
    types.RegisterComponent<Other>("Other");
}

// A small valid content folder; each test adds or breaks files.
void WriteValidContent(const fixtures::ContentFolder& folder) {
    // The dirt block names the template cell_dirt, whose Marker names dirt in turn. Neither can be
    // completed before the other exists, so the references have to be resolved after the
    // definitions are known.
    folder.Write("config/b_blocks.json", R"([
        {"type": "Block", "id": "dirt", "Index": 0, "Name": "Dirt", "template": "cell_dirt"},
        {"type": "Block", "id": "stone", "Health": 250, "icon": "pick"}
    ])");
    // Named before the blocks' file, yet refers to them: references are read in a second pass.
    folder.Write("config/a_tools.json", R"([
        {"type": "Tool", "id": "pick", "Level": 2, "favourite": "stone",
         "DestroyCells": ["dirt", "stone", null]},
        {"type": "Tool", "id": "dirt", "favourite": null},
        {"type": "Block", "id": "clay", "Coins": 3}
    ])");
    // A config file may hold a single record instead of a list. Pointers in fault messages then
    // start at the record itself, as in "/id" instead of "/0/id".
    folder.Write("config/c_catalog.json",
                 R"({"type": "Catalog", "id": "main", "best": "pick", "tools": ["dirt", "pick"]})");
    // Templates, sprites and scenes carry no id of their own; the file name without its extension
    // serves as one.
    folder.Write("templates/cell_dirt.json",
                 R"({"name": "Dirt", "components": [{"type": "Marker", "cell": "dirt"}]})");
    folder.Write("sprites/pick.json", R"({"palette": {"a": "#ff0000", "b": "#00ff0080",
                 ".": "transparent"}, "rows": ["ab.", "..a"]})");
    // The path in "target" starts at a root object of the scene, here "Level", and goes down by
    // name.
    folder.Write("scenes/Level1.json", R"({"objects": [{"name": "Level", "components": [
                 {"type": "Marker", "target": "Level/Grid"}], "children": [{"name": "Grid"}]}]})");
}

class ContentTest : public ::testing::Test {
  protected:
    // Each test gets its own folder and registry. The content is written but not loaded, so a test
    // can change files before it calls Load.
    ContentTest() {
        RegisterTestTypes(types);
        WriteValidContent(folder);
    }

    // May be called again after files change: each load starts with an empty list of errors and
    // replaces what the last one read.
    bool Load() { return content.Load(folder.root(), types); }

    // Joined for failure messages, so that a load that should have passed tells what it objected
    // to.
    std::string AllErrors() const {
        std::string text;
        for (const std::string& error : content.Errors()) text += error + "\n";
        return text;
    }

    TypeRegistry types;
    fixtures::ContentFolder folder;
    // Declared after the registry and the folder, and therefore destroyed before them.
    ContentDatabase content;
};

TEST_F(ContentTest, RecordsLoadByTypeAndIdWithReferencesAcrossFiles) {
    // Asserts, because the lookups below would give null after a failed load and are then
    // dereferenced.
    ASSERT_TRUE(Load()) << AllErrors();
    Block* dirt = content.FindRecord<Block>("dirt");
    Block* stone = content.FindRecord<Block>("stone");
    Block* clay = content.FindRecord<Block>("clay");
    ASSERT_TRUE(dirt && stone && clay);
    // Files by name, then as written in each file.
    EXPECT_EQ(content.Records<Block>(), (std::vector<Block*>{clay, dirt, stone}));
    // The const overload must list the same records.
    EXPECT_EQ(std::as_const(content).Records<Block>().size(), 3u);

    EXPECT_EQ(dirt->Name, "Dirt");
    EXPECT_EQ(dirt->Index, 0);
    EXPECT_EQ(stone->Health, 250);
    EXPECT_EQ(stone->Coins, 1);  // missing keys keep the defaults
    EXPECT_EQ(stone->Index, -1);
    EXPECT_EQ(clay->Coins, 3);

    const Tool* pick = content.FindRecord<Tool>("pick");
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->Level, 2);
    // Compares addresses: a reference points at the very record that a lookup returns, not at a
    // copy.
    EXPECT_EQ(pick->favourite, stone);
    // A null in the list keeps its place as a null pointer, so the list has three entries and not
    // two.
    EXPECT_EQ(pick->DestroyCells, (std::vector<const Block*>{dirt, stone, nullptr}));
    // Ids are unique per type: a tool may share an id with a block.
    const Tool* dirtTool = content.FindRecord<Tool>("dirt");
    ASSERT_TRUE(dirtTool);
    EXPECT_EQ(dirtTool->favourite, nullptr);
    // Only a Tool has this id, and a lookup for one type must not find a record of another.
    EXPECT_EQ(content.FindRecord<Block>("pick"), nullptr);

    Catalog* catalog = content.FindRecord<Catalog>("main");
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->best, content.FindRecord<Tool>("pick"));
    catalog->best->Level = 4;  // records may be changed in memory
    EXPECT_EQ(pick->Level, 4);
    // A list of references keeps the order written in the JSON, here dirt before pick, which need
    // not match the order of loading.
    EXPECT_EQ(catalog->tools, (std::vector<const Tool*>{dirtTool, pick}));

    // Templates and sprites by id.
    EXPECT_EQ(dirt->tmpl.Get(), content.FindTemplate("cell_dirt"));
    EXPECT_TRUE(dirt->tmpl->isValid());
    EXPECT_EQ(stone->icon.Get(), content.FindSprite("pick"));
    EXPECT_FALSE(dirt->icon);

    // Written back, references are ids again.
    EXPECT_EQ(types.ToJson(*pick, &content).dump(),
              R"({"Level":4,"favourite":"stone","DestroyCells":["dirt","stone",null]})");
    // Fields that the file left out are written with their defaults, and the unset sprite as null.
    // The tool's level above is 4, not the 2 of the file, since the record was changed in memory.
    EXPECT_EQ(
        types.ToJson(*dirt, &content).dump(),
        R"({"Index":0,"Name":"Dirt","Health":100,"Coins":1,"template":"cell_dirt","icon":null})");

    EXPECT_TRUE(content.HasScene("Level1"));
    EXPECT_FALSE(content.HasScene("Level2"));
    EXPECT_EQ(content.SceneNames(), (std::vector<std::string>{"Level1"}));
    EXPECT_TRUE(content.FindScene("Level1")->isValid());
}

TEST_F(ContentTest, SpritesDecodeFromPixelArtAndPng) {
    // Four RGBA pixels, one with alpha 40 and one fully transparent, so that a decoder that drops
    // or multiplies in the alpha would show.
    const unsigned char png[2 * 2 * 4] = {1, 2, 3, 255, 10,  20,  30,  40,  //
                                          0, 0, 0, 0,   255, 255, 255, 255};
    // The sprites folder already exists, because the valid content put a file in it. The picture
    // has to be there before Load runs.
    const std::string pngPath = (folder.root() / "sprites/logo.png").string();
    ASSERT_TRUE(stbi_write_png(pngPath.c_str(), 2, 2, 4, png, 2 * 4));
    ASSERT_TRUE(Load()) << AllErrors();

    const Sprite* art = content.FindSprite("pick");
    ASSERT_TRUE(art);
    EXPECT_EQ(art->name, "pick");
    EXPECT_EQ(art->width, 3);
    EXPECT_EQ(art->height, 2);
    // Pixels run row by row from the top, four bytes each. The row "ab." gives opaque red, green
    // with alpha 0x80 = 128, and four zeros for the transparent key; "..a" gives two transparent
    // pixels and red.
    EXPECT_EQ(art->pixels, (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 128, 0,   0, 0, 0,  //
                                                 0,   0, 0, 0,   0, 0,   0, 0,   255, 0, 0, 255}));
    const Sprite* logo = content.FindSprite("logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->width, 2);
    EXPECT_EQ(logo->height, 2);
    // The bytes come back exactly as written: rows are not flipped, and the pixel with alpha 40
    // keeps its colour 10, 20, 30.
    EXPECT_EQ(logo->pixels, std::vector<uint8_t>(png, png + sizeof png));
    EXPECT_EQ(content.FindSprite("missing"), nullptr);
}

TEST_F(ContentTest, EachFaultNamesItsFileAndPointer) {
    struct Case {
        const char* file;  // written over the valid content
        const char* text;
        const char* error;  // the whole message, or its start when it ends in "..."
    };
    // Each message holds the file, the JSON pointer to the faulty value, what was expected, and
    // what was there instead. Some cases add a file and others replace a valid one, such as
    // Level1.json. The name x.json sorts after the valid config files, so a duplicate id is
    // reported against it, with the earlier file named in the message.
    const Case cases[] = {
        {"config/broken.json", R"({"type": )",
         "content/config/broken.json: /: expected valid JSON (got byte 10..."},
        {"config/x.json", R"([{"type": "Blok", "id": "a"}])",
         R"(content/config/x.json: /0/type: expected a record type, no type "Blok")"},
        {"config/x.json", R"({"type": "Block"})",
         "content/config/x.json: /id: expected a record id (got null)"},
        {"config/x.json", R"({"type": "Block", "id": "dirt"})",
         R"(content/config/x.json: /id: expected an id no other Block has (got "dirt", also in )"
         R"(content/config/b_blocks.json))"},
        {"config/x.json", R"({"type": "Block", "id": "q", "Helth": 1})",
         R"(content/config/x.json: /Helth: expected a field of Block, no field "Helth")"},
        {"config/x.json", R"([{"type": "Block", "id": "q", "Health": "lots"}])",
         R"(content/config/x.json: /0/Health: expected a float (got "lots"))"},
        {"config/x.json", R"({"type": "Tool", "id": "t", "favourite": "marble"})",
         R"(content/config/x.json: /favourite: expected a Block id, no Block "marble")"},
        {"config/x.json", R"({"type": "Tool", "id": "t", "DestroyCells": ["dirt", "marble"]})",
         R"(content/config/x.json: /DestroyCells/1: expected a Block id, no Block "marble")"},
        {"config/x.json", R"({"type": "Block", "id": "q", "template": "cell_x"})",
         R"(content/config/x.json: /template: expected a template id, no template "cell_x")"},
        {"config/x.json", R"({"type": "Block", "id": "q", "icon": "nope"})",
         R"(content/config/x.json: /icon: expected a sprite name, no sprite "nope")"},
        {"templates/t.json", R"({"name": "T", "components": [{"type": "Nope"}]})",
         R"(content/templates/t.json: /components/0/type: expected a component type, no type "Nope")"},
        {"templates/t.json", R"({"name": "T", "components": [{"type": "Marker", "amout": 1}]})",
         R"(content/templates/t.json: /components/0/amout: expected a field of Marker, no field "amout")"},
        {"templates/t.json",
         R"({"components": [{"type": "Other"}, {"type": "Marker", "amount": "3"}]})",
         R"(content/templates/t.json: /components/1/amount: expected an int (got "3"))"},
        {"templates/t.json", R"({"components": [{"type": "Marker", "cell": "marble"}]})",
         R"(content/templates/t.json: /components/0/cell: expected a Block id, no Block "marble")"},
        {"templates/t.json", R"({"components": [{"type": "Marker", "target": "./Missing"}]})",
         R"(content/templates/t.json: /components/0/target: expected an object path, no object "./Missing")"},
        {"templates/t.json", R"({"name": "T", "positon": [0, 0, 0]})",
         "content/templates/t.json: /positon: expected an object key (name, active, tag, layer, "
         "position, rotation, scale, components, children, template, field), no key \"positon\""},
        {"templates/t.json", R"({"name": "T", "position": [0, 0]})",
         "content/templates/t.json: /position: expected [x, y, z] (got [0,0])"},
        {"templates/t.json", R"({"name": "T", "children": [{"template": "nope"}]})",
         R"(content/templates/t.json: /children/0/template: expected a template id, no template "nope")"},
        {"templates/loop.json", R"({"name": "L", "children": [{"template": "loop"}]})",
         "content/templates/loop.json: /children/0/template: expected a template that does not "
         "contain itself (got \"loop\")"},
        {"scenes/Level1.json", R"({"objects": [{"name": "Level", "components": [
            {"type": "Marker", "target": "Level/Grd"}], "children": [{"name": "Grid"}]}]})",
         R"(content/scenes/Level1.json: /objects/0/components/0/target: expected an object path, no object "Level/Grd")"},
        {"scenes/Level1.json", R"({"objects": [{"name": "Level", "components": [
            {"type": "Marker", "peer": "Level/Grid"}], "children": [{"name": "Grid",
            "components": [{"type": "Other"}]}]}]})",
         R"(content/scenes/Level1.json: /objects/0/components/0/peer: expected an object with a Marker, "Level/Grid" has none)"},
        {"scenes/Level1.json", R"({"objects": [{"name": "Level", "components": [
            {"type": "Marker", "peer": {"path": "Level", "type": "Other"}}]}]})",
         R"(content/scenes/Level1.json: /objects/0/components/0/peer/type: expected a type that is a Marker (got "Other"))"},
        {"scenes/Level1.json", R"({"objects": [{"name": "Level", "layer": "Water"}]})",
         R"(content/scenes/Level1.json: /objects/0/layer: expected a layer of the project settings, no layer "Water")"},
        {"scenes/Level1.json", R"({"objects": [{"name": "Level", "tag": "Boss"}]})",
         R"(content/scenes/Level1.json: /objects/0/tag: expected a tag of the project settings, no tag "Boss")"},
        {"scenes/Level1.json", R"({"objects": {"name": "Level"}})",
         R"(content/scenes/Level1.json: /objects: expected a list of objects (got {"name":"Level"}))"},
        {"sprites/bad.json", R"({"palette": {"a": "#000000"}, "rows": ["aa", "aaa"]})",
         R"(content/sprites/bad.json: /rows/1: expected a row of 2 characters (got "aaa"))"},
        {"sprites/bad.json", R"({"palette": {"a": "#000000"}, "rows": ["aa", "ab"]})",
         "content/sprites/bad.json: /rows/1: expected a palette key at column 1 (got 'b')"},
        {"sprites/bad.json", R"({"palette": {"a": "black"}, "rows": ["a"]})",
         R"(content/sprites/bad.json: /palette/a: expected "#rrggbb", "#rrggbbaa" or "transparent" (got "black"))"},
        {"sprites/bad.png", "not a picture",
         "content/sprites/bad.png: /: expected a PNG image (got ..."},
        {"project.json", R"({"layers": ["CellTool"], "tags": ["Untagged"]})",
         R"(content/project.json: /layers: expected a list of names starting with "Default" (got ["CellTool"]))"},
    };
    for (const Case& c : cases) {
        // A new folder and a new database for each case, so that one broken file cannot add its
        // fault to the next case.
        fixtures::ContentFolder broken;
        WriteValidContent(broken);
        broken.Write(c.file, c.text);
        ContentDatabase loaded;
        EXPECT_FALSE(loaded.Load(broken.root(), types)) << c.file << ": " << c.text;
        const std::vector<std::string>& errors = loaded.Errors();
        // One mistake must give exactly one message, without follow-on faults from whatever
        // depends on the broken part. Asserted, because the first error is read next.
        ASSERT_EQ(errors.size(), 1u) << c.text << "\n" << (errors.empty() ? "" : errors[0]);
        std::string expected = c.error;
        // Only the start of these messages is compared; the dots are a mark of this table and are
        // cut off first.
        if (expected.ends_with("...")) {
            expected.resize(expected.size() - 3);
            EXPECT_EQ(errors[0].substr(0, expected.size()), expected);
        } else {
            EXPECT_EQ(errors[0], expected);
        }
    }
}

// A sprite wider or taller than a GPU texture can be would fail to upload and draw black: it is
// refused at load, from pixel art and from PNG alike.
TEST_F(ContentTest, SpritesBeyondTheTextureBoundAreFaults) {
    // Taken from the limit itself, so the test follows if the bound changes.
    const int side = ContentLimits::MaxSpriteSide;
    const std::string most = std::to_string(side);
    const std::string over = std::to_string(side + 1);
    struct Case {
        std::string file, text, error;
    };
    // One character more than the bound, with its JSON quotes.
    const std::string wideRow = "\"" + std::string(side + 1, 'a') + "\"";
    std::string tallRows = "\"a\"";
    // With the row already there, this makes one more than the bound.
    for (int i = 0; i < side; ++i) tallRows += ", \"a\"";
    // Pixel art is reported at its rows, while a PNG has no JSON inside, so its pointer is "/".
    // The PNG case has no text because its pixels are generated in the loop.
    const Case cases[] = {
        {"sprites/wide.json", R"({"palette": {"a": "#000000"}, "rows": [)" + wideRow + "]}",
         "content/sprites/wide.json: /rows: expected a sprite of at most " + most + " x " + most +
             " pixels (got " + over + " x 1)"},
        {"sprites/tall.json", R"({"palette": {"a": "#000000"}, "rows": [)" + tallRows + "]}",
         "content/sprites/tall.json: /rows: expected a sprite of at most " + most + " x " + most +
             " pixels (got 1 x " + over + ")"},
        {"sprites/wide.png", "",
         "content/sprites/wide.png: /: expected a sprite of at most " + most + " x " + most +
             " pixels (got " + over + " x 2)"},
    };
    for (const Case& c : cases) {
        fixtures::ContentFolder broken;
        WriteValidContent(broken);
        if (c.file.ends_with(".png")) {
            // Two rows of four bytes per pixel. The cast comes first so that the product is
            // computed as size_t and not as int.
            const std::vector<unsigned char> pixels(static_cast<size_t>(side + 1) * 2 * 4, 255);
            const std::string path = (broken.root() / c.file).string();
            ASSERT_TRUE(
                stbi_write_png(path.c_str(), side + 1, 2, 4, pixels.data(), (side + 1) * 4));
        } else {
            broken.Write(c.file, c.text);
        }
        ContentDatabase loaded;
        EXPECT_FALSE(loaded.Load(broken.root(), types)) << c.file;
        // Comparing the whole list also proves that the oversized sprite causes no second fault.
        EXPECT_EQ(loaded.Errors(), std::vector<std::string>{c.error});
    }
    // At the bound itself a sprite loads.
    folder.Write("sprites/strip.json",
                 R"({"palette": {"a": "#000000"}, "rows": [")" + std::string(side, 'a') + "\"]}");
    // Uses the fixture's own folder, which the broken cases above never touched.
    ASSERT_TRUE(Load()) << AllErrors();
    EXPECT_EQ(content.FindSprite("strip")->width, side);
}

// The texts' fonts ship in the content: every fonts/*.ttf is read and checked at load, and
// fonts/fonts.json names the font of each text style; a font that is missing or cannot be read
// is a fault naming its file.
TEST_F(ContentTest, FontsComeFromTheContentByStyle) {
    namespace fs = std::filesystem;
    // The font is read from the source tree, so the test runs against a real TrueType file.
    const fs::path shipped = fs::path(PICKFALL_SOURCE_DIR) / "content" / "fonts" / "DejaVuSans.ttf";
    // The folder has to be made first, since copy_file does not create it, and copy_file fails
    // when the target exists, so call this once per content folder. The copy is named sans.ttf,
    // which makes "sans" its id whatever the font calls itself.
    const auto writeFonts = [&](const fixtures::ContentFolder& into, const std::string& styles) {
        fs::create_directories(into.root() / "fonts");
        fs::copy_file(shipped, into.root() / "fonts" / "sans.ttf");
        into.Write("fonts/fonts.json", styles);
    };
    writeFonts(folder, R"({"regular": "sans", "bold": "sans"})");
    ASSERT_TRUE(Load()) << AllErrors();
    const FontFile* sans = content.FindFont("sans");
    ASSERT_TRUE(sans);
    // The whole file is kept in memory, byte for byte.
    EXPECT_EQ(sans->bytes.size(), fs::file_size(shipped));
    EXPECT_EQ(sans->file, "content/fonts/sans.ttf");
    // Two styles may share one font, and both then give the same object.
    EXPECT_EQ(content.StyleFont(FontStyles::Regular), sans);
    EXPECT_EQ(content.StyleFont(FontStyles::Bold), sans);
    EXPECT_EQ(content.FindFont("serif"), nullptr);

    struct Case {
        const char* styles;
        const char* file;  // written with `text` when set
        const char* text;
        const char* error;
    };
    // The first three faults lie in the style table, the last two in a font file. A style that
    // names an unreadable font is reported once, at the font. The empty font is a fault although
    // no style names it.
    const Case cases[] = {
        {R"({"regular": "sans", "bold": "sans_bold"})", nullptr, nullptr,
         "content/fonts/fonts.json: /bold: expected a font of content/fonts (got no file "
         "content/fonts/sans_bold.ttf)"},
        {R"({"regular": "sans", "italic": "sans"})", nullptr, nullptr,
         R"(content/fonts/fonts.json: /italic: expected "regular" or "bold", no font style "italic")"},
        {R"({"regular": 3})", nullptr, nullptr,
         "content/fonts/fonts.json: /regular: expected a font name (got 3)"},
        {R"({"regular": "sans", "bold": "broken"})", "fonts/broken.ttf", "not a font",
         "content/fonts/broken.ttf: /: expected a TrueType font (got 10 bytes that are none)"},
        {R"({"regular": "sans"})", "fonts/empty.ttf", "",
         "content/fonts/empty.ttf: /: expected a TrueType font (got 0 bytes that are none)"},
    };
    for (const Case& c : cases) {
        fixtures::ContentFolder broken;
        WriteValidContent(broken);
        writeFonts(broken, c.styles);
        // Tests the file and not the text, since an empty text is a valid case and still has to be
        // written.
        if (c.file) broken.Write(c.file, c.text);
        ContentDatabase loaded;
        EXPECT_FALSE(loaded.Load(broken.root(), types)) << c.styles;
        EXPECT_EQ(loaded.Errors(), std::vector<std::string>{c.error});
    }
}

TEST_F(ContentTest, AllFaultsAreCollectedAndLogged) {
    // Two faults in one record and one in its neighbour. Coins is an int, so 1.5 is refused, not
    // rounded.
    folder.Write("config/x.json", R"([{"type": "Block", "id": "a", "Health": "x", "Coins": 1.5},
                                      {"type": "Nothing", "id": "b"}])");
    folder.Write("templates/t.json", R"({"components": [{"type": "Nope"}, {"type": "Marker",
                                        "amount": true}]})");
    folder.Remove("project.json");
    EXPECT_FALSE(Load());
    // The order follows the stages of loading: the project settings, then the type and id of each
    // record, then the records' fields, then the templates. That is why /1/type comes before
    // /0/Health although it is written after it.
    EXPECT_EQ(content.Errors(),
              (std::vector<std::string>{
                  "content/project.json: /: expected a readable file (got none)",
                  "content/config/x.json: /1/type: expected a record type, no "
                  "type \"Nothing\"",
                  "content/config/x.json: /0/Health: expected a float (got \"x\")",
                  "content/config/x.json: /0/Coins: expected an int (got 1.5)",
                  "content/templates/t.json: /components/0/type: expected a "
                  "component type, no type \"Nope\"",
                  "content/templates/t.json: /components/1/amount: expected an "
                  "int (got true)",
              }));
    // The program's check loads on its own and logs each fault as an error.
    LogCapture log;
    // The capture begins after the first load, so it holds only the lines of this one. The folder
    // is unchanged, so the same faults must come back in the same order.
    EXPECT_FALSE(ContentDatabase::CheckContent(folder.root(), types));
    // Asserted, because the loop reads both lists by the same index.
    ASSERT_EQ(log.Lines().size(), content.Errors().size());
    for (size_t i = 0; i < log.Lines().size(); ++i) {
        EXPECT_EQ(log.Lines()[i].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[i].text, content.Errors()[i]);
    }
}

TEST_F(ContentTest, AMissingContentFolderIsAFault) {
    ContentDatabase missing;
    EXPECT_FALSE(missing.Load(folder.root() / "nowhere", types));
    ASSERT_EQ(missing.Errors().size(), 1u);
    // Finding the text by rfind at position 0 tests for a prefix; the rest of the message is left
    // open.
    EXPECT_EQ(missing.Errors()[0].rfind("nowhere: expected a content folder", 0), 0u);
}

TEST_F(ContentTest, ProjectSettingsNameTheLayers) {
    folder.Write(
        "project.json",
        R"({"layers": ["Default", "CellTool", "UI"], "tags": ["Untagged", "FinishChest"]})");
    ASSERT_TRUE(Load()) << AllErrors();
    const Layers& layers = content.layers();
    // A layer's index is its place in the list, starting at 0, and -1 stands for a name that is
    // not there.
    EXPECT_EQ(layers.IndexOf("Default"), 0);
    EXPECT_EQ(layers.IndexOf("UI"), 2);
    EXPECT_EQ(layers.IndexOf("Water"), -1);
    EXPECT_EQ(layers.NameOf(1), "CellTool");
    // Each known layer sets the bit of its index: 1 << 1 and 1 << 2 make 0b110. The unknown
    // "Water" adds nothing.
    EXPECT_EQ(layers.Mask({"CellTool", "UI", "Water"}), 0b110u);
    EXPECT_TRUE(content.project().HasTag("FinishChest"));
    EXPECT_FALSE(content.project().HasTag("Boss"));
}

TEST_F(ContentTest, ProjectSettingsReadTheCollisionMatrixWhereverItIsListed) {
    // Listed before the layers it names.
    folder.Write("project.json", R"({"collisions": {"ignore": [["Default", "Ghost"],
        ["Ghost", "Ghost"]]}, "layers": ["Default", "CellTool", "Ghost"], "tags": ["Untagged"]})");
    ASSERT_TRUE(Load()) << AllErrors();
    // This reference is to the settings of the current load; it is not read again after the reload
    // below.
    const std::vector<CollisionMatrix::Pair>& ignored = content.project().collisions().ignored;
    ASSERT_EQ(ignored.size(), 2u);
    // Pairs hold layer indices, not names: Default is 0 and Ghost is 2. A layer may also be paired
    // with itself, as in the second pair.
    EXPECT_EQ(ignored[0].layerA, 0);
    EXPECT_EQ(ignored[0].layerB, 2);
    EXPECT_EQ(ignored[1].layerA, 2);
    EXPECT_EQ(ignored[1].layerB, 2);

    folder.Write("project.json", R"({"layers": ["Default"], "tags": ["Untagged"]})");
    ASSERT_TRUE(Load()) << AllErrors();
    // A file without the "collisions" key ignores no pairs, and those of the previous load are
    // gone.
    EXPECT_TRUE(content.project().collisions().ignored.empty());
}

TEST_F(ContentTest, ABadCollisionMatrixNamesWhereItIsWrong) {
    // Each text becomes the value of "collisions". In the pointer /collisions/ignore/0/1 the 0 is
    // the first pair and the 1 its second name.
    const char* cases[][2] = {
        {R"({"ignore": [["Default", "Nope"]]})",
         R"(content/project.json: /collisions/ignore/0/1: expected a layer named in "layers" (got "Nope"))"},
        {R"({"ignore": [["Default", 3]]})",
         R"(content/project.json: /collisions/ignore/0/1: expected a layer named in "layers" (got 3))"},
        {R"({"ignore": [["Default"]]})",
         R"(content/project.json: /collisions/ignore/0: expected a pair of layer names (got ["Default"]))"},
        {R"({"ignore": "Default"})",
         R"(content/project.json: /collisions/ignore: expected a list of pairs of layer names (got "Default"))"},
        {R"({"skip": []})",
         R"(content/project.json: /collisions/skip: expected "ignore", no setting "skip")"},
        {R"([1])",
         R"(content/project.json: /collisions: expected an object with "ignore" (got [1]))"},
    };
    for (const auto& [text, message] : cases) {
        // The missing "tags" key is not a fault, so the single error below comes from the matrix
        // alone.
        folder.Write(
            "project.json",
            std::string(R"({"layers": ["Default", "Ghost"], "collisions": )") + text + "}");
        EXPECT_FALSE(Load()) << text;
        ASSERT_EQ(content.Errors().size(), 1u) << AllErrors();
        EXPECT_EQ(content.Errors()[0], message);
    }
    // The pairs understood beside a bad one are kept.
    folder.Write("project.json", R"({"layers": ["Default", "Ghost"],
        "collisions": {"ignore": [["Ghost", "Nope"], ["Ghost", "Ghost"]]}})");
    EXPECT_FALSE(Load());
    // The load fails as a whole, yet the good pair (Ghost, Ghost) can still be read, as index 1
    // twice.
    ASSERT_EQ(content.project().collisions().ignored.size(), 1u);
    EXPECT_EQ(content.project().collisions().ignored[0].layerA, 1);
    // Against faulty layers only the layers are a fault.
    folder.Write("project.json", R"({"layers": ["Ghost"],
        "collisions": {"ignore": [["Ghost", "Ghost"]]}})");
    EXPECT_FALSE(Load());
    // The list lacks "Default" at its start. Checking the pairs against it would only repeat that
    // fault under another name.
    ASSERT_EQ(content.Errors().size(), 1u) << AllErrors();
    EXPECT_EQ(content.Errors()[0].rfind("content/project.json: /layers: ", 0), 0u);
}

// What a watcher of a running scene is told: the files of what the scene looked up, with every
// file those refer to, and nothing while tracking is off.
TEST_F(ContentTest, TrackedLookupsNameTheirFilesAndEveryFileTheyReferTo) {
    // This scene reaches content in two ways: by building on a template and through a component
    // field that names a record.
    folder.Write("scenes/Level2.json", R"({"objects": [{"template": "cell_dirt", "name": "A"},
        {"name": "B", "components": [{"type": "Marker", "cell": "stone"}]}]})");
    ASSERT_TRUE(Load()) << AllErrors();
    // Looked up before tracking begins; it must leave no trace to be reported later.
    content.FindScene("Level2");
    EXPECT_TRUE(content.TakeUsedFiles().empty()) << "tracking is off";

    content.TrackUse(true);
    content.FindScene("Level2");
    // The template the scene builds on names the dirt block, whose file names the template; the
    // stone block names the pick sprite. Nothing names a record of the tools' file.
    using Paths = std::vector<std::filesystem::path>;
    // Paths are relative to the content folder, sorted, and listed once each. The block file and
    // the template refer to each other, so following the references has to stop at files already
    // seen.
    EXPECT_EQ(content.TakeUsedFiles(), (Paths{"config/b_blocks.json", "scenes/Level2.json",
                                              "sprites/pick.json", "templates/cell_dirt.json"}));
    // Taking the list also empties it.
    EXPECT_TRUE(content.TakeUsedFiles().empty());
    // Goes through several files: the catalog names tools, the tools name blocks, and the blocks
    // name the sprite and the template.
    content.FindRecord<Catalog>("main");
    EXPECT_EQ(content.TakeUsedFiles(),
              (Paths{"config/a_tools.json", "config/b_blocks.json", "config/c_catalog.json",
                     "sprites/pick.json", "templates/cell_dirt.json"}));
    // A sprite refers to nothing else, so its own file is the whole answer.
    content.FindSprite("pick");
    EXPECT_EQ(content.TakeUsedFiles(), (Paths{"sprites/pick.json"}));
}

// A fresh load adopted in place of the old one: lookups find the new definitions, the old ones
// stay whole for whatever still points at them, and tracking goes on.
TEST_F(ContentTest, AnAdoptedLoadReplacesTheDefinitionsAndKeepsTheOldOnesWhole) {
    ASSERT_TRUE(Load()) << AllErrors();
    content.TrackUse(true);
    const Tool* oldPick = content.FindRecord<Tool>("pick");
    const Template* oldScene = content.FindScene("Level1");
    // Discards what the two lookups above recorded, so that the last check sees only what is
    // looked up after the adoption.
    content.TakeUsedFiles();
    folder.Write("config/a_tools.json", R"([
        {"type": "Tool", "id": "pick", "Level": 5, "favourite": "stone"},
        {"type": "Tool", "id": "dirt"}, {"type": "Block", "id": "clay"}])");
    // The new load is made in a database of its own and adopted only once it has succeeded, so the
    // definitions in use are not disturbed while it runs.
    auto fresh = std::make_unique<ContentDatabase>();
    ASSERT_TRUE(fresh->Load(folder.root(), types));
    // Ownership moves in, and fresh is empty from here on.
    content.Adopt(std::move(fresh));

    const Tool* pick = content.FindRecord<Tool>("pick");
    ASSERT_TRUE(pick);
    // The old tool is still alive, so the new one must have another address.
    EXPECT_NE(pick, oldPick);
    EXPECT_EQ(pick->Level, 5);
    EXPECT_EQ(oldPick->Level, 2);
    // Following a reference from the old tool must work too: the old stone block is kept along
    // with it.
    EXPECT_EQ(oldPick->favourite->Health, 250);
    EXPECT_TRUE(oldScene->isValid());
    // The new pick's file, and what it names, from the new load.
    EXPECT_EQ(content.TakeUsedFiles(), (std::vector<std::filesystem::path>{
                                           "config/a_tools.json", "config/b_blocks.json",
                                           "sprites/pick.json", "templates/cell_dirt.json"}));
}

}  // namespace
}  // namespace engine
