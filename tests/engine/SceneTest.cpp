// Scene loads: deferred to the end of the frame, objects kept alive across loads, the load order of
// a new scene's callbacks, and an unknown scene name changing nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/ContentFolder.h"

using namespace engine;

namespace {

// Loads small JSON scenes through a real Engine and compares the order of component callbacks. The
// engine builds the components from content, so they report to this shared list, which SetUp
// empties before each test. LoadSceneNow wakes a scene within the call, while LoadScene only asks
// for a change that is made when the running frame ends.
std::vector<std::string> journal;

class Marker : public Component {
  public:
    std::string label;

  protected:
    // The label comes from the scene file, so an entry such as "A.Awake" also shows that fields
    // are filled in before Awake runs.
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal.clear();
        // The type must be registered before the content is loaded below, as the scene files name
        // it and set its field.
        engine.types().RegisterComponent<Marker>(
            "Marker", [](TypeBuilder<Marker>& t) { t.Field("label", &Marker::label); });
        // A has a child and B follows as a second root, so the expected order A, A1, B tells
        // depth-first waking from waking all roots first.
        content.Write("scenes/First.json", R"({"objects": [
            {"name": "A", "components": [{"type": "Marker", "label": "A"}],
             "children": [{"name": "A1", "components": [{"type": "Marker", "label": "A1"}]}]},
            {"name": "B", "components": [{"type": "Marker", "label": "B"}]}]})");
        content.Write("scenes/Second.json", R"({"objects": [
            {"name": "C", "components": [{"type": "Marker", "label": "C"}]}]})");
        ASSERT_TRUE(engine.content().Load(content.root(), engine.types()));
    }

    // Declared before the engine, so it is destroyed after it.
    fixtures::ContentFolder content;
    Engine engine;
};

using Journal = std::vector<std::string>;

TEST_F(SceneTest, LoadWakesObjectsInHierarchyOrderAndStartsThemNextFrame) {
    LogCapture log;
    ASSERT_TRUE(engine.scenes().LoadSceneNow("First"));
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake",
                                "B.OnEnable"}));
    EXPECT_TRUE(log.Contains("scene First loaded"));
    EXPECT_EQ(engine.scenes().activeSceneName(), "First");
    journal.clear();
    engine.Frame(1.0f / 30);
    EXPECT_EQ(journal, (Journal{"A.Start", "A1.Start", "B.Start"}));
}

TEST_F(SceneTest, LoadTakesEffectAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    engine.scenes().LoadSceneNow("First");
    Ref<GameObject> kept = engine.Find("B");
    Ref<GameObject> dropped = engine.Find("A");
    engine.DontDestroyOnLoad(kept.Get());
    // Lets the pending Start callbacks run now; otherwise they would turn up in the journal of the
    // frame that changes the scene.
    engine.Frame(1.0f / 30);

    std::vector<std::string> events;
    // Added after the first load, so only the second scene's event is recorded.
    engine.events().AddListener([&](std::string_view id) { events.emplace_back(id); });
    journal.clear();
    ASSERT_TRUE(engine.scenes().LoadScene("Second"));
    EXPECT_TRUE(dropped.IsValid());  // nothing changes until the frame ends
    EXPECT_EQ(engine.scenes().activeSceneName(), "First");
    engine.Frame(1.0f / 30);

    EXPECT_FALSE(dropped.IsValid());
    EXPECT_TRUE(kept.IsValid());
    // The old scene is destroyed before the new one wakes. B has no entry because it was kept, and
    // C.Start is missing because it waits for the next frame.
    EXPECT_EQ(journal, (Journal{"A.OnDestroy", "A1.OnDestroy", "C.Awake", "C.OnEnable"}));
    EXPECT_EQ(engine.scenes().activeSceneName(), "Second");
    EXPECT_EQ(events, (std::vector<std::string>{"scene:Second"}));
    ASSERT_EQ(engine.Roots().size(), 2u);
    // The kept object comes first among the roots, ahead of the new scene's C.
    EXPECT_EQ(engine.Roots()[0], kept.Get());
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
    engine.scenes().LoadSceneNow("First");
    // Capturing begins after the first load, whose own log line would otherwise break the count of
    // one.
    LogCapture log;
    EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
    // Gives a wrongly queued load the chance to take effect, since a scene change shows only once
    // a frame has ended.
    engine.Frame(1.0f / 30);
    EXPECT_EQ(engine.scenes().activeSceneName(), "First");
    EXPECT_NE(engine.Find("A"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("Nowhere"));
}

}  // namespace
