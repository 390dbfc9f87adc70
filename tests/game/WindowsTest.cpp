// The level interface as the game ships it: the windows shown and hidden through the level's run,
// their texts and number formats, and the buttons' routes to the level and the game manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/GameTest.h"
#include "game/core/DontDestroyGameData.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/core/ObjectExtension.h"
#include "game/data/ToolMineConfig.h"
#include "game/field/CellToolMineController.h"
#include "game/field/GridController.h"
#include "game/field/ToolMineController.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWindowStart.h"
#include "game/ui/UIWindowToolUnlock.h"

namespace game {
namespace {

// The fixed step that Frames hands to the engine, so what a test sees after a number of frames
// does not depend on measured time.
constexpr float Dt = 1.0f / 30.0f;
// Must match the root object's name in the scenes WriteLevel builds, because Object looks the
// interface up by it.
constexpr const char* UiRoot = "-----UI-----";

// Reads a shipped content file from the source tree. A file that cannot be opened gives an empty
// string and no failure here, so a wrong path shows up later, when the content is loaded or a
// window is looked up.
std::string ReadSource(const std::string& relative) {
    std::ifstream file(std::string(PICKFALL_SOURCE_DIR) + "/content/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A level scene with the shipped interface template, the session data of a loading scene kept
// alive beside it, and a second level for the next-level button.
class WindowsTest : public fixtures::GameTest {
  protected:
    // All content is put in place here because Start loads it before it looks up the database
    // record or opens a scene.
    WindowsTest() {
        for (const char* file :
             {"templates/ui_level.json", "templates/ui_guide.json", "templates/ui_pause.json",
              "templates/ui_pause_button.json", "templates/ui_settings.json"}) {
            content.Write(file, ReadSource(file));
        }
        for (const char* sprite :
             {"ui_coin", "ui_disc", "ui_hand", "tool_pickaxe_1", "tool_pickaxe_2"}) {
            const std::string file = std::string("sprites/") + sprite + ".json";
            content.Write(file, ReadSource(file));
        }
        // Two one-pixel sprites stand for the blocks of the win window: the levels name stone_face
        // in blockUnlook, and grass_bg is the background case in which the label stays hidden.
        content.Write("sprites/grass_bg.json", R"({"palette": {"g": "#40a040"}, "rows": ["g"]})");
        content.Write("sprites/stone_face.json", R"({"palette": {"s": "#808080"}, "rows": ["s"]})");
        // MaxLevels is 2 to agree with the two numbered levels below, which makes Level2 the end
        // of the route. Start finds the second record by its id, "database", and that record
        // refers to the first as "loading".
        content.Write("config/records.json", R"([
            {"type": "LoadingConfig", "id": "loading", "MaxLevels": 2},
            {"type": "DataBase", "id": "database", "LoadingData": "loading"}])");
        WriteLevel("Level1", 1, true);
        WriteLevel("Level2", 2, true);
        // Has the same level number as Level1 but no camera object, for the test of a play button
        // pressed in an incomplete scene.
        WriteLevel("LevelNoCamera", 1, false);
    }
    // Objects saved with DontDestroyOnLoad are meant to outlive a scene, so they are destroyed
    // here to keep one test's session out of the next. Entries whose object is already gone are
    // skipped.
    ~WindowsTest() override {
        for (const auto& object : ObjectExtension::GetSavedObjects()) {
            if (object) ObjectExtension::Destory(object.Get());
        }
    }

    // Joins raw JSON pieces around the two things that vary: the level number, so 2 gives
    // "currentLevel": 2, and the camera object, which is left out when isWithCamera is false. The
    // minMoney of 5 is the amount a poorer player is raised to, as the Level2 test with 0 coins
    // shows.
    void WriteLevel(const std::string& scene, int level, bool isWithCamera) {
        content.Write("scenes/" + scene + ".json", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "Level", "components": [{"type": "LevelController", "currentLevel": )" +
                                                       std::to_string(level) + R"(,
                "minMoney": 5, "blockUnlook": "stone_face"}]},
            {"name": "Player", "components": [{"type": "PlayerController"}]},)" +
                                                       (isWithCamera ? R"(
            {"name": "Camera", "components": [{"type": "CameraController"}]},)"
                                                                     : "") +
                                                       R"(
            {"name": "-----UI-----", "template": "ui_level"}]})");
    }

    // Loads the content, keeps a session alive with `coins` coins and runs `scene` to the end
    // of the level's initialisation.
    void Start(float coins, const std::string& scene = "Level1") {
        // The order matters: content before the record lookup, and the session filled and saved
        // from destruction before the scene loads, since the level's initialisation already reads
        // the coins.
        LoadContent();
        engine::GameObject* holder = engine.CreateObject("DontDestroyGameData");
        // A borrowed pointer: the component on the holder owns the data, so session is good for as
        // long as that object lives.
        session = holder->AddComponent<DontDestroyGameData>()->GameData.get();
        session->DataBase = engine.content().FindRecord<DataBase>("database");
        session->PlayerData.SetCoins(coins);
        ObjectExtension::DontDestroyOnLoad(holder);
        // A failed ASSERT leaves Start but not the test that called it, so the lines after Start
        // still run.
        ASSERT_TRUE(engine.scenes().LoadSceneNow(scene));
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(Dt);
    }

    // An object of the interface by its path below the root, shown or not.
    engine::GameObject& Object(const std::string& path) {
        // The root is looked up afresh on each call, so a path finds the object of the current
        // scene after a reload. An empty path is used for the root itself, where the canvas is.
        engine::GameObject* root = engine.Find(UiRoot);
        engine::Transform* found = root ? root->transform().Find(path) : nullptr;
        EXPECT_NE(found, nullptr) << path;
        // Throwing after the recorded failure lets the helpers use the result without a null
        // check; GoogleTest reports the exception and ends that test.
        if (!found) throw std::runtime_error("no interface object " + path);
        return found->gameObject();
    }
    // Reads the window's own flag, which is the one the manager switches, and not whether its
    // parents are active.
    bool IsShown(const std::string& window) { return Object(window).activeSelf(); }
    // The windows shown, in the template's order.
    std::vector<std::string> Shown() {
        // The result follows this list and not the order of opening, so a start window opened
        // after the game window is still expected second. A window missing from the list would go
        // unnoticed, and one missing from the template makes Object throw.
        std::vector<std::string> shown;
        for (const char* window : {"WindowGame", "WindowStart", "WindowFailed", "WindowWin",
                                   "WindowToolUnlock", "WindowDebug"}) {
            if (IsShown(window)) shown.emplace_back(window);
        }
        return shown;
    }
    const std::string& TextOf(const std::string& path) {
        // Returns the live string of the component, so a later change to the text shows through a
        // kept reference. The object at the path must have a Text.
        return Object(path).GetComponent<engine::Text>()->text;
    }
    // Calls the button's handler directly, without a simulated pointer, so the button's place on
    // the screen plays no part.
    void Press(const std::string& path) { Object(path).GetComponent<engine::Button>()->Click(); }
    // A slot of the level's grid with a tool in it, so that play is available from the next frame.
    void PutToolInASlot() {
        // Call it after Start, because the grid is handed to the LevelController that the loaded
        // scene created.
        engine::GameObject* gridObject = engine.CreateObject("Grid");
        auto* grid = gridObject->AddComponent<GridController>();
        engine::GameObject* slotObject = engine.CreateObject("Slot", &gridObject->transform());
        auto* slot = slotObject->AddComponent<CellToolMineController>();
        slot->currentToolMine = engine.CreateObject("Tool", &slotObject->transform())
                                    ->AddComponent<ToolMineController>();
        // The slot is entered in the grid's list by hand; being a child of the grid object is not
        // relied on.
        grid->listCellToolMines.emplace_back(slot);
        LevelController::Instance->grid = grid;
        Frames(1);
    }
    // Ask for the manager again after a scene load instead of keeping the reference, since the new
    // scene brings its own.
    UIManager& Manager() { return *UIManager::Instance; }

    // Null until Start, and replaced by each further Start in the same test.
    GameData* session = nullptr;
    using Names = std::vector<std::string>;
};

// The 12.5 coins are above the level's minimum of 5, so the amount reaches the window unchanged,
// fraction included.
TEST_F(WindowsTest, LevelInitialisationShowsTheStartWindowWithTheLevelAndTheCoins) {
    Start(12.5f);
    EXPECT_EQ(Shown(), Names{"WindowStart"});
    EXPECT_EQ(TextOf("WindowStart/TopBar/TextLevel"), "LEVEL 1");
    EXPECT_EQ(TextOf("WindowStart/CoinsPanel/TextCoinsCount"), "12.5");
}

// The number is written without padding, "LEVEL 2" and not "LEVEL 02".
TEST_F(WindowsTest, TheStartWindowShowsTheLevelNumberWithoutFill) {
    Start(0, "Level2");
    EXPECT_EQ(TextOf("WindowStart/TopBar/TextLevel"), "LEVEL 2");
    // The level's minimum was topped up silently before "LevelInit" refreshed the window.
    EXPECT_EQ(TextOf("WindowStart/CoinsPanel/TextCoinsCount"), "5");
}

TEST_F(WindowsTest, CoinTextsFollowChangedCoinsInTheCoinFormat) {
    Start(5);
    // The start window is already open after Start; opening the game window too, and giving it a
    // frame, lets one coin event be checked in both texts.
    Manager().OnShowUIWindowGame(true);
    Frames(1);
    const struct {
        float coins;
        const char* text;
    } cases[] = {{150, "150"}, {12.5f, "12.5"}, {0.1f, "0.1"}, {1234567, "1234567"}, {0, "0"}};
    for (const auto& c : cases) {
        // SetCoins raises no event and ModifyCoins does, so the pair reaches the exact amount and
        // still refreshes the texts. Starting from 0 also keeps 0.1 free of rounding from the case
        // before. In the last case a change of 0 must still raise the event, or the texts would
        // keep "1234567".
        session->PlayerData.SetCoins(0);
        session->PlayerData.ModifyCoins(c.coins);
        EXPECT_EQ(TextOf("WindowStart/CoinsPanel/TextCoinsCount"), c.text) << c.coins;
        EXPECT_EQ(TextOf("WindowGame/CoinsPanel/TextCoins"), c.text) << c.coins;
    }
}

TEST_F(WindowsTest, AHiddenStartWindowMissesCoinChangesUntilTheNextEvent) {
    Start(5);
    Manager().OnShowUIWindowStart(false);
    // The hidden window misses this event and showing it does not read the coins again, so it
    // still says 5. The next event brings the full total, 5 + 10 + 1 = 16.
    session->PlayerData.ModifyCoins(10);
    Manager().OnShowUIWindowStart(true);
    EXPECT_EQ(TextOf("WindowStart/CoinsPanel/TextCoinsCount"), "5");
    session->PlayerData.ModifyCoins(1);
    EXPECT_EQ(TextOf("WindowStart/CoinsPanel/TextCoinsCount"), "16");
}

TEST_F(WindowsTest, TheGameWindowReadsTheCoinsWhenItFirstBecomesActive) {
    Start(5);
    session->PlayerData.SetCoins(42);  // no event: only the window's first activation reads it
    Manager().OnShowUIWindowGame(true);
    Frames(1);
    EXPECT_EQ(TextOf("WindowGame/CoinsPanel/TextCoins"), "42");
}

TEST_F(WindowsTest, PlayStartsTheLevelThenShowsTheGameWindowThenHidesTheStartWindow) {
    Start(5);
    Names shownAtLevelStart;
    // A plain component serves as the owner of the subscription, the key by which it is removed
    // again.
    engine::Component* owner = engine.CreateObject("Probe")->AddComponent<engine::Component>();
    // The handler runs inside the button's click, so it records which windows are open at the
    // moment the level starts, before the switch is finished.
    EventManager::Subscribe(owner, [&](std::string_view id, const std::any&, const std::any&) {
        if (id == EventManager::LevelStart) shownAtLevelStart = Shown();
    });
    PutToolInASlot();
    Press("WindowStart/ButtonPlay");
    // The handler refers to a local of this test, so it is removed before that local goes away.
    EventManager::Unsubscribe(owner);
    EXPECT_EQ(shownAtLevelStart, Names{"WindowStart"});
    EXPECT_TRUE(LevelController::Instance->IsActive());
    EXPECT_EQ(Shown(), Names{"WindowGame"});
}

TEST_F(WindowsTest, PlayWithoutACompleteSceneDoesNothing) {
    // Opened before Start so that messages from loading the incomplete scene are captured as well.
    engine::LogCapture log;
    Start(5, "LevelNoCamera");
    // Shown by hand so that the test does not depend on the incomplete level having opened it.
    Manager().OnShowUIWindowStart(true);
    Press("WindowStart/ButtonPlay");
    EXPECT_FALSE(LevelController::Instance->IsActive());
    EXPECT_EQ(Shown(), Names{"WindowStart"});
    EXPECT_TRUE(log.Contains("ButtonPlay Error: Nothing CameraController.Instance"));
}

TEST_F(WindowsTest, TheResultWindowsShowTheLevelPurseEachTimeTheyOpen) {
    Start(5);
    const struct {
        const char* window;
        float purse;
        const char* text;
    } cases[] = {{"WindowFailed", 0, "0"},
                 {"WindowWin", 37, "37"},
                 {"WindowWin", 12.5f, "12.5"},
                 {"WindowFailed", 8, "8"}};
    for (const auto& c : cases) {
        session->LevelData.SetCoins(c.purse);
        // Closing first makes the next line a real opening. WindowWin is still open from the 37
        // case when the 12.5 case begins, and the text is taken from the purse when the window
        // opens.
        Object(c.window).SetActive(false);
        Object(c.window).SetActive(true);
        EXPECT_EQ(TextOf(std::string(c.window) + "/Panel/CoinsRow/TextLevelCoins"), c.text)
            << c.window << " " << c.purse;
    }
}

TEST_F(WindowsTest, TheShippedDisplaysShowTheRouteTheLevelAndTheLeaderboardOfTheResult) {
    Start(5, "Level2");
    for (int place = 1; place <= 10; ++place) {
        // Ten rivals at 100 all rank above the player's result of 5, so the player is eleventh,
        // and with nobody below, the Low1 line shows dashes.
        session->HighScoresData.items.push_back({place, "Rival" + std::to_string(place), 100});
    }
    // Level 2 is the last of the two: the route ends there.
    EXPECT_EQ(TextOf("WindowStart/TopBar/LevelRoute/StopA/Text"), "1");
    EXPECT_EQ(TextOf("WindowStart/TopBar/LevelRoute/StopB/Text"), "2");
    EXPECT_EQ(TextOf("WindowStart/TopBar/LevelRoute/StopD/Text"), "");
    // The level is entered through the play button so that the failure below happens to a running
    // level.
    PutToolInASlot();
    Press("WindowStart/ButtonPlay");
    Frames(1);
    EXPECT_EQ(TextOf("WindowGame/ProgressLine/Badge/TextLevel"), "2");
    engine::LogCapture log;
    LevelController::Instance->OnLevelFailed();
    const std::string table = "WindowFailed/Panel/HighScoresTable/";
    EXPECT_EQ(TextOf(table + "Top1/Name"), "Rival1");
    EXPECT_EQ(TextOf(table + "Your/Place"), "11");
    EXPECT_EQ(TextOf(table + "Your/Score"), "5");
    EXPECT_EQ(TextOf(table + "Low1/Place"), "-----");
    // Any error logged while the result is shown fails the test; lower levels are let through.
    for (const auto& line : log.Lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

TEST_F(WindowsTest, TheWinWindowShowsTheUnlockedBlockAndItsLabelUnlessItIsTheBackground) {
    Start(5);
    const engine::Sprite* stone = engine.content().FindSprite("stone_face");
    const engine::Sprite* grass = engine.content().FindSprite("grass_bg");
    // Both sprites must exist, because a null one would silently turn its case into the third, the
    // one without a block.
    ASSERT_TRUE(stone && grass);
    const struct {
        const engine::Sprite* block;
        bool isImageShown;
        bool isLabelShown;
    } cases[] = {{stone, true, true}, {grass, true, false}, {nullptr, false, false}};
    for (const auto& c : cases) {
        // The window is closed and opened again after the block is changed, so that it takes up
        // the new one.
        LevelController::Instance->blockUnlook = c.block;
        Manager().OnShowUIWindowWin(false);
        Manager().OnShowUIWindowWin(true);
        const std::string name = c.block ? c.block->name : "none";
        engine::GameObject& image = Object("WindowWin/Panel/BlockUnlockImage");
        EXPECT_EQ(image.activeSelf(), c.isImageShown) << name;
        EXPECT_EQ(Object("WindowWin/Panel/TextNewBlock").activeSelf(), c.isLabelShown) << name;
        if (c.block) {
            EXPECT_EQ(image.GetComponent<engine::Image>()->sprite.Get(), c.block);
        }
    }
}

TEST_F(WindowsTest, TheToolUnlockedWindowReplacesTheStartWindowWithTierAndIcon) {
    Start(5);
    // The two configurations differ in the rotate flag, which decides about which axis the icon is
    // turned by half a turn: x when it is set, y when it is not.
    ToolMineConfig turned;
    turned.sprite = engine.content().FindSprite("tool_pickaxe_1");
    turned.isRotateSptite = true;
    ToolMineConfig plain;
    plain.sprite = engine.content().FindSprite("tool_pickaxe_2");
    engine::GameObject& icon = Object("WindowToolUnlock/Panel/ImageTool");
    auto* image = icon.GetComponent<engine::Image>();
    // Compares turns as quaternions, because several sets of angles describe the same turn. A
    // quaternion and its negative are also the same turn, hence the absolute value: 1 means equal,
    // while half turns about x and about y give 0.
    auto expectAngles = [&](engine::Vec3 expected) {
        const engine::Quat want = engine::QuatFromEuler(expected);
        EXPECT_NEAR(std::abs(glm::dot(icon.transform().rotation(), want)), 1, 1e-5f);
    };

    // This single call both opens the unlock window and hides the start window that Start left
    // open.
    Manager().OnShowUIWindowToolUnlock(true, &turned, 5);
    EXPECT_EQ(Shown(), Names{"WindowToolUnlock"});
    EXPECT_EQ(TextOf("WindowToolUnlock/Panel/TierText"), "TIER 5 \nTOOL UNLOCKED");
    EXPECT_EQ(image->sprite.Get(), turned.sprite.Get());
    expectAngles({180, 0, 0});

    // Called with the window still open: tier, sprite and turn must all be replaced without
    // closing it first.
    Manager().OnShowUIWindowToolUnlock(true, &plain, 2);
    EXPECT_EQ(TextOf("WindowToolUnlock/Panel/TierText"), "TIER 2 \nTOOL UNLOCKED");
    EXPECT_EQ(image->sprite.Get(), plain.sprite.Get());
    expectAngles({0, 180, 0});

    // Without a configuration the icon keeps its sprite and its turn.
    Manager().OnShowUIWindowToolUnlock(true, nullptr, 3);
    EXPECT_EQ(TextOf("WindowToolUnlock/Panel/TierText"), "TIER 3 \nTOOL UNLOCKED");
    EXPECT_EQ(image->sprite.Get(), plain.sprite.Get());
    expectAngles({0, 180, 0});
}

TEST_F(WindowsTest, ClosingTheToolUnlockedWindowAlwaysShowsTheStartWindow) {
    Start(5);
    Manager().OnShowUIWindowGame(true);
    // The start window is already hidden before the unlock window opens, so its return comes from
    // the close button and not from restoring an earlier state. The game window is left as it was.
    Manager().OnShowUIWindowStart(false);
    Manager().OnShowUIWindowToolUnlock(true, nullptr, 2);
    Press("WindowToolUnlock/Panel/ButtonCloseToolUnlock");
    EXPECT_EQ(Shown(), (Names{"WindowGame", "WindowStart"}));
}

// These calls do not close one another's windows, so three can be open at once, unlike the unlock
// window, which takes the place of the start window.
TEST_F(WindowsTest, TheManagerChangesExactlyTheWindowsACallNames) {
    Start(5);
    Manager().OnShowUIWindowFailed(true);
    Manager().OnShowUIWindowWin(true);
    EXPECT_EQ(Shown(), (Names{"WindowStart", "WindowFailed", "WindowWin"}));
    Manager().OnShowUIWindowStart(false);
    Manager().OnShowUIWindowWin(false);
    EXPECT_EQ(Shown(), Names{"WindowFailed"});
}

TEST_F(WindowsTest, TheResultButtonsLoadTheNextLevelOrReplayThisOne) {
    Start(5);
    std::vector<std::string> loaded;
    // Added after Start, so the first load of Level1 is not recorded. The prefix "scene:" has six
    // characters, so "scene:Level1" is kept as "Level1".
    engine.events().AddListener([&](std::string_view id) {
        if (id.starts_with("scene:")) loaded.emplace_back(id.substr(6));
    });
    Manager().OnShowUIWindowFailed(true);
    Press("WindowFailed/Panel/ButtonRestart");
    // The replayed level must be loaded before the next line, which opens a window through the new
    // scene's manager.
    Frames(1);
    Manager().OnShowUIWindowWin(true);
    Press("WindowWin/Panel/ButtonNextLevel");
    Frames(2);  // the load at the end of one frame, the new level's start in the next
    EXPECT_EQ(loaded, (Names{"Level1", "Level2"}));
    // The new scene brings its own windows: only the start window shows.
    EXPECT_EQ(Shown(), Names{"WindowStart"});
    EXPECT_EQ(TextOf("WindowStart/TopBar/TextLevel"), "LEVEL 2");
}

// Where the interface's texts are drawn, laid out as the canvas renderer lays them out: the size
// best fit gives each, and the ink of its glyphs, in screen pixels.
class TextPlacement {
  public:
    struct Box {
        float minX, minY, maxX, maxY;
        // The inner box may stick out by up to slack on each side, which allows for glyph edges
        // that fall between pixels.
        bool Contains(const Box& inner, float slack) const {
            return inner.minX >= minX - slack && inner.maxX <= maxX + slack &&
                   inner.minY >= minY - slack && inner.maxY <= maxY + slack;
        }
        // The comparisons are strict, so boxes that only touch do not overlap: one ending at x =
        // 10 and another starting at 10 are apart.
        bool Overlaps(const Box& other) const {
            return minX < other.maxX && other.minX < maxX && minY < other.maxY && other.minY < maxY;
        }
        // Lets the failure messages print a box by its edges.
        friend std::ostream& operator<<(std::ostream& out, const Box& box) {
            return out << box.minX << "," << box.minY << " to " << box.maxX << "," << box.maxY;
        }
    };

    // The rectangle of a text and the ink of its glyphs (the outline around them is not counted);
    // an empty text has no ink.
    std::pair<Box, std::optional<Box>> Place(const engine::Text& text, float canvasFactor) {
        const engine::Rect rect = text.rectTransform()->ScreenRect();
        const Box box{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
        const engine::FontStyle style = text.fontStyle;
        // The fitted size is in canvas units, while fonts are asked for in screen pixels, so the
        // factor is applied again below: a size of 20 at a factor of 1.5 needs the font baked at
        // 30 pixels.
        const int size = engine::TextLayout::FittedFontSize(
            text, {rect.width, rect.height}, canvasFactor,
            [&](float pixelSize) { return Font(style, pixelSize); });
        const engine::FontAtlas* font = Font(style, static_cast<float>(size) * canvasFactor);
        EXPECT_NE(font, nullptr) << "no font at " << size;
        if (!font || text.text.empty()) return {box, std::nullopt};
        // A text that does not wrap passes 0 as its width, meaning no limit, so a line that is too
        // long runs out of the box and is caught by the fitting test.
        const engine::TextBlock block =
            engine::TextLayout::Build(*font, text.text, rect, text.alignment, text.lineSpacing,
                                      text.isWrapping ? rect.width : 0);
        // Grows to the smallest box around all glyphs: quads from 10 to 14 and from 15 to 22 give
        // 10 to 22. It stays empty if the layout yields no quads.
        std::optional<Box> ink;
        for (const engine::GlyphQuad& quad : block.quads) {
            const Box glyph{quad.min.x, quad.min.y, quad.max.x, quad.max.y};
            ink = ink ? Box{std::min(ink->minX, glyph.minX), std::min(ink->minY, glyph.minY),
                            std::max(ink->maxX, glyph.maxX), std::max(ink->maxY, glyph.maxY)}
                      : glyph;
        }
        return {box, ink};
    }

  private:
    // The renderer's interface fonts, baked at whole pixel sizes.
    const engine::FontAtlas* Font(engine::FontStyle style, float pixelSize) {
        // Rounded before the lookup so that close sizes share one atlas: 29.6 and 30.2 both use
        // 30. Anything that rounds below 1 is raised to 1.
        const int pixels = std::max(1, static_cast<int>(std::lround(pixelSize)));
        // A reference into the map: a new key gets an empty pointer, which the block below fills,
        // so each size is baked on its first use.
        std::unique_ptr<engine::FontAtlas>& atlas = fonts[{style, pixels}];
        if (!atlas) {
            const std::filesystem::path file =
                std::filesystem::path(PICKFALL_SOURCE_DIR) / "content" / "fonts" /
                (style == engine::FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
            std::ifstream in(file, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            atlas =
                engine::FontAtlas::Bake(bytes, file.string(), static_cast<float>(pixels), nullptr);
        }
        return atlas.get();
    }

    // Owns the atlases, so the pointers Font returns are good for as long as this object lives.
    std::map<std::pair<engine::FontStyle, int>, std::unique_ptr<engine::FontAtlas>> fonts;
};

// Coin amounts of four, six and ten digits in every window that shows them, with leaderboard
// names as long as generated ones: each text lies inside its own box, and no two texts of a
// window cross.
TEST_F(WindowsTest, EveryTextFitsItsBoxAndNoTwoCrossForCoinsUpToTenDigits) {
    // Declared outside the loop over the coin amounts so that fonts baked for one amount are
    // reused for the next.
    TextPlacement placement;
    const auto expectFitting = [&](const std::string& window) {
        const float factor = Object("").GetComponent<engine::Canvas>()->scaleFactor();
        std::vector<std::pair<std::string, TextPlacement::Box>> inks;
        for (const engine::Text* text : Object(window).GetComponentsInChildren<engine::Text>()) {
            const auto [box, ink] = placement.Place(*text, factor);
            if (!ink) continue;
            const std::string name = text->gameObject().name() + " \"" + text->text + "\"";
            EXPECT_TRUE(box.Contains(*ink, 1))
                << window << ": " << name << " leaves its box " << box << ": its ink is " << *ink;
            // Each text is compared with those before it and added afterwards, so no text meets
            // itself and each pair is tried once: four texts make six comparisons.
            for (const auto& [other, otherInk] : inks) {
                EXPECT_FALSE(ink->Overlaps(otherInk))
                    << window << ": " << name << " crosses " << other;
            }
            inks.emplace_back(name, *ink);
        }
    };
    // The last amount has no exact float; the nearest is 1234567936, which still has the ten
    // digits the test is after.
    for (const float coins : {1234.0f, 123456.0f, 1234567890.0f}) {
        SCOPED_TRACE(coins);
        // Loads the level again for each amount, with a new session, so the leaderboard below is
        // filled from empty every time.
        Start(coins);
        for (int place = 1; place <= 10; ++place) {
            // The score is the largest 32-bit signed integer, ten digits long like the largest
            // coin amount.
            session->HighScoresData.items.push_back({place, "Quinquinquin", 2147483647});
        }
        // Measured before the buy button is pressed, while the window still shows the amount given
        // to Start.
        expectFitting("WindowStart");
        Press("WindowStart/ButtonBuyTool");
        session->LevelData.SetCoins(coins);
        Press("WindowStart/ButtonPlay");
        Frames(1);
        expectFitting("WindowGame");
        LevelController::Instance->OnLevelFailed();
        expectFitting("WindowFailed");
        Manager().OnShowUIWindowFailed(false);
        // The purse is set again before the win window opens, because the result windows read it
        // on opening.
        session->LevelData.SetCoins(coins);
        Manager().OnShowUIWindowWin(true);
        expectFitting("WindowWin");
    }
}

}  // namespace
}  // namespace game

namespace {

// A level whose interface lacks a window must not bring the game down: the call is reported and
// the other windows still switch.
TEST(UIManagerTest, AnUnsetWindowIsReportedInsteadOfCrashing) {
    // Uses a bare engine without the fixture's content or scene, so the manager has just the one
    // window assigned below and its other window fields stay unset.
    engine::Engine engine;
    engine::GameObject* start = engine.CreateObject("WindowStart");
    auto* manager = engine.CreateObject("-----UI-----")->AddComponent<game::UIManager>();
    manager->UIWindowStart = start->AddComponent<game::UIWindowStart>();
    engine::LogCapture log;

    manager->OnShowUIWindowFailed(true);
    manager->OnShowUIWindowToolUnlock(true, nullptr, 2);
    // Comes after the two reported calls to show that the manager still carries out a call for a
    // window it does have.
    manager->OnShowUIWindowStart(false);

    // The report names both the object and the unset field, which is what is needed to find the
    // gap in a scene.
    EXPECT_TRUE(log.Contains("-----UI-----: UIManager has no UIWindowFailed set"));
    EXPECT_TRUE(log.Contains("-----UI-----: UIManager has no UIWindowToolUnlock set"));
    EXPECT_FALSE(start->activeSelf());
}

}  // namespace
