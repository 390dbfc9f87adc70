// The shipped game from a fresh data folder under a few thousand frames of random touches: up to
// four fingers landing anywhere or on what the screen offers (slots, buttons), tapping, dragging,
// lifting and being cancelled, through the start window, merges, play, the result windows and
// the next level or a restart. Whatever the fingers do, no level is won without mining, the coins
// stay a number of 0 or more, at most five tools stand, a tool that broke stays broken, and a
// lost level gives back every coin its tools cost. Kept in this suite because it plays the whole
// game with the program's set-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/core/ObjectExtension.h"
#include "game/field/CellController.h"
#include "game/field/CellToolMineController.h"
#include "game/field/ItemController.h"
#include "game/field/ToolMineController.h"

namespace {

namespace fs = std::filesystem;
using engine::InputEventType;
using engine::Vec2;

constexpr uint32_t Seed = 8;
constexpr int Frames = 9000;  // 300 seconds of play
constexpr int Fingers = 4;
constexpr double OfferShare = 0.7;  // gestures that begin or end on an offer
constexpr double PlayShare = 0.1;   // how often play is among the offers
constexpr int SlotCount = 5;
constexpr int64_t Device = -5;  // the random fingers, apart from every other input
constexpr float Dt = 1.0f / 30.0f;
constexpr const char* Buttons[] = {"ButtonBuyTool", "ButtonPlay", "ButtonCloseToolUnlock",
                                   "ButtonNextLevel", "ButtonRestart"};

// Fingers that land, move, lift or are cancelled at random: most gestures begin and end on
// something the screen offers (a slot or a shown button, play less often than the rest, so that
// levels get bought and merged before they are played), the others anywhere.
class RandomFingers {
  public:
    explicit RandomFingers(uint32_t seed) : random(seed) {}

    void BeforeFrame(engine::Engine& engine, engine::Input& input) {
        for (int id = 0; id < Fingers; ++id) Step(engine, input, id, fingers[id]);
    }

  private:
    struct Finger {
        bool isDown = false;
        Vec2 at{0, 0};
        Vec2 from{0, 0};
        Vec2 to{0, 0};
        int frame = 0;
        int moves = 0;  // 0: a tap
    };

    void Step(engine::Engine& engine, engine::Input& input, int id, Finger& finger) {
        if (!finger.isDown) {
            // The first finger is busy, the others join now and then.
            if (!Chance(id == 0 ? 0.3 : 0.03)) return;
            finger = Finger{true, Somewhere(engine)};
            finger.from = finger.at;
            finger.moves = Chance(0.45) ? 0 : Int(1, 12);
            finger.to = finger.moves ? Somewhere(engine) : finger.at;
            Push(input, InputEventType::FingerDown, id, finger.at);
            return;
        }
        ++finger.frame;
        if (finger.frame <= finger.moves) {
            finger.at = glm::mix(finger.from, finger.to, float(finger.frame) / finger.moves);
            Push(input, InputEventType::FingerMove, id, finger.at);
            return;
        }
        if (finger.frame <= finger.moves + Int(0, 2)) return;  // held a moment
        Push(input, Chance(0.08) ? InputEventType::FingerCancel : InputEventType::FingerUp, id,
             finger.at);
        finger.isDown = false;
    }

    // A shown button or a slot, a little off its centre, or any point of the screen.
    Vec2 Somewhere(engine::Engine& engine) {
        const Vec2 screen(engine::Screen::width(), engine::Screen::height());
        if (Chance(OfferShare)) {
            std::vector<Vec2> offers;
            for (const char* name : Buttons) {
                const engine::GameObject* button = engine.Find(name);
                if (!button || !button->activeInHierarchy()) continue;
                // Play is offered seldom, so that there is time to buy and merge before it.
                if (std::string_view(name) == "ButtonPlay" && !Chance(PlayShare)) continue;
                offers.push_back(
                    button->GetComponent<engine::RectTransform>()->ScreenRect().center());
            }
            const engine::Camera* camera = engine::Camera::main();
            for (int slot = 1; camera && slot <= SlotCount; ++slot) {
                if (const engine::GameObject* object = engine.Find("Slot" + std::to_string(slot))) {
                    const engine::Vec3 point =
                        camera->WorldToScreenPoint(object->transform().position());
                    offers.emplace_back(point.x, point.y);
                }
            }
            if (!offers.empty()) {
                const Vec2 jitter(Real(-30, 30), Real(-30, 30));
                return offers[Int(0, static_cast<int>(offers.size()) - 1)] + jitter;
            }
        }
        return {Real(0, screen.x), Real(0, screen.y)};
    }

    void Push(engine::Input& input, InputEventType type, int id, Vec2 point) {
        engine::InputEvent event = engine::InputEvent::Finger(type, id, point);
        event.deviceId = Device;
        input.Push(event);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random); }
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    float Real(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    }

    std::mt19937 random;
    std::array<Finger, Fingers> fingers{};
};

class RandomTouchScenarioTest : public ::testing::Test {
  protected:
    RandomTouchScenarioTest() {
        engine::Screen::SetSize(1080, 1920);
        engine::RegisterEngineTypes(engine.types());
        game::RegisterTypes(engine.types());
        dataFolder = fs::temp_directory_path() / ("pickfall-random-" + std::to_string(getpid()));
        fs::remove_all(dataFolder);
        fs::create_directories(dataFolder);
        engine::Storage::SetDataFolder(dataFolder);
    }
    ~RandomTouchScenarioTest() override {
        for (const auto& object : game::ObjectExtension::GetSavedObjects()) {
            if (object) game::ObjectExtension::Destory(object.Get());
        }
        engine::Storage::SetDataFolder({});
        engine::Screen::Reset();
        std::error_code ignored;
        fs::remove_all(dataFolder, ignored);
    }

    // The shipped content with the program's set-up: the layers, the preferences and one event
    // system for the whole run; then the loading scene.
    void StartGame() {
        const fs::path content = fs::path(PICKFALL_SOURCE_DIR) / "content";
        ASSERT_TRUE(engine.content().Load(content, engine.types()));
        const auto& project = engine.content().project();
        physics.ConfigureLayers(project.layers(), project.collisions());
        engine.prefs().Load();
        engine::GameObject* events = engine.CreateObject("EventSystem");
        events->AddComponent<engine::EventSystem>();
        engine.DontDestroyOnLoad(events);
        ASSERT_TRUE(engine.scenes().LoadSceneNow("Loading"));
    }

    game::GameData* Session() {
        const game::GameManager* manager = game::GameManager::Instance.Get();
        return manager ? manager->GameData : nullptr;
    }
    std::vector<game::ToolMineController*> Tools() {
        const game::LevelController* level = game::LevelController::Instance.Get();
        if (!level) return {};
        return level->gameObject().GetComponentsInChildren<game::ToolMineController>(true);
    }
    // Blocks broken and items opened so far in the level.
    int Mined() {
        const game::LevelController* level = game::LevelController::Instance.Get();
        if (!level) return 0;
        int mined = 0;
        for (const auto* block :
             level->gameObject().GetComponentsInChildren<game::CellController>(true)) {
            mined += !block->IsPlaceholder() && !block->gameObject().activeSelf();
        }
        for (const auto* item :
             level->gameObject().GetComponentsInChildren<game::ItemController>(true)) {
            mined += !item->isActive;
        }
        return mined;
    }
    int MergesRunning() {
        int slots = 0;
        for (int slot = 1; slot <= SlotCount; ++slot) {
            const engine::GameObject* object = engine.Find("Slot" + std::to_string(slot));
            const auto* cell =
                object ? object->GetComponent<game::CellToolMineController>() : nullptr;
            slots += cell && cell->isMergeActive;
        }
        return slots / 2;  // both slots of a merge are held
    }
    int HighestToolLevel() {
        int highest = 0;
        for (const auto* tool : Tools()) {
            if (tool->toolMine) highest = std::max(highest, tool->toolMine->Level);
        }
        return highest;
    }

    void Fault(const std::string& what) {
        if (faults.size() < 20) {
            faults.push_back("frame " + std::to_string(engine.time().frameCount) + ": " + what);
        }
    }
    void OnEvent(std::string_view id) {
        game::GameData* session = Session();
        if (id.starts_with("scene:Level")) {
            ++levelLoads;
            // A load of another level than the last one: the next-level button.
            if (!lastLevel.empty() && id != lastLevel) ++nextLevels;
            lastLevel = std::string(id);
        }
        if (!session) return;
        const float coins = session->PlayerData.GetCoins();
        if (id == "LevelInit") {
            coinsAtInit = coins;
            broken.clear();
        } else if (id == "LevelStart") {
            ++plays;
            minedAtStart = Mined();
            lateMerges = MergesRunning();
            activeBefore = -1;
        } else if (id == "LevelWin") {
            ++wins;
            if (session->LevelData.GetCoins() <= 0 && Mined() == minedAtStart) {
                Fault("a level won with nothing mined");
            }
        } else if (id == "LevelFailed") {
            ++failures;
            if (coins != coinsAtInit) {
                Fault("a lost level left " + std::to_string(coins) + " coins of " +
                      std::to_string(coinsAtInit) + ": its tools were not refunded");
            }
        }
    }
    // What must hold after every frame.
    void CheckFrame() {
        if (game::GameData* session = Session()) {
            for (const float value :
                 {session->PlayerData.GetCoins(), session->LevelData.GetCoins()}) {
                if (!std::isfinite(value) || value < 0)
                    Fault("coins or purse " + std::to_string(value));
            }
        }
        const game::LevelController* level = game::LevelController::Instance.Get();
        int active = 0;
        for (game::ToolMineController* tool : Tools()) {
            // Weak references: a destroyed tool reads as none, whatever reuses its memory.
            const auto found = std::find_if(broken.begin(), broken.end(),
                                            [tool](const auto& ref) { return ref.Get() == tool; });
            if (tool->gameObject().activeSelf()) {
                ++active;
                if (found != broken.end()) {
                    Fault(tool->gameObject().name() + " came back after it broke");
                    broken.erase(found);
                }
            } else if (level && level->IsActive() && found == broken.end()) {
                broken.emplace_back(tool);
            }
        }
        if (active > SlotCount) Fault(std::to_string(active) + " tools stand");
        if (level && level->IsActive()) {
            // Tools only go out in play; a merge begun before play may still bring its new tool.
            if (activeBefore >= 0 && active > activeBefore) {
                if (lateMerges > 0) {
                    --lateMerges;
                } else {
                    Fault("a new tool appeared in play");
                }
            }
            activeBefore = active;
        }
        highestLevel = std::max(highestLevel, HighestToolLevel());
    }

    engine::Engine engine{engine::EngineConfig{Seed, true, false}};
    engine::Input input{engine};
    engine::PhysicsWorld physics{engine};
    fs::path dataFolder;

    std::vector<std::string> faults;
    std::vector<engine::Ref<game::ToolMineController>> broken;  // broke in this level's play
    float coinsAtInit = 0;
    int minedAtStart = 0;
    int lateMerges = 0;
    int activeBefore = -1;
    int plays = 0, wins = 0, failures = 0, levelLoads = 0, nextLevels = 0, highestLevel = 0;
    std::string lastLevel;
};

TEST_F(RandomTouchScenarioTest, NoFumbleWinsALevelLosesCoinsOrRaisesATool) {
    StartGame();
    engine.events().AddListener([this](std::string_view id) { OnEvent(id); });
    RandomFingers fingers(Seed);
    for (int frame = 0; frame < Frames; ++frame) {
        fingers.BeforeFrame(engine, input);
        engine.Frame(Dt);
        CheckFrame();
    }
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    // The fingers went through every phase of the game: merges, play, both results, the next
    // level and a restart.
    EXPECT_GE(highestLevel, 3) << "no merge of merged tools";
    EXPECT_GE(wins, 1);
    EXPECT_GE(failures, 1);
    EXPECT_GE(nextLevels, 1);
    EXPECT_GE(levelLoads - 1 - nextLevels, 1) << "no restart";
    std::printf(
        "random touches: %d plays, %d wins, %d losses, %d level loads, %d next levels, "
        "tools up to level %d\n",
        plays, wins, failures, levelLoads, nextLevels, highestLevel);
}

}  // namespace
