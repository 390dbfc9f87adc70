// Scripted input: taps and drags on named interface elements and world objects make the touch
// phases a finger would, raw touches, waits for frames and events, and the errors that name the
// script file and the step. Kept in this suite because it links the program library.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/FrameMicros.h"
#include "app/ScriptPlayer.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace engine;

// Target of the button's click. The fixture registers OnPress as an operation and binds the button
// to it by name, so presses counts the clicks that came through the whole path from script to
// interface.
class PressProbe : public Component {
  public:
    int presses = 0;
    void OnPress() { ++presses; }
};

// Writes each frame's touches as "FRAME:PHASE@X,Y".
class TouchRecorder : public Component {
  public:
    // One entry for each touch in each frame, in the order of touches(). A frame without a touch
    // adds nothing, so gaps in the frame numbers show when no finger was down.
    std::vector<std::string> lines;

  protected:
    void Update() override {
        // Indexed by the phase's numeric value, so the names must keep the order of the
        // enumeration; a change of order on either side would label the touches wrongly.
        static const char* const Phases[] = {"began", "moved", "stationary", "ended", "canceled"};
        for (const Touch& touch : Input::Current()->touches()) {
            // Positions are cut to whole pixels, which lets the tests compare plain strings. The
            // drag tests pick distances that divide evenly over their frames, so nothing is lost
            // there.
            lines.push_back(std::to_string(gameObject().engine().time().frameCount) + ":" +
                            Phases[static_cast<int>(touch.phase)] + "@" +
                            std::to_string(static_cast<int>(touch.position.x)) + "," +
                            std::to_string(static_cast<int>(touch.position.y)));
        }
    }
};

// Sends an event on the trace in a chosen frame.
class EventAtFrame : public Component {
  public:
    int64_t frame = 0;
    std::string id;

  protected:
    void Update() override {
        // The event is recorded while the frame updates, after the player's BeforeFrame for that
        // frame. A wait step can therefore see it in the next frame at the earliest.
        if (gameObject().engine().time().frameCount == frame)
            gameObject().engine().events().Record(id);
    }
};

// A small scene on a real engine and input, with a script in place of the finger. Tests load a
// script, play some frames, then compare what the recorder and the probe saw.
class ScriptPlayerTest : public ::testing::Test {
  protected:
    // The engine is declared before the input that is built on it, so it is constructed first and
    // destroyed last.
    Engine engine;
    Input input{engine};
    // Both pointers refer to components of objects created through the engine; the fixture does
    // not delete them.
    PressProbe* probe = nullptr;
    TouchRecorder* recorder = nullptr;
    // One folder per test and process: CTest runs tests side by side, and so may another checkout.
    fs::path folder =
        fs::path(::testing::TempDir()) /
        ("script_player_test-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
         std::to_string(::getpid()));

    ScriptPlayerTest() {
        // The screen is static state that a script's screen step can change. The reset gives each
        // test the 1080 x 1920 screen that the expected pixel positions count on, with its centre
        // at (540, 960).
        Screen::Reset();
        fs::create_directories(folder);
        // The button below names its operation by a string, so the type and its operation are
        // registered before the binding is made.
        engine.types().RegisterComponent<PressProbe>("PressProbe", [](TypeBuilder<PressProbe>& t) {
            t.Operation("OnPress", &PressProbe::OnPress);
        });
        engine.CreateObject("EventSystem")->AddComponent<EventSystem>();
        recorder = engine.CreateObject("Recorder")->AddComponent<TouchRecorder>();
        probe = engine.CreateObject("Probe")->AddComponent<PressProbe>();
        // A button whose rectangle is centred on (300, 500) pixels.
        Canvas* canvas = engine.CreateObject("Canvas")->AddComponent<Canvas>();
        GameObject* button = engine.CreateObject("ButtonPlay", &canvas->transform());
        auto* rect = button->AddComponent<RectTransform>();
        // With both anchors in the bottom-left corner, the position counts pixels from that corner
        // and sizeDelta is the full size: the button covers x 200 to 400 and y 460 to 540.
        rect->anchorMin = rect->anchorMax = Vec2(0, 0);
        rect->anchoredPosition = Vec2(300, 500);
        rect->sizeDelta = Vec2(200, 80);
        button->AddComponent<Image>();
        button->AddComponent<Button>()->AddOnClick(*probe, "OnPress");
        // An orthographic camera showing 192 pixels per world unit, centred on the origin.
        GameObject* cameraObject = engine.CreateObject("Main Camera");
        cameraObject->transform().SetPosition(Vec3(0, 0, -10));
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->isOrthographic = true;
        // The size is half the visible height, so 10 units fill 1920 pixels, which gives the 192
        // pixels per unit. The drag tests' coordinates change with this value.
        camera->orthographicSize = 5;
        // The slots have a transform and nothing else: no rectangle and no renderer. A script can
        // find their place on the screen only by projecting their position through the camera.
        engine.CreateObject("Slot1")->transform().SetPosition(Vec3(1, 2, 0));
        engine.CreateObject("Slot2")->transform().SetPosition(Vec3(-1, -1, 0));
    }

    // Replaces a file of the same name. The temporary stream closes at the end of its statement,
    // so the text is on disk before the path is returned.
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = folder / name;
        std::ofstream(file) << text;
        return file;
    }
    // A failed load is reported here but does not stop the test, since a function that returns a
    // value cannot use ASSERT. Callers must check the pointer before they use it.
    std::unique_ptr<ScriptPlayer> Load(const std::string& text) {
        std::string error;
        auto player = ScriptPlayer::Load(Write("script.json", text), &error);
        EXPECT_TRUE(player) << error;
        return player;
    }
    struct Case {
        const char* text;
        const char* message;  // a part of the error
    };
    // Each script is refused with an error that names the file and holds the message.
    template <size_t N>
    void ExpectRefused(const Case (&cases)[N]) {
        for (const Case& c : cases) {
            // Adds the script's text to any failure below, which tells the cases of the table
            // apart.
            SCOPED_TRACE(c.text);
            std::string error;
            const fs::path file = Write("bad.json", c.text);
            EXPECT_FALSE(ScriptPlayer::Load(file, &error));
            // A reverse search from position 0 can match only at the start, so this checks that
            // the error begins with the file's path.
            EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }
    // BeforeFrame must come first: it sets the touches that the components then see in the same
    // frame. The engine's frame count runs on over several calls, so Play(6) and then Play(3)
    // cover frames 1 to 9. The frame time is fixed here, whatever the script asks for.
    void Play(ScriptPlayer& player, int frames) {
        for (int i = 0; i < frames; ++i) {
            player.BeforeFrame(engine);
            engine.Frame(1.0f / 30);
        }
    }
};

TEST_F(ScriptPlayerTest, ATapOnANamedButtonCallsItsBoundOperation) {
    auto player = Load(R"([{"tap": "ButtonPlay"}])");
    ASSERT_TRUE(player);
    // The tap takes two frames, one to begin and one to end. The two spare frames would show a
    // repeated press or a stray touch.
    Play(*player, 4);
    EXPECT_EQ(probe->presses, 1);
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"1:began@300,500", "2:ended@300,500"}));
    EXPECT_TRUE(player->isFinished());
    EXPECT_EQ(player->error(), "");
}

TEST_F(ScriptPlayerTest, ADragMovesFromOneWorldObjectToAnotherOverItsFrames) {
    auto player = Load(R"([{"drag": ["Slot1", "Slot2"], "frames": 3}, {"tap": "ButtonPlay"}])");
    ASSERT_TRUE(player);
    // A drag over 3 frames takes 5: the beginning, three moves and the end, which stays at the
    // last move's place. Each move covers a third of the way, 128 pixels left and 192 down, so x
    // goes 732, 604, 476, 348. The tap takes frames 6 and 7.
    Play(*player, 8);
    // Slot1 shows at (540 + 192, 960 + 2 * 192), Slot2 at (540 - 192, 960 - 192).
    EXPECT_EQ(recorder->lines,
              (std::vector<std::string>{"1:began@732,1344", "2:moved@604,1152", "3:moved@476,960",
                                        "4:moved@348,768", "5:ended@348,768", "6:began@300,500",
                                        "7:ended@300,500"}));
    EXPECT_EQ(probe->presses, 1);
}

TEST_F(ScriptPlayerTest, RawTouchesFramesAndWaitsRunInOrder) {
    EventAtFrame* sender = engine.CreateObject("Sender")->AddComponent<EventAtFrame>();
    // The steps before the wait use up frames 1 to 5, so the event is sent in the very frame in
    // which the wait begins.
    sender->frame = 6;
    sender->id = "Go";
    auto player = Load(R"([
        {"touch": "began", "x": 10, "y": 20, "id": 3},
        {"frames": 2},
        {"touch": "moved", "x": 15, "y": 20, "id": 3},
        {"touch": "ended", "x": 15, "y": 20, "id": 3},
        {"wait": "Go"},
        {"tap": "ButtonPlay"}])");
    ASSERT_TRUE(player);
    Play(*player, 6);
    EXPECT_FALSE(player->isFinished());
    // Steps count from 0, so 4 is the wait: the event of frame 6 has been recorded, but the player
    // looks again only before frame 7, where the tap begins.
    EXPECT_EQ(player->stepIndex(), 4u);
    Play(*player, 3);
    EXPECT_TRUE(player->isFinished());
    // Finger 3 stays down through the frames step without being named in it, and shows as
    // stationary in frames 2 and 3.
    EXPECT_EQ(recorder->lines,
              (std::vector<std::string>{"1:began@10,20", "2:stationary@10,20", "3:stationary@10,20",
                                        "4:moved@15,20", "5:ended@15,20", "7:began@300,500",
                                        "8:ended@300,500"}));
}

TEST_F(ScriptPlayerTest, AQuitStepEndsTheRunAsClosingTheWindowWould) {
    auto player = Load(R"([{"frames": 2}, {"quit": true}, {"tap": "ButtonPlay"}])");
    ASSERT_TRUE(player);
    Play(*player, 2);
    EXPECT_FALSE(engine.isQuitRequested());
    Play(*player, 1);
    EXPECT_TRUE(engine.isQuitRequested());
    // The quit step is done and the index stands at the tap after it, which has pressed nothing.
    EXPECT_EQ(player->stepIndex(), 2u);
    EXPECT_EQ(probe->presses, 0);
}

TEST_F(ScriptPlayerTest, ScriptsThatCannotBePlayedAreRefusedWithTheFileAndStep) {
    // Loading takes no engine, so these cases cover only what the text itself can show. Whether a
    // named object exists is found out when its step is played.
    const Case cases[] = {
        {R"([{"tap": "A"}, )", "not JSON"},
        {R"({"tap": "A"})", "expected a JSON array of steps"},
        {R"([{"tap": "A"}, {"jump": "B"}])", "step 1 {\"jump\":\"B\"}: unknown step"},
        {R"([{"tap": ""}])", "step 0"},
        {R"([{"tap": "A", "frames": 2}])", "step 0 {\"tap\":\"A\",\"frames\":2}: unexpected key"},
        {R"([{"drag": ["A"], "frames": 3}])", "step 0"},
        {R"([{"drag": ["A", "B"], "frames": 0}])", "step 0"},
        {R"([{"touch": "pressed", "x": 1, "y": 2}])", "step 0"},
        {R"([{"frames": -1}])", "step 0"},
        {R"([{"key": "Space"}])", "step 0 {\"key\":\"Space\"}: expected {\"key\": \"Escape\"}"},
        {R"([3])", "step 0 3: expected a step object"},
        {R"([{"quit": 1}])", "step 0 {\"quit\":1}: expected {\"quit\": true}"},
    };
    ExpectRefused(cases);
    std::string error;
    EXPECT_FALSE(ScriptPlayer::Load(folder / "missing.json", &error));
    EXPECT_NE(error.find("missing.json: cannot read the script: no such file"), std::string::npos)
        << error;
    fs::create_directories(folder / "steps");
    EXPECT_FALSE(ScriptPlayer::Load(folder / "steps", &error));
    EXPECT_EQ(error,
              (folder / "steps").string() + ": cannot read the script: is a folder, not a file");
    const fs::path nested =
        Write("nested.json", std::string(100000, '[') + std::string(100000, ']'));
    // The brackets are balanced, so the nesting depth alone is the reason for the refusal.
    EXPECT_FALSE(ScriptPlayer::Load(nested, &error));
    EXPECT_NE(error.find("not JSON: arrays and objects nested deeper"), std::string::npos) << error;
    // A step too large to show whole is shown as its beginning.
    const fs::path deepStep =
        Write("deep.json", "[" + std::string(200, '[') + std::string(200, ']') + "]");
    // 201 levels are within the depth limit, so this file parses and is refused later, because its
    // step is an array and not an object.
    EXPECT_FALSE(ScriptPlayer::Load(deepStep, &error));
    EXPECT_NE(error.find("step 0 [[[["), std::string::npos) << error;
    EXPECT_NE(error.find("...: expected a step object"), std::string::npos) << error;
}

TEST_F(ScriptPlayerTest, ANameThatMatchesNoActiveObjectStopsTheScript) {
    // The object still exists but is inactive, so the lookup has to pass over it.
    engine.Find("Slot2")->SetActive(false);
    const fs::path file =
        Write("names.json", R"([{"tap": "ButtonPlay"}, {"drag": ["Slot1", "Slot2"]},
        {"tap": "ButtonPlay"}])");
    std::string error;
    auto player = ScriptPlayer::Load(file, &error);
    ASSERT_TRUE(player) << error;
    Play(*player, 6);
    EXPECT_EQ(player->error(), file.string() + ": step 1: no active object named \"Slot2\"");
    // A script stopped by an error does not count as finished, so a caller has to look at error()
    // as well.
    EXPECT_FALSE(player->isFinished());
    EXPECT_EQ(probe->presses, 1);
    // The two lines are the first tap's. Slot1 could be found, yet no touch began there: both ends
    // of a drag are looked up before the finger goes down.
    EXPECT_EQ(recorder->lines.size(), 2u) << "the script went on after the error";
}

TEST_F(ScriptPlayerTest, ATouchesStepChangesSeveralFingersInOneFrame) {
    auto player = Load(R"([
        {"touches": [{"touch": "began", "x": 10, "y": 20, "id": 0},
                     {"touch": "began", "x": 30, "y": 40, "id": 1}]},
        {"touches": [{"touch": "moved", "x": 15, "y": 20, "id": 0},
                     {"touch": "ended", "x": 30, "y": 40, "id": 1}]},
        {"touches": [{"touch": "canceled", "id": 0}]}])");
    ASSERT_TRUE(player);
    Play(*player, 4);
    // The canceled touch gives no position in the script and keeps the finger's last one, (15,
    // 20).
    EXPECT_EQ(recorder->lines,
              (std::vector<std::string>{"1:began@10,20", "1:began@30,40", "2:moved@15,20",
                                        "2:ended@30,40", "3:canceled@15,20"}));
    EXPECT_TRUE(player->isFinished());

    // Errors inside a touches step also count the touch from 0. In the third case the first touch
    // is accepted without a position, so the error names touch 1.
    const Case bad[] = {
        {R"([{"touches": []}])", "step 0 {\"touches\":[]}: expected {\"touches\": [TOUCH, ...]}"},
        {R"([{"touches": {"touch": "began"}}])", "step 0"},
        {R"([{"touches": [{"touch": "began"}, {"touch": "moved", "x": "a"}]}])",
         ": touch 1: expected {\"touch\""},
        {R"([{"touches": [{"touch": "began", "id": 2}, {"touch": "ended", "id": 2}]}])",
         ": touch 1: finger 2 is already touched in this frame"},
        {R"([{"touches": [{"touch": "began"}], "frames": 2}])", "unexpected key \"frames\""},
    };
    ExpectRefused(bad);
}

TEST_F(ScriptPlayerTest, ADragEndMayBeAScreenPoint) {
    auto player = Load(R"([{"drag": ["Slot1", [100, 200]], "frames": 1},
                           {"drag": [[5, 6], "ButtonPlay"], "frames": 1}])");
    ASSERT_TRUE(player);
    // With one frame, the single move goes straight to the end point, so each drag takes three
    // frames and the seventh is spare.
    Play(*player, 7);
    EXPECT_EQ(recorder->lines,
              (std::vector<std::string>{"1:began@732,1344", "2:moved@100,200", "3:ended@100,200",
                                        "4:began@5,6", "5:moved@300,500", "6:ended@300,500"}));
    const Case bad[] = {{R"([{"drag": ["Slot1", [1]]}])", "each end a name or [X, Y]"},
                        {R"([{"drag": [[1, "2"], "Slot1"]}])", "each end a name or [X, Y]"}};
    ExpectRefused(bad);
}

// The steps a recorded session is written with: the seed and the screen before the first scene,
// each frame's time, and a touches step that also presses the back key.
TEST_F(ScriptPlayerTest, RecordedStepsSetTheSeedTheScreenAndEachFrameTime) {
    auto player = Load(R"([{"seed": 9}, {"screen": [540, 960]},
        {"frames": 2, "micros": [20000, 12500.5]},
        {"touches": [{"touch": "began", "x": 10, "y": 20}], "key": "Back", "micros": 40000},
        {"touch": "ended", "x": 10, "y": 20, "micros": 9000},
        {"key": "Back", "micros": 8000}, {"frames": 1}])");
    ASSERT_TRUE(player);
    // Takes the seed and screen steps before any frame runs, so frame 1 already belongs to the
    // first frames step.
    player->BeforeStart(engine);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    Random seeded(9);
    // The first number drawn must equal the first one from a fresh generator with the same seed;
    // any earlier draw from the engine's generator would break the match.
    EXPECT_EQ(engine.random().Range(0, 1 << 30), seeded.Range(0, 1 << 30));

    std::vector<float> times;
    std::vector<bool> backs;
    for (int i = 0; i < 6; ++i) {
        player->BeforeFrame(engine);
        times.push_back(player->frameTime());
        // A frameTime of 0 means that the script sets no time for this frame, and the caller's own
        // step is used. It is read after BeforeFrame, which moves the script on to the frame about
        // to run.
        engine.Frame(player->frameTime() > 0 ? player->frameTime() : 1.0f / 30);
        backs.push_back(input.GetKeyDown(Key::Back));
    }
    EXPECT_EQ(times,
              (std::vector<float>{0.02f, FrameTimeOfMicros(12500.5), 0.04f, 0.009f, 0.008f, 0}));
    EXPECT_EQ(backs, (std::vector<bool>{false, false, true, false, true, false}));
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"3:began@10,20", "4:ended@10,20"}));
    EXPECT_EQ(player->stepIndex(), 6u);  // the last frames step, whose frame took the run's time

    // A frames step needs one time for each of its frames, while a step of one frame takes a
    // single number. A tap lasts two frames and accepts none. The seed 4294967296 is 2^32, one
    // more than 32 unsigned bits can hold.
    const Case bad[] = {
        {R"([{"frames": 2, "micros": [20000]}])", "expected \"micros\": a list of 2 frame times"},
        {R"([{"frames": 1, "micros": 20000}])", "a list of 1 frame times"},
        {R"([{"touch": "began", "micros": [20000]}])", "expected \"micros\": the frame's time"},
        {R"([{"key": "Back", "micros": 0}])", "each above 0 and at most 1000000"},
        {R"([{"frames": 1, "micros": [1000001]}])", "each above 0 and at most 1000000"},
        {R"([{"tap": "ButtonPlay", "micros": 20000}])", "unexpected key \"micros\""},
        {R"([{"touches": [{"touch": "began"}], "key": "Space"}])", "expected \"key\": \"Back\""},
        {R"([{"seed": -1}])", "expected {\"seed\": N}"},
        {R"([{"seed": 4294967296}])", "expected {\"seed\": N}"},
        {R"([{"screen": [0, 960]}])", "expected {\"screen\": [W, H]}"},
        {R"([{"screen": [540]}])", "expected {\"screen\": [W, H]}"},
    };
    ExpectRefused(bad);
}

// A frame time written as the recorder writes it reads back as exactly the same float.
TEST(FrameMicrosTest, EveryFrameTimeReadsBackExactly) {
    std::vector<float> times = {1.0f / 30, 1.0f / 60, 1.0f / 144, 0.25f, 1.0f, 1e-6f, 0.0166f};
    // A fixed seed draws the same 2000 times in each run, so a failure can be repeated.
    Random random(3);
    for (int i = 0; i < 2000; ++i) times.push_back(random.Range(1e-4f, 0.25f));
    for (float seconds : times) {
        const std::string written = nlohmann::json(MicrosOfFrameTime(seconds)).dump();
        // The value goes through JSON text and must come back equal, not just close: a replay
        // whose frame times differ in the last bit can drift away from the recorded session.
        EXPECT_EQ(FrameTimeOfMicros(nlohmann::json::parse(written).get<double>()), seconds)
            << written;
        EXPECT_LE(written.size(), 16u) << written;
    }
    // The float nearest to 0.02 lies slightly below it, so plain multiplication would give about
    // 19999.9996. The short number is written instead, because it reads back as the same float.
    EXPECT_EQ(nlohmann::json(MicrosOfFrameTime(0.02f)).dump(), "20000.0");
}

}  // namespace
}  // namespace app
