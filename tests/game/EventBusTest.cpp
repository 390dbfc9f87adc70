// The event bus and the scene binding: delivery order, the snapshot a send works on, the
// subscription while enabled, and the binding's logs for missing controllers.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/standins/Joystick.h"
#include "fixtures/GameTest.h"
#include "game/camera/CameraController.h"
#include "game/core/BaseGameEntity.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

// Shared by all listeners, so that it shows the order between them and not just what each one
// heard.
std::vector<std::string> journal;

// A listener that notes "label:ID" for every event it hears.
class Listener : public BaseGameEntity {
  public:
    // The flag is set in the constructor because it is read when the component is enabled; setting
    // it after AddComponent would be too late for the first subscription.
    explicit Listener(std::string label, bool isListening = true) : label(std::move(label)) {
        isEventCheck = isListening;
    }
    void GetAction(std::string_view id, const std::any&, const std::any&) override {
        // The note is written before the hook runs, so whatever a nested send adds comes after the
        // event that caused it.
        journal.push_back(label + ":" + std::string(id));
        if (onEvent) onEvent(id);
    }
    std::string label;
    std::function<void(std::string_view)> onEvent;
};

class EventBusTest : public fixtures::GameTest {
  protected:
    // The journal outlives a single test, so notes from the one before must go first.
    EventBusTest() { journal.clear(); }

    // The object takes the label as its name too, which is the name the binding tests look for in
    // the log lines.
    Listener* AddListener(const std::string& label, bool isListening = true) {
        return engine.CreateObject(label)->AddComponent<Listener>(label, isListening);
    }
    using Journal = std::vector<std::string>;
};

TEST_F(EventBusTest, ASendWithoutListenersDoesNothingButIsTraced) {
    std::vector<std::string> traced;
    engine.events().AddListener([&](std::string_view id) { traced.emplace_back(id); });
    // Compared with the count before the send and not with 0, so the test holds whatever else may
    // be subscribed.
    const size_t before = EventManager::ListenerCount();
    EventManager::OnActionSend("Nobody", 1.0f, 2.0f);
    EXPECT_EQ(EventManager::ListenerCount(), before);
    EXPECT_EQ(traced, (std::vector<std::string>{"Nobody"}));
}

TEST_F(EventBusTest, ListenersHearEveryEventInSubscriptionOrderWithTheArguments) {
    AddListener("a");
    AddListener("b");
    float total = 0;
    Listener* c = AddListener("c");
    // A second subscription for an owner that already has one: it stands beside the first, as c
    // still writes its own notes below.
    EventManager::Subscribe(c, [&](std::string_view id, const std::any& obj, const std::any& obj2) {
        // "Other" is sent without arguments, and any_cast throws on a value that is not exactly a
        // float. For the same reason the sender must pass 10.0f and not 10.0.
        if (id == EventManager::ChangedCoins) {
            total = std::any_cast<float>(obj) + std::any_cast<float>(obj2);
        }
    });
    EventManager::OnActionSend(EventManager::ChangedCoins, 10.0f, 2.5f);
    EventManager::OnActionSend("Other");
    EXPECT_EQ(journal, (Journal{"a:ChangedCoins", "b:ChangedCoins", "c:ChangedCoins", "a:Other",
                                "b:Other", "c:Other"}));
    EXPECT_EQ(total, 12.5f);
}

TEST_F(EventBusTest, ASendWorksOnTheListAsItWasWhenItBegan) {
    Listener* first = AddListener("first");
    Listener* second = AddListener("second");
    Listener* late = nullptr;
    first->onEvent = [&](std::string_view id) {
        // Without this guard the later send "Again" would add one more listener.
        if (id != "Go") return;
        second->SetEnabled(false);   // still hears this send
        late = AddListener("late");  // hears only later sends
    };
    EventManager::OnActionSend("Go");
    EventManager::OnActionSend("Again");
    // "Go" works on first and second, though second is disabled midway. After it the list is first
    // and late, and "Again" goes to these two.
    EXPECT_EQ(journal, (Journal{"first:Go", "second:Go", "first:Again", "late:Again"}));
    ASSERT_NE(late, nullptr);
}

TEST_F(EventBusTest, ASendFromAListenerRunsToCompletionInsideIt) {
    Listener* a = AddListener("a");
    AddListener("b");
    a->onEvent = [](std::string_view id) {
        // The sender hears its own inner event as well, so without the test on the id it would
        // send "Inner" without end.
        if (id == "Outer") EventManager::OnActionSend("Inner");
    };
    EventManager::OnActionSend("Outer");
    // b hears "Inner" before "Outer": the inner send reaches all its listeners before the outer
    // one moves on from a. A listener therefore cannot count on hearing events in the order they
    // were sent.
    EXPECT_EQ(journal, (Journal{"a:Outer", "a:Inner", "b:Inner", "b:Outer"}));
}

// The outer send goes on with the list it began with, though the inner send began with another.
TEST_F(EventBusTest, ASendInsideASendKeepsTheOuterSendsListenersAsTheyWere) {
    Listener* a = AddListener("a");
    Listener* b = AddListener("b");
    AddListener("c");
    a->onEvent = [&](std::string_view id) {
        if (id != "Outer") return;
        // Changed before the inner send begins, so that the two sends work on different lists: a,
        // b, c for "Outer" and a, c, d for "Inner".
        b->SetEnabled(false);
        AddListener("d");
        EventManager::OnActionSend("Inner");
    };
    EventManager::OnActionSend("Outer");
    EventManager::OnActionSend("Last");
    // b misses "Inner" but still hears "Outer", while d hears "Inner" but not the "Outer" during
    // which it was added. "Last" shows the list that remains.
    EXPECT_EQ(journal, (Journal{"a:Outer", "a:Inner", "c:Inner", "d:Inner", "b:Outer", "c:Outer",
                                "a:Last", "c:Last", "d:Last"}));
}

TEST_F(EventBusTest, OnlyEnabledComponentsWithEventCheckAreSubscribed) {
    Listener* deaf = AddListener("deaf", false);
    Listener* toggled = AddListener("toggled");
    // Switches off and on both ways, by the component and by its object. Each way must remove the
    // entry and add it once, so the count ends at 1 and the event is noted once.
    toggled->SetEnabled(false);
    toggled->SetEnabled(true);
    toggled->gameObject().SetActive(false);
    toggled->gameObject().SetActive(true);
    EXPECT_EQ(EventManager::ListenerCount(deaf), 0u);
    EXPECT_EQ(EventManager::ListenerCount(toggled), 1u);
    EventManager::OnActionSend("Ping");
    EXPECT_EQ(journal, (Journal{"toggled:Ping"}));

    // The flag is read at each step: set while enabled, it takes effect at the next enable.
    deaf->isEventCheck = true;
    EventManager::OnActionSend("Still");
    // Disabled with the flag set but without an entry, as it never subscribed; this must do no
    // harm.
    deaf->SetEnabled(false);
    deaf->SetEnabled(true);
    EventManager::OnActionSend("Now");
    // deaf was created first but comes last, since the order is that of subscribing and not of
    // creation.
    EXPECT_EQ(journal, (Journal{"toggled:Ping", "toggled:Still", "toggled:Now", "deaf:Now"}));
}

TEST_F(EventBusTest, DisabledThenDestroyedLeavesNoEntry) {
    const size_t before = EventManager::ListenerCount();
    Listener* gone = AddListener("gone");
    Listener* kept = AddListener("kept");
    // Disabling already takes the entry out, so the destruction that follows finds none and must
    // leave the entry of kept alone.
    gone->SetEnabled(false);
    engine.Destroy(&gone->gameObject());
    // A frame runs before counting, so that the destruction has taken effect.
    engine.Frame(0.01f);
    EXPECT_EQ(EventManager::ListenerCount(), before + 1);
    EXPECT_EQ(EventManager::ListenerCount(kept), 1u);
    // This one is destroyed while still enabled, so the destruction itself has to end the
    // subscription.
    engine.Destroy(&kept->gameObject());
    engine.Frame(0.01f);
    EXPECT_EQ(EventManager::ListenerCount(), before);
}

class SceneBindingTest : public EventBusTest {
  protected:
    // A game manager without session data asks for the loading scene, which these tests lack.
    engine::LogCapture quiet;
    // Adds the six controllers, leaving out the one named in `missing`.
    void AddControllers(const std::string& missing = "") {
        Add<GameManager>("GameManager", missing);
        Add<engine::Joystick>("Joystick", missing);
        Add<PlayerController>("PlayerController", missing);
        Add<LevelController>("LevelController", missing);
        Add<UIManager>("UIManager", missing);
        Add<CameraController>("CameraController", missing);
    }
    template <class T>
    void Add(const std::string& name, const std::string& missing) {
        if (name != missing) engine.CreateObject(name)->AddComponent<T>();
    }
    // Counts only the binding's own lines, so other errors in the log do not disturb the number.
    static int BindingLines(const engine::LogCapture& log) { return log.Count("Error: Nothing"); }
};

TEST_F(SceneBindingTest, EachAttemptLogsEveryMissingControllerAndBindsTheOthers) {
    AddControllers("CameraController");
    // Made without event check: the probe is here for its binding and is not subscribed to events.
    Listener* probe = AddListener("Probe", false);
    engine::LogCapture log;
    EXPECT_FALSE(probe->CheckSceneComplete());
    EXPECT_FALSE(probe->CheckSceneComplete());
    // Two attempts with one controller missing give one line each. A failed attempt is not
    // remembered; the next one looks and logs again.
    EXPECT_EQ(BindingLines(log), 2);
    EXPECT_EQ(log.Count("Probe Error: Nothing CameraController.Instance"), 2);
    EXPECT_EQ(probe->GM, GameManager::Instance);
    EXPECT_TRUE(probe->J);
    EXPECT_TRUE(probe->Player && probe->Level && probe->UI);
    EXPECT_FALSE(probe->Camera);

    // Once the missing controller exists, the same probe binds at its next attempt and adds no
    // line to the two before.
    engine.CreateObject("CameraController")->AddComponent<CameraController>();
    EXPECT_TRUE(probe->CheckSceneComplete());
    EXPECT_EQ(BindingLines(log), 2);
}

TEST_F(SceneBindingTest, AnEmptySceneLogsAllSixInOrder) {
    Listener* probe = AddListener("Probe", false);
    engine::LogCapture log;
    // The attempt does not stop at the first missing controller, or the log would hold one line
    // instead of six.
    EXPECT_FALSE(probe->CheckSceneComplete());
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Probe Error: Nothing GameManager.Instance",
                                               "Probe Error: Nothing Joystick.Instance",
                                               "Probe Error: Nothing PlayerController.Instance",
                                               "Probe Error: Nothing LevelController.Instance",
                                               "Probe Error: Nothing UIManager.Instance",
                                               "Probe Error: Nothing CameraController.Instance"}));
}

TEST_F(SceneBindingTest, ASuccessfulBindingIsNeverRepeated) {
    AddControllers();
    Listener* probe = AddListener("Probe", false);
    ASSERT_TRUE(probe->CheckSceneComplete());
    // Takes one controller away after the binding; a fresh look would now fail and log it.
    engine.Destroy(&CameraController::Instance->gameObject());
    engine.Frame(0.01f);
    engine::LogCapture log;
    // True means that the binding succeeded once, not that every controller still exists.
    EXPECT_TRUE(probe->CheckSceneComplete());
    EXPECT_EQ(BindingLines(log), 0);
}

}  // namespace
}  // namespace game
