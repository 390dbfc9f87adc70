// The object lifecycle, recorded by probe components and compared as whole sequences.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Shared by all probes and kept outside any engine, so entries outlast the probe that wrote them.
// A test must clear it before the stretch it wants to compare whole.
std::vector<std::string> journal;

// Writes "label.step" for each callback it gets, and does so before running a hook. Whatever a
// hook sets off is therefore recorded after the callback that caused it, as spawner.Update comes
// before spawned.Awake.
class Probe : public Component {
  public:
    explicit Probe(std::string label) : label(std::move(label)) {}
    std::string label;
    std::function<void(Probe&)> onUpdate;
    // On an active object AddComponent runs Awake before it returns, so a hook set afterwards
    // comes too late. It is of use where waking is put off, as in a tree made with
    // CreateObjectForBuild.
    std::function<void(Probe&)> onAwake;

  protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* step) { journal.push_back(label + "." + step); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    // gtest makes a new fixture, and so a new engine, for each test, but the journal is global and
    // would carry over the previous test's entries.
    void SetUp() override { journal.clear(); }
    Engine engine;
    static constexpr float Dt = 1.0f / 30.0f;
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, LiveObjectWakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject* a = engine.CreateObject("a");
    a->AddComponent<Probe>("a");
    // Awake and OnEnable have run inside AddComponent; Start waits for a frame.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    engine.Frame(Dt);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesAtFirstActivation) {
    GameObject* parent = engine.CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = engine.CreateObject("child", &parent->transform());
    child->AddComponent<Probe>("child");
    engine.Frame(Dt);
    // The child's own active flag was never cleared. The inactive parent alone holds back even
    // Awake.
    EXPECT_TRUE(journal.empty());

    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"child.Awake", "child.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake happens once, while OnEnable and OnDisable follow each switch. No frame has run since
    // the first activation, so Start is still owed.
    EXPECT_EQ(journal,
              (Journal{"child.Awake", "child.OnEnable", "child.OnDisable", "child.OnEnable"}));
    journal.clear();
    engine.Frame(Dt);
    EXPECT_EQ(journal, (Journal{"child.Start", "child.Update", "child.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
    GameObject* a = engine.CreateObject("a");
    GameObject* b = engine.CreateObject("b");
    b->SetActive(false);
    Probe* probe = b->AddComponent<Probe>("b");
    // The object is inactive and the probe not yet awake, so disabling it here leaves no OnDisable
    // in the journal.
    probe->SetEnabled(false);
    b->SetActive(true);
    engine.Frame(Dt);
    // Awake depends on the object being active; OnEnable, Start and the updates also need the
    // component enabled.
    EXPECT_EQ(journal, (Journal{"b.Awake"}));
    probe->SetEnabled(true);
    engine.Frame(Dt);
    EXPECT_EQ(journal, (Journal{"b.Awake", "b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"}));
    (void)a;
}

TEST_F(LifecycleTest, ObjectInstantiatedDuringUpdateStartsNextFrame) {
    GameObject* spawner = engine.CreateObject("spawner");
    Probe* probe = spawner->AddComponent<Probe>("spawner");
    // This frame uses up the spawner's own Start, so the next one shows its Update and LateUpdate
    // alone.
    engine.Frame(Dt);
    journal.clear();
    probe->onUpdate = [this](Probe& self) {
        self.onUpdate = nullptr;
        engine.CreateObject("spawned")->AddComponent<Probe>("spawned");
    };
    engine.Frame(Dt);
    // The new probe wakes in the middle of the update phase. The late phase is still to come, but
    // a component that has not started is left out of it.
    EXPECT_EQ(journal, (Journal{"spawner.Update", "spawned.Awake", "spawned.OnEnable",
                                "spawner.LateUpdate"}));
    journal.clear();
    engine.Frame(Dt);
    // The frame goes phase by phase: Starts first, then the Updates in creation order, then the
    // LateUpdates. That puts spawned.Start ahead of the older spawner's Update.
    EXPECT_EQ(journal, (Journal{"spawned.Start", "spawner.Update", "spawned.Update",
                                "spawner.LateUpdate", "spawned.LateUpdate"}));
}

TEST_F(LifecycleTest, BuiltTreeWakesInHierarchyOrderAfterEverythingExists) {
    GameObject* root = engine.CreateObjectForBuild("root", nullptr);
    GameObject* first = engine.CreateObjectForBuild("first", &root->transform());
    GameObject* hidden = engine.CreateObjectForBuild("hidden", &root->transform());
    GameObject* second = engine.CreateObjectForBuild("second", &first->transform());
    hidden->SetActive(false);
    Probe* rootProbe = root->AddComponent<Probe>("root");
    first->AddComponent<Probe>("first");
    second->AddComponent<Probe>("second");
    hidden->AddComponent<Probe>("hidden");
    bool sawChild = false;
    // Can still be set here, because nothing in the tree has woken. The root wakes first, so
    // finding the deepest object's probe from its Awake shows that the whole tree was in place
    // before any callback ran.
    rootProbe->onAwake = [&](Probe&) { sawChild = second->GetComponent<Probe>() != nullptr; };
    EXPECT_TRUE(journal.empty());

    GameObject* built[] = {root};
    // Only the root is passed; its descendants are reached through it.
    engine.FinishBuild(built);
    EXPECT_TRUE(sawChild);
    // Parents come before children, and each object gets both Awake and OnEnable before the next
    // one wakes. The hidden object stays asleep although it belongs to the finished tree.
    EXPECT_EQ(journal, (Journal{"root.Awake", "root.OnEnable", "first.Awake", "first.OnEnable",
                                "second.Awake", "second.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* parent = engine.CreateObject("parent");
    parent->AddComponent<Probe>("parent");
    GameObject* child = engine.CreateObject("child", &parent->transform());
    child->AddComponent<Probe>("child");
    // Taken before the destroy, since the raw pointers must not be used once the frame has ended;
    // the handles can still be asked.
    Ref<GameObject> parentRef = parent;
    Ref<Probe> childProbe = child->GetComponent<Probe>();
    engine.Frame(Dt);
    journal.clear();

    engine.Destroy(parent);
    EXPECT_TRUE(parentRef.IsValid());  // still there until the frame ends
    EXPECT_TRUE(parent->isDestroyPending());
    engine.Frame(Dt);
    // Two passes over the tree: everything is disabled before anything gets OnDestroy, so a
    // parent's OnDestroy runs after its child's OnDisable. Neither probe is updated in the frame
    // that removes it.
    EXPECT_EQ(journal, (Journal{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy",
                                "child.OnDestroy"}));
    EXPECT_FALSE(parentRef.IsValid());
    EXPECT_FALSE(childProbe.IsValid());
    EXPECT_EQ(parentRef.Get(), nullptr);
    EXPECT_TRUE(engine.Roots().empty());
}

TEST_F(LifecycleTest, DeactivatedObjectIsStillReferencedButNotUpdated) {
    GameObject* a = engine.CreateObject("a");
    Ref<Probe> probe = a->AddComponent<Probe>("a");
    engine.Frame(Dt);
    a->SetActive(false);
    // SetActive has just recorded a.OnDisable; clearing leaves only what the frame itself adds.
    journal.clear();
    engine.Frame(Dt);
    EXPECT_TRUE(probe.IsValid());
    EXPECT_TRUE(journal.empty());
}

// A change made by one component's Update decides, within the same frame, whether components later
// in the order still get their Update and LateUpdate.
TEST(LifecycleChangesTest, ChangesDuringUpdateApplyToTheRestOfTheFrame) {
    constexpr float Dt = 1.0f / 30.0f;
    struct Case {
        const char* name;
        // Switched off after the first frame, so the target has already started. That is why
        // "enable again" expects an Update in the same frame and no target.Start, unlike a
        // component created during Update, which has to wait a frame.
        bool startsDisabled;
        // Called from the driver's Update. The driver is created first and so is walked first,
        // which leaves the target's Update and LateUpdate of that frame still undecided.
        std::function<void(Engine&, Probe&)> change;
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"disable", false, [](Engine&, Probe& t) { t.SetEnabled(false); }, {"target.OnDisable"}},
        {"deactivate object",
         false,
         [](Engine&, Probe& t) { t.gameObject().SetActive(false); },
         {"target.OnDisable"}},
        {"destroy component",
         false,
         [](Engine& e, Probe& t) { e.Destroy(&t); },
         {"target.OnDisable", "target.OnDestroy"}},
        {"destroy object",
         false,
         [](Engine& e, Probe& t) { e.Destroy(&t.gameObject()); },
         {"target.OnDisable", "target.OnDestroy"}},
        {"enable again",
         true,
         [](Engine&, Probe& t) { t.SetEnabled(true); },
         {"target.OnEnable", "target.Update", "target.LateUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case, so that a target destroyed by one case cannot affect the
        // next.
        Engine local;
        Probe* driver = local.CreateObject("driver")->AddComponent<Probe>("driver");
        Probe* target = local.CreateObject("target")->AddComponent<Probe>("target");
        local.Frame(Dt);  // both started
        if (c.startsDisabled) target->SetEnabled(false);
        bool isDone = false;
        driver->onUpdate = [&](Probe&) {
            if (!isDone) c.change(local, *target);
            isDone = true;
        };
        journal.clear();
        local.Frame(Dt);
        // The driver's entries would be the same in each case. Without them the expected list
        // holds the target's callbacks alone.
        std::erase_if(journal, [](const std::string& step) { return step.starts_with("driver"); });
        EXPECT_EQ(journal, c.expected);
    }
}

// Components that never override LateUpdate stop being asked for it, and keep their Update.
TEST_F(LifecycleTest, ComponentWithoutLateUpdateKeepsUpdating) {
    struct Counter : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    Counter* counter = engine.CreateObject("counter")->AddComponent<Counter>();
    for (int i = 0; i < 3; ++i) engine.Frame(Dt);
    // The first frame both starts and updates it, so three frames give three. Were the component
    // dropped whole along with its LateUpdate after the first frame, this would stay at 1.
    EXPECT_EQ(counter->updates, 3);
}

// Components with nothing to run drop out of the frame's walk; a component that starts in a later
// frame joins it in its creation place, and a destroyed one leaves it.
TEST_F(LifecycleTest, UpdatesKeepCreationOrderAsComponentsStartAndGo) {
    struct Plain : Component {};
    Probe* a = engine.CreateObject("a")->AddComponent<Probe>("a");
    // A hundred components with nothing to run lie between a and b, so a component's place in
    // creation order differs greatly from its place in the walked list.
    for (int i = 0; i < 100; ++i) engine.CreateObject("plain")->AddComponent<Plain>();
    GameObject* later = engine.CreateObject("b");
    later->SetActive(false);
    // Created before c but started a frame after it, so b has to be inserted between a and c and
    // not put at the end.
    later->AddComponent<Probe>("b");
    engine.CreateObject("c")->AddComponent<Probe>("c");
    engine.Frame(Dt);
    later->SetActive(true);
    journal.clear();
    engine.Frame(Dt);
    EXPECT_EQ(journal, (Journal{"b.Start", "a.Update", "b.Update", "c.Update", "a.LateUpdate",
                                "b.LateUpdate", "c.LateUpdate"}));
    engine.Destroy(a);
    // Carries out the destroy. Its entries are dropped, and the following frame shows the walk
    // once it has settled.
    engine.Frame(Dt);
    journal.clear();
    engine.Frame(Dt);
    EXPECT_EQ(journal, (Journal{"b.Update", "c.Update", "b.LateUpdate", "c.LateUpdate"}));
}

// The walked list closes up as components go; each that moves up takes its new place with it,
// so the next to go leaves exactly its own place.
TEST_F(LifecycleTest, ComponentsGoingOneAfterAnotherLeaveTheOthersUpdating) {
    const std::vector<std::string> labels = {"a", "b", "c", "d"};
    std::vector<Probe*> probes;
    for (const std::string& label : labels) {
        probes.push_back(engine.CreateObject(label)->AddComponent<Probe>(label));
    }
    engine.Frame(Dt);
    // Entry i is the frame expected once labels 0 to i are gone. With i = 1, a and b have left and
    // c and d remain.
    const std::vector<Journal> left = {
        {"b.Update", "c.Update", "d.Update", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"},
        {"c.Update", "d.Update", "c.LateUpdate", "d.LateUpdate"},
        {"d.Update", "d.LateUpdate"},
    };
    for (size_t gone = 0; gone < left.size(); ++gone) {
        // The first remaining component goes each time, so all those behind it move up. A place
        // not brought up to date would make a later round remove the wrong one or leave a dead one
        // behind.
        engine.Destroy(probes[gone]);
        engine.Frame(Dt);
        journal.clear();
        engine.Frame(Dt);
        EXPECT_EQ(journal, left[gone]) << "after " << labels[gone] << " went";
    }
}

// Components that start together update in creation order, whatever order they were switched on
// in, between those already walked.
TEST_F(LifecycleTest, ComponentsStartedTogetherUpdateInCreationOrder) {
    engine.CreateObject("a")->AddComponent<Probe>("a");
    std::vector<GameObject*> waiting;
    for (const char* label : {"x", "y", "z"}) {
        waiting.push_back(engine.CreateObject(label));
        waiting.back()->SetActive(false);
        waiting.back()->AddComponent<Probe>(label);
    }
    engine.CreateObject("c")->AddComponent<Probe>("c");
    engine.Frame(Dt);
    // Switched on as z, x, y, deliberately not in creation order.
    for (GameObject* object : {waiting[2], waiting[0], waiting[1]}) object->SetActive(true);
    journal.clear();
    engine.Frame(Dt);
    // Start follows the order of activation, z, x, y, while both update phases use creation order,
    // x, y, z, and fit the three between a and c.
    EXPECT_EQ(journal, (Journal{"z.Start", "x.Start", "y.Start", "a.Update", "x.Update", "y.Update",
                                "z.Update", "c.Update", "a.LateUpdate", "x.LateUpdate",
                                "y.LateUpdate", "z.LateUpdate", "c.LateUpdate"}));
}

// A scene change destroys at once, leaving gaps in the walked list until the next frame, which
// also starts the new scene's components.
TEST_F(LifecycleTest, ComponentsStartingAfterASceneChangeUpdateWithTheKeptOnes) {
    engine.CreateObject("a")->AddComponent<Probe>("a");
    GameObject* kept = engine.CreateObject("k");
    // Created between a and b, both of which the scene change removes, so the kept component has a
    // gap on either side of it.
    kept->AddComponent<Probe>("k");
    engine.DontDestroyOnLoad(kept);
    engine.CreateObject("b")->AddComponent<Probe>("b");
    engine.Frame(Dt);
    engine.DestroyNonPersistentObjects();
    engine.CreateObject("d")->AddComponent<Probe>("d");
    // Drops the callbacks of the destroyed components and d's Awake and OnEnable, which come
    // before the frame under test.
    journal.clear();
    engine.Frame(Dt);
    // The kept probe goes on without a second Start, and the new one takes its place behind it.
    EXPECT_EQ(journal,
              (Journal{"d.Start", "k.Update", "d.Update", "k.LateUpdate", "d.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    GameObject* a = engine.CreateObject("a");
    Probe* probe = a->AddComponent<Probe>("a");
    Ref<Probe> ref = probe;
    engine.Destroy(probe);
    engine.Frame(Dt);
    EXPECT_FALSE(ref.IsValid());
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
    // Destroyed before its first frame, the probe gets no Start or Update at all. It was awake and
    // enabled, though, so OnDisable and OnDestroy are still owed to it.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, StaleHandleStaysEmptyWhenSlotIsReused) {
    Ref<GameObject> stale = engine.CreateObject("first");
    engine.Destroy(stale.Get());
    engine.Frame(Dt);
    // Gives the freed slot several chances to be taken. A handle that remembered the slot alone
    // would then lead to one of these strangers.
    for (int i = 0; i < 8; ++i) engine.CreateObject("other");
    EXPECT_FALSE(stale.IsValid());
    EXPECT_EQ(Ref<GameObject>().Get(), nullptr);
}

TEST_F(LifecycleTest, ComponentsInChildrenFollowHierarchyOrderAndSkipInactive) {
    GameObject* root = engine.CreateObject("root");
    GameObject* a = engine.CreateObject("a", &root->transform());
    GameObject* a1 = engine.CreateObject("a1", &a->transform());
    GameObject* b = engine.CreateObject("b", &root->transform());
    GameObject* off = engine.CreateObject("off", &root->transform());
    GameObject* offChild = engine.CreateObject("offChild", &off->transform());
    // Each label equals its object's name, so the lists below read as object names.
    for (GameObject* o : {root, a, a1, b, off, offChild}) o->AddComponent<Probe>(o->name());
    off->SetActive(false);

    auto labels = [](const std::vector<Probe*>& probes) {
        std::vector<std::string> out;
        for (Probe* p : probes) out.push_back(p->label);
        return out;
    };
    // The search includes the object it is called on and goes depth first: a1 comes before b
    // because a's whole branch is finished first.
    EXPECT_EQ(labels(root->GetComponentsInChildren<Probe>()), (Journal{"root", "a", "a1", "b"}));
    // With true, inactive objects count as well. The child of off is listed although its own flag
    // was never cleared.
    EXPECT_EQ(labels(root->GetComponentsInChildren<Probe>(true)),
              (Journal{"root", "a", "a1", "b", "off", "offChild"}));
    EXPECT_EQ(engine.FindObjectsOfType<Probe>().size(), 4u);
    EXPECT_EQ(engine.FindObjectsOfType<Probe>(true).size(), 6u);
    // A path is followed from a root down through its children, while a bare name, as in the next
    // check, also finds an object that is not a root.
    EXPECT_EQ(engine.Find("root/a/a1"), a1);
    EXPECT_EQ(engine.Find("b"), b);
    EXPECT_EQ(engine.Find("offChild"), nullptr);
}

// A lookup of a final kind matches the exact kind only, and hands back the component itself even
// when the kind has a second base in front of its component part.
class Marker {
  public:
    virtual ~Marker() = default;
    // Reading 7 through a looked-up pointer shows that the pointer leads to the true start of the
    // object; a wrongly shifted one would read other memory.
    int mark = 7;
};
class Part : public Component {};
// Marker comes first, so the Component part does not lie at the start of the object. Going from a
// Component pointer to this type has to shift the address, and a plain reinterpretation would be
// wrong.
class SealedPart final : public Marker, public Part {};
class OtherSealed final : public Component {};

TEST_F(LifecycleTest, LookupsOfFinalKindsFindExactlyThatKind) {
    GameObject* object = engine.CreateObject("object");
    Part* plain = object->AddComponent<Part>();
    SealedPart* sealed = object->AddComponent<SealedPart>();
    EXPECT_EQ(object->GetComponent<SealedPart>(), sealed);
    EXPECT_EQ(object->GetComponent<SealedPart>()->mark, 7);
    EXPECT_EQ(object->GetComponent<OtherSealed>(), nullptr);
    // Part is not final, so its lookup must also accept derived kinds. The sealed one is found
    // too, in the order the components were added.
    EXPECT_EQ(object->GetComponents<Part>(), (std::vector<Part*>{plain, sealed}));
    EXPECT_EQ(engine.FindObjectsOfType<SealedPart>(), (std::vector<SealedPart*>{sealed}));
    EXPECT_EQ(object->GetComponentInChildren<SealedPart>(), sealed);
    EXPECT_EQ(ComponentAs<SealedPart>(nullptr), nullptr);
}

// Find by name returns the first active object of that name in hierarchy order, whatever the
// order of creation, and follows renames and destruction.
TEST_F(LifecycleTest, FindByNameTakesTheFirstActiveInHierarchyOrder) {
    GameObject* first = engine.CreateObject("first");
    GameObject* second = engine.CreateObject("second");
    // The later twin in the hierarchy is created first. A search by creation order would return
    // this one and fail the first check.
    GameObject* late = engine.CreateObject("twin", &second->transform());
    GameObject* early = engine.CreateObject("twin", &first->transform());
    EXPECT_EQ(engine.Find("twin"), early);
    early->SetActive(false);
    EXPECT_EQ(engine.Find("twin"), late);
    late->SetName("renamed");
    // One twin is inactive and the other has a new name, so nothing answers to the old name.
    EXPECT_EQ(engine.Find("twin"), nullptr);
    EXPECT_EQ(engine.Find("renamed"), late);
    early->SetActive(true);
    EXPECT_EQ(engine.Find("twin"), early);
    engine.Destroy(early);
    // A destroyed object is no longer found at once, even though it exists until the frame ends.
    // The check after the frame makes sure that its removal does not bring the name back.
    EXPECT_EQ(engine.Find("twin"), nullptr);
    engine.Frame(Dt);
    EXPECT_EQ(engine.Find("twin"), nullptr);
    GameObject* again = engine.CreateObject("twin");
    EXPECT_EQ(engine.Find("twin"), again);
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    GameObject* hidden = engine.CreateObject("hidden");
    hidden->SetActive(false);
    GameObject* a = engine.CreateObject("a");
    a->AddComponent<Probe>("a");
    journal.clear();
    a->transform().SetParent(&hidden->transform());
    EXPECT_FALSE(a->activeInHierarchy());
    // The object's own flag is untouched; the new parent alone switches it off, and the probe
    // hears of it during SetParent.
    EXPECT_EQ(journal, (Journal{"a.OnDisable"}));
    // The moved object is no longer a root, which leaves the hidden one.
    EXPECT_EQ(engine.Roots().size(), 1u);
}

// ----- the game's pause -----

// Everything a frame moves: its own updates, a routine stepping each frame and one waiting two
// seconds, a tween, and (on its body) physics. `isInterface` makes it one that runs while paused.
class Clockwork : public Component {
  public:
    explicit Clockwork(bool isInterface) { SetRunsWhilePaused(isInterface); }
    int updates = 0;
    int lateUpdates = 0;
    int routineSteps = 0;
    bool isWaitOver = false;

  protected:
    void Start() override {
        StartRoutine(Steps());
        StartRoutine(Waits());
        // The tween drives x while gravity drives y, so the position compared later covers both.
        // Linear easing moves x evenly, so a tween that ran on during the pause would show as an
        // offset.
        Tweens::MoveLocalX(transform(), 10, 2).SetEase(Ease::Linear);
    }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }

  private:
    // Never finishes: it counts a step, then gives control back until the next frame. Without the
    // co_await the loop would hang the frame that resumes it.
    Routine Steps() {
        for (;;) {
            ++routineSteps;
            co_await NextFrame();
        }
    }
    Routine Waits() {
        co_await WaitForSeconds(2);
        isWaitOver = true;
    }
};

// What the game shows after `frames` frames, `pausedFrames` of them paused from frame 10 on.
struct PauseRun {
    Vec3 bodyPosition{0};
    Vec3 bodyVelocity{0};
    double gameTime = 0;
    int updates = 0;
    int lateUpdates = 0;
    int routineSteps = 0;
    bool isWaitOver = false;
    int interfaceUpdates = 0;
};

// Runs `frames` game frames with the pause put in before frame 10; `frames` must be above 10 for
// the game to resume. With 75 and 90, frames 0 to 9 play, 10 to 99 are paused and 100 to 164 play,
// which is 10 + 65 = 75 game frames. With no paused frames it is the plain run to compare with.
// `atPause`, if given, receives the state just before the pause and turns on the checks at its
// end.
PauseRun RunWithPause(int frames, int pausedFrames, PauseRun* atPause = nullptr) {
    constexpr float dt = 1.0f / 30.0f;
    Engine engine;
    // Declared after the engine it is attached to, and so destroyed before it.
    PhysicsWorld world{engine};
    GameObject* faller = engine.CreateObject("Faller");
    faller->transform().SetPosition(Vec3(0, 100, 0));
    faller->AddComponent<BoxCollider>();
    auto* body = faller->AddComponent<Rigidbody>();
    auto* game = faller->AddComponent<Clockwork>(false);
    auto* interface = engine.CreateObject("Panel")->AddComponent<Clockwork>(true);
    const auto take = [&] {
        // Filled by position, so the order must match the fields of PauseRun. Several are ints,
        // and a swap would compile unnoticed.
        return PauseRun{faller->transform().position(),
                        body->velocity(),
                        engine.time().time,
                        game->updates,
                        game->lateUpdates,
                        game->routineSteps,
                        game->isWaitOver,
                        interface->updates};
    };
    for (int frame = 0; frame < frames + pausedFrames; ++frame) {
        if (frame == 10) {
            if (atPause) *atPause = take();
            engine.SetGamePaused(pausedFrames > 0);
        }
        // Checked before resuming, when all the paused frames have run and no further game frame
        // has.
        if (frame == 10 + pausedFrames) {
            if (atPause && pausedFrames > 0) {
                const PauseRun now = take();
                EXPECT_EQ(now.bodyPosition, atPause->bodyPosition);
                EXPECT_EQ(now.gameTime, atPause->gameTime);
                EXPECT_EQ(now.updates, atPause->updates);
                EXPECT_EQ(now.lateUpdates, atPause->lateUpdates);
                EXPECT_EQ(now.routineSteps, atPause->routineSteps);
                EXPECT_FALSE(now.isWaitOver);
                EXPECT_EQ(now.interfaceUpdates, atPause->interfaceUpdates + pausedFrames);
                // Frame was still given dt; during a pause the game's own delta is zero.
                EXPECT_EQ(engine.time().deltaTime, 0.0f);
            }
            engine.SetGamePaused(false);
        }
        engine.Frame(dt);
    }
    return take();
}

// Paused frames run the interface only: no physics, game updates, routines, tweens or game time;
// once resumed the game goes on as if the pause had never been, the interface having run
// throughout.
TEST(GamePauseTest, PausedFramesHoldTheGameAndResumeWhereItStood) {
    constexpr int frames = 75;  // the two-second wait ends after the pause
    constexpr int paused = 90;  // three seconds: every clock would have run out meanwhile
    PauseRun atPause;
    // Both runs play 75 / 30 = 2.5 seconds of game time, enough for the two-second wait to end,
    // although this one lasts 165 frames.
    const PauseRun withPause = RunWithPause(frames, paused, &atPause);
    const PauseRun without = RunWithPause(frames, 0);
    EXPECT_LT(atPause.bodyPosition.y, 100.0f);  // it was falling when paused
    EXPECT_FALSE(atPause.isWaitOver);
    // Compared exactly, not nearly: both runs take the same game steps of the same length, so any
    // difference means that the pause leaked into the game.
    EXPECT_EQ(withPause.bodyPosition, without.bodyPosition);
    EXPECT_EQ(withPause.bodyVelocity, without.bodyVelocity);
    EXPECT_EQ(withPause.gameTime, without.gameTime);
    EXPECT_EQ(withPause.updates, without.updates);
    EXPECT_EQ(withPause.lateUpdates, without.lateUpdates);
    EXPECT_EQ(withPause.routineSteps, without.routineSteps);
    EXPECT_TRUE(withPause.isWaitOver);
    // The panel is updated in each frame, paused or not: 75 + 90 = 165 times here against 75.
    EXPECT_EQ(withPause.interfaceUpdates, without.interfaceUpdates + paused);
}

}  // namespace
