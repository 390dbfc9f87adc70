// The session's start-up and scene flow, run on small scenes: the loading scene prepares the
// data and picks the level, level scenes find the data or go back through the loading scene,
// and the game manager's scene changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/GameTest.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectExtension.h"
#include "game/data/LoadingConfig.h"

namespace game {
namespace {

// Drives the real start-up path through small JSON scenes and save files kept in the test's data
// folder. A test first writes the player's files, then Start writes the records, loads the content
// and puts a scene in place at once; scene changes asked for after that are carried out by the
// engine frames the test runs. The names of the loaded scenes collect in order, so a test can
// check the whole route and not just its end. The session data is reached through the game manager
// of the level scene, so it can be read only after a start-up has gone through the loading scene.
constexpr float Dt = 1.0f / 30.0f;

class SpineTest : public fixtures::GameTest {
  protected:
    SpineTest() {
        // Keeps the part after the six characters of "scene:", so "scene:Level1" is stored as
        // "Level1". The name is copied into a string of its own, because the view need not outlive
        // the call.
        engine.events().AddListener([this](std::string_view id) {
            if (id.starts_with("scene:")) loadedScenes.emplace_back(id.substr(6));
        });
        // The Loading component names its two companion objects and the start-up record by text,
        // so these names must match the objects above it and the id that Start writes.
        content.Write("scenes/Loading.json", R"({"objects": [
            {"name": "AppAnalytics", "components": [{"type": "AppAnalytics"}]},
            {"name": "DontDestroyGameData",
             "components": [{"type": "DontDestroyGameData", "DataBase": "database"}]},
            {"name": "DontDestroyEventManager"},
            {"name": "Loading", "components": [
                {"type": "Loading", "DontDestroyGameData": "DontDestroyGameData",
                 "DontDestroyEventManager": "DontDestroyEventManager", "LoadingData": "loading"},
                {"type": "RandomNameGenerator"}]}]})");
        for (const char* scene : {"Level1", "Level3", "Level4", "LevelART", "LevelCPI"}) {
            content.Write(std::string("scenes/") + scene + ".json", R"({"objects": [
                {"name": "GameManager",
                 "components": [{"type": "GameManager", "LoadingData": "loading"}]}]})");
        }
    }

    // Writes the start-up record with these extra fields, loads the content and starts `scene`.
    void Start(const std::string& switches, const std::string& scene = "Loading") {
        // The extra fields are pasted in as raw JSON after MaxLevels, and the comma goes in only
        // when there are some, since a trailing comma is not valid JSON.
        content.Write("config/records.json", R"([
            {"type": "LoadingConfig", "id": "loading", "MaxLevels": 10)" +
                                                 (switches.empty() ? "" : ", " + switches) +
                                                 R"(},
            {"type": "DataBase", "id": "database", "LoadingData": "loading"}])");
        LoadContent();
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_TRUE(engine.scenes().LoadSceneNow(scene));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(Dt);
    }
    const std::string& ActiveScene() { return engine.scenes().activeSceneName(); }
    LoadingConfig& Config() { return *engine.content().FindRecord<LoadingConfig>("loading"); }
    // Valid only once a level's manager has found the data: in a level started directly it is
    // still null until the trip through Loading is over.
    GameData& Session() {
        EXPECT_TRUE(GameManager::Instance && GameManager::Instance->GameData);
        return *GameManager::Instance->GameData;
    }

    // Repeats are kept, so a restarted scene appears twice in a row.
    std::vector<std::string> loadedScenes;
};

TEST_F(SpineTest, AFreshInstallLoadsTheFirstLevelAndWritesNothing) {
    engine::LogCapture log;
    Start("");
    Frames(1);
    EXPECT_EQ(loadedScenes, (std::vector<std::string>{"Loading", "Level1"}));
    EXPECT_EQ(log.Count("GameData is Load..."), 1);
    EXPECT_FALSE(std::filesystem::exists(DataFile("PlayerData.json")));
    EXPECT_FALSE(std::filesystem::exists(DataFile("HighScoresData.json")));
    // A new game holds level number 0 and still opens Level1, while a saved 3 opens Level3.
    EXPECT_EQ(Session().PlayerData.GetCurrentLevel(), 0);
    EXPECT_EQ(Session().HighScoresData.items.size(), 10u);
    EXPECT_EQ(Session().DataBase, engine.content().FindRecord<DataBase>("database"));
    // The holder and the event-manager object outlive the loading scene.
    EXPECT_NE(engine.Find("DontDestroyGameData"), nullptr);
    EXPECT_NE(engine.Find("DontDestroyEventManager"), nullptr);
    EXPECT_EQ(engine.Find("Loading"), nullptr);
    EXPECT_EQ(Config().LastPlayScene, "Level1");

    GameManager::Instance->OnSaveGameData();
    EXPECT_EQ(log.Count("GameData is Save..."), 1);
    EXPECT_EQ(log.Count("GameData is Save"), 2);
    EXPECT_TRUE(std::filesystem::exists(DataFile("PlayerData.json")));
    EXPECT_TRUE(std::filesystem::exists(DataFile("HighScoresData.json")));
}

TEST_F(SpineTest, TheSavedLevelResumesAndTheNextLevelFollowsIt) {
    // Must be on disk before Start, because the loading scene reads it to pick the level.
    WriteDataFile("PlayerData.json", R"({"CurrentLevel": 3, "Coins": 8})");
    Start("");
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Level3");
    EXPECT_EQ(Session().PlayerData.GetCoins(), 8);

    GameManager::Instance->OnStartNextLevel();
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Level4");
    // The level scene would store its own number when it starts; the restart replays the scene.
    GameManager::Instance->OnRestartLevel();
    Frames(1);
    EXPECT_EQ(loadedScenes, (std::vector<std::string>{"Loading", "Level3", "Level4", "Level4"}));
    EXPECT_NE(GameManager::Instance->GameData, nullptr);
}

TEST_F(SpineTest, ThePriorityNextSceneOverridesTheNumbering) {
    Start("");
    Frames(1);
    // LevelART has no number, so reaching it shows that the name was used and not the level count.
    Session().LevelData.PriorityNextScene = "LevelART";
    GameManager::Instance->OnStartNextLevel();
    Frames(1);
    EXPECT_EQ(ActiveScene(), "LevelART");
}

TEST_F(SpineTest, ResetProgressSavesANewGameBeforeTheArtSceneLoads) {
    // Both files differ from a new game, which has no coins, level 0, no shown tools and ten score
    // rows, so anything left over would show below.
    WriteDataFile("PlayerData.json", R"({"CurrentLevel": 3, "Coins": 50, "ShowTools": [1]})");
    WriteDataFile("HighScoresData.json", R"({"items": []})");
    engine::LogCapture log;
    Start(R"("isResetProgress": true, "isLoadART": true)");
    Frames(1);
    EXPECT_EQ(ActiveScene(), "LevelART");
    EXPECT_EQ(log.Count("GameData is Save..."), 1);
    EXPECT_EQ(log.Count("GameData is Load..."), 0);
    // The whole text is compared, so the order of the fields and the way numbers are written count
    // too.
    EXPECT_EQ(ReadDataFile("PlayerData.json"),
              R"({"Coins":0,"Money":0,"Crystal":0,"CurrentLevel":0,"ShowTools":[]})");
    HighScoresData saved;
    saved.Load({});
    EXPECT_EQ(saved.items.size(), 10u);
}

TEST_F(SpineTest, APresetCoinsGameStartsWithTheCoinsAndWritesBothFiles) {
    // With both scene switches on, the CPI scene is the one that loads.
    Start(R"("isCPIVideo": true, "isLoadLastPlay": true, "isLoadCPI": true)");
    Frames(1);
    EXPECT_EQ(ActiveScene(), "LevelCPI");
    EXPECT_EQ(Session().PlayerData.GetCoins(), 20000);
    EXPECT_EQ(ReadDataFile("PlayerData.json"),
              R"({"Coins":20000,"Money":0,"Crystal":0,"CurrentLevel":0,"ShowTools":[]})");
    EXPECT_TRUE(std::filesystem::exists(DataFile("HighScoresData.json")));
}

TEST_F(SpineTest, ALevelStartedDirectlyGoesThroughLoadingAndComesBack) {
    Start(R"("isLoadLastPlay": true)", "Level3");
    EXPECT_EQ(Config().LastPlayScene, "Level3");
    EXPECT_EQ(GameManager::Instance->GameData, nullptr);
    // Two scene loads follow each other here, out to Loading and back, where a start in Loading
    // needs one frame for its single load.
    Frames(2);
    // No level is saved, so numbering alone would open Level1; the return to Level3 comes from the
    // stored last scene.
    EXPECT_EQ(loadedScenes, (std::vector<std::string>{"Level3", "Loading", "Level3"}));
    EXPECT_NE(GameManager::Instance->GameData, nullptr);
}

TEST_F(SpineTest, AGameManagerInTheLoadingSceneLeavesTheLastPlaySceneAlone) {
    Start("");
    // Before the loading scene's start-up no holder is registered.
    auto* manager = engine.CreateObject("Manager")->AddComponent<GameManager>();
    EXPECT_EQ(manager->GameData, nullptr);
    // Storing "Loading" here would make a later start with isLoadLastPlay pick the loading scene
    // itself.
    EXPECT_EQ(Config().LastPlayScene, "");
    EXPECT_TRUE(engine.scenes().isLoadPending());
}

TEST_F(SpineTest, TheRegistryKeepsDuplicatesAndRemovesOneAtATime) {
    engine::GameObject* kept = engine.CreateObject("Kept");
    // Counts this object's entries only, as the registry is static and may hold others.
    auto count = [kept] {
        int n = 0;
        for (const auto& entry : ObjectExtension::GetSavedObjects()) n += entry == kept;
        return n;
    };
    ObjectExtension::DontDestroyOnLoad(kept);
    ObjectExtension::DontDestroyOnLoad(kept);
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(kept->isKeptAcrossLoads());
    // One call takes out one of the two entries, yet the object itself is gone after the next
    // frame, whatever entry remains.
    ObjectExtension::Destory(kept);
    EXPECT_EQ(count(), 1);
    Frames(1);
    EXPECT_EQ(engine.Find("Kept"), nullptr);
}

}  // namespace
}  // namespace game
