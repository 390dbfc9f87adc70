// Routines: stages and waits against frame times, start order, stopping (by handle, by owner, by
// deactivation and destruction), and the engine's lifecycle around them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"

namespace engine {
namespace {

// Checks when routines run, wait and end, first against a bare RoutineScheduler and then through a
// whole Engine. Starting a routine runs its body at once up to the first co_await; later ticks
// carry it on from wait to wait, and each stage appends text to its component's log, which the
// tests compare. The scheduler tests move a hand-driven clock before each tick, so due times can
// be worked out in frames. The engine tests let Engine::Frame do that and add activation, enabling
// and destruction, which decide whether a routine lives on.
constexpr float Dt = 1.0f / 30;

// Sets a flag when destroyed, to show that a stopped routine's frame (and its locals) went away.
struct DestroyFlag {
    // Must be non-null and outlive the coroutine frame that holds the guard, since the destructor
    // writes through it.
    bool* flag;
    ~DestroyFlag() { *flag = true; }
};

// A component that records the stages of its routines as text.
class Recorder : public Component {
  public:
    std::vector<std::string> log;
    // Stays -1 until the wait is over, so a test can tell "never resumed" from a real frame
    // number.
    int64_t resumedFrame = -1;

    // The clock is read after the wait, through a pointer kept in the coroutine frame, so it must
    // still exist when the routine resumes.
    Routine Waits(float seconds, const Time* time) {
        log.push_back("begin");
        co_await WaitForSeconds(seconds);
        resumedFrame = time->frameCount;
        log.push_back("end");
    }
    // The name is taken by value so that it lives in the coroutine frame; a reference to the
    // temporary built from a literal would dangle after the first wait. The loop also waits after
    // its last entry, so a count of 3 logs once at the start and once in each of two ticks, and
    // needs a third tick to end.
    Routine EveryFrame(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            log.push_back(name + std::to_string(i));
            co_await NextFrame();
        }
    }
    // The guard is built in the first stage, before the wait, so stopping the routine there must
    // destroy a live local. The flag then turns true without "guarded-after" being logged.
    Routine Guarded(bool* destroyed) {
        DestroyFlag guard{destroyed};
        log.push_back("guarded");
        co_await WaitForSeconds(10);
        log.push_back("guarded-after");
    }
};

// The scheduler alone, ticked against a plain clock the way the engine advances it.
struct SchedulerClock {
    // Declared before the scheduler because members are initialised in declaration order and the
    // scheduler is built from it.
    Time time;
    RoutineScheduler scheduler{time};
    float dt = Dt;

    // The start of a frame, up to its Update.
    void BeginFrame() {
        // Time and frame number move before Tick, so a wait is compared with the time of the frame
        // being run, not of the one before.
        time.time += dt;
        ++time.frameCount;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            BeginFrame();
            scheduler.Tick();
        }
    }
};

TEST(RoutineScheduler, FirstStageRunsInsideStart) {
    SchedulerClock clock;
    Recorder owner;
    const RoutineHandle handle = clock.scheduler.Start(owner, owner.Waits(1, &clock.time));
    EXPECT_EQ(owner.log, std::vector<std::string>{"begin"});
    EXPECT_FALSE(handle.isNone());
    EXPECT_TRUE(clock.scheduler.IsRunning(handle));
    EXPECT_EQ(clock.scheduler.RunningCount(), 1u);
}

// Each case starts in frame 1, where the time is one dt, so the wait is due at dt + seconds. For
// 0.05 s at 1/30 that is about 0.083: frame 2 is at 0.067, too early, and frame 3 at 0.1 resumes
// it. For 1 s at 0.02 it takes 50 more frames, hence 51.
TEST(RoutineScheduler, WaitResumesInFirstLaterFrameThatReachesItsTime) {
    struct Case {
        float seconds;
        float dt;
        int64_t expectedFrame;  // started in the Update of frame 1
    };
    const Case cases[] = {{0, Dt, 2},  {Dt, Dt, 2}, {0.05f, Dt, 3}, {0.5f, Dt, 16},
                          {1, Dt, 31}, {2, Dt, 61}, {1, 0.02f, 51}, {0.1f, 0.1f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at dt " + std::to_string(c.dt));
        SchedulerClock clock;
        // Set before BeginFrame, so that frame 1 already uses the case's step.
        clock.dt = c.dt;
        Recorder owner;
        clock.BeginFrame();
        clock.scheduler.Start(owner, owner.Waits(c.seconds, &clock.time));
        // Ticks the frame the routine was started in. Even a wait of 0 must not resume here, which
        // is why its expected frame is 2 and not 1.
        clock.scheduler.Tick();
        // Runs on to frame 71, past the longest case, which resumes in frame 61.
        clock.Frames(70);
        EXPECT_EQ(owner.resumedFrame, c.expectedFrame);
        EXPECT_EQ(clock.scheduler.RunningCount(), 0u);
    }
}

TEST(RoutineScheduler, WaitUsesScaledTime) {
    SchedulerClock clock;
    Recorder owner;
    clock.scheduler.Start(owner, owner.Waits(0.1f, &clock.time));
    clock.scheduler.Start(owner, owner.EveryFrame("f", 3));
    // A paused clock: frames go on, game time stands still.
    for (int i = 0; i < 10; ++i) {
        // Only the frame number moves. NextFrame needs no more than that, so the second routine
        // runs to its end, while the 0.1 s wait stays pending through all ten ticks.
        ++clock.time.frameCount;
        clock.scheduler.Tick();
    }
    EXPECT_EQ(owner.resumedFrame, -1);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"begin", "f0", "f1", "f2"}));
}

TEST(RoutineScheduler, ResumesInStartOrder) {
    SchedulerClock clock;
    Recorder owner;
    clock.scheduler.Start(owner, owner.EveryFrame("a", 3));
    clock.scheduler.Start(owner, owner.EveryFrame("b", 3));
    clock.Frames(2);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2", "b2"}));
    // After two ticks both routines have logged their last entry but still sit in the wait that
    // follows it; this tick lets the loops end.
    clock.Frames(1);
    EXPECT_EQ(clock.scheduler.RunningCount(), 0u);
}

// Starts a routine from inside its own stage, once.
class Spawner : public Component {
  public:
    std::vector<std::string> log;
    RoutineScheduler* scheduler = nullptr;

    Routine Parent() {
        log.push_back("parent0");
        co_await NextFrame();
        // Start runs the child's first stage before it returns, so "child0" lands ahead of
        // "parent1" although the parent's stage is still in progress.
        scheduler->Start(*this, Child());
        log.push_back("parent1");
        co_await NextFrame();
        log.push_back("parent2");
    }
    Routine Child() {
        log.push_back("child0");
        co_await WaitForSeconds(0);
        log.push_back("child1");
    }
};

TEST(RoutineScheduler, RoutineStartedInsideATickRunsItsFirstStageThenWaits) {
    SchedulerClock clock;
    Spawner owner;
    owner.scheduler = &clock.scheduler;
    clock.scheduler.Start(owner, owner.Parent());
    clock.Frames(1);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"parent0", "child0", "parent1"}));
    // The child's zero wait was not resumed in the tick that started it. Here both are due, and
    // the parent goes first because it was started first.
    clock.Frames(1);
    EXPECT_EQ(owner.log,
              (std::vector<std::string>{"parent0", "child0", "parent1", "parent2", "child1"}));
}

TEST(RoutineScheduler, StopDestroysTheFrameAndIgnoresStaleHandles) {
    SchedulerClock clock;
    Recorder owner;
    bool destroyed = false;
    const RoutineHandle handle = clock.scheduler.Start(owner, owner.Guarded(&destroyed));
    clock.scheduler.Stop(handle);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(clock.scheduler.IsRunning(handle));
    EXPECT_EQ(clock.scheduler.RunningCount(), 0u);

    // The freed slot is reused; the old handle must not reach the new routine.
    bool second = false;
    const RoutineHandle next = clock.scheduler.Start(owner, owner.Guarded(&second));
    clock.scheduler.Stop(handle);
    clock.scheduler.Stop(RoutineHandle{});
    EXPECT_FALSE(second);
    EXPECT_TRUE(clock.scheduler.IsRunning(next));
    // At 1/30 s a frame this is about 13.3 s, enough for the 10 s wait. The single "guarded-after"
    // comes from the second routine; the stopped one never gets there.
    clock.Frames(400);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"guarded", "guarded", "guarded-after"}));
}

TEST(RoutineScheduler, StopAllEndsOnlyThatOwnersRoutines) {
    SchedulerClock clock;
    Recorder first;
    Recorder second;
    clock.scheduler.Start(first, first.EveryFrame("a", 5));
    clock.scheduler.Start(second, second.EveryFrame("b", 5));
    clock.scheduler.Start(first, first.EveryFrame("c", 5));
    // The owner's two routines lie on either side of the other owner's, so the stop has to pick by
    // owner and not take a contiguous run.
    clock.scheduler.StopAll(first);
    clock.scheduler.StopAll(first);  // a second time finds nothing
    clock.Frames(2);
    EXPECT_EQ(first.log, (std::vector<std::string>{"a0", "c0"}));
    EXPECT_EQ(second.log, (std::vector<std::string>{"b0", "b1", "b2"}));
    EXPECT_EQ(clock.scheduler.RunningCount(), 1u);
}

// Routines that stop themselves, or each other, from inside a stage.
class Stopper : public Component {
  public:
    std::vector<std::string> log;
    RoutineScheduler* scheduler = nullptr;
    RoutineHandle victim;
    bool destroyed = false;

    // The guard shows when the frame goes away: the stop arrives while this very stage is
    // executing, so the frame has to last until the stage reaches its next wait.
    Routine StopsItself() {
        DestroyFlag guard{&destroyed};
        log.push_back("self0");
        co_await NextFrame();
        scheduler->StopAll(*this);
        log.push_back("self1");  // the stage still finishes; the routine ends at its next wait
        co_await NextFrame();
        log.push_back("self2");
    }
    Routine StopsOther() {
        co_await NextFrame();
        scheduler->Stop(victim);
        log.push_back("stopped");
    }
    Routine Victim() {
        co_await NextFrame();
        log.push_back("victim ran");
    }
};

TEST(RoutineScheduler, StopFromInsideAStage) {
    SchedulerClock clock;
    Stopper owner;
    owner.scheduler = &clock.scheduler;
    clock.scheduler.Start(owner, owner.StopsItself());
    // The first tick logs "self1" and ends the routine; the other two would bring out "self2" if
    // it were still scheduled.
    clock.Frames(3);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"self0", "self1"}));
    EXPECT_TRUE(owner.destroyed);
    EXPECT_EQ(clock.scheduler.RunningCount(), 0u);

    // A routine stopped earlier in the same tick never gets its turn.
    Stopper other;
    other.scheduler = &clock.scheduler;
    clock.scheduler.Start(other, other.StopsOther());
    // The handle is known only after Start returns. That is early enough, since StopsOther goes
    // straight into a wait and reads it in the first tick. The victim is started second so that
    // its turn would come after the stop.
    other.victim = clock.scheduler.Start(other, other.Victim());
    clock.Frames(2);
    EXPECT_EQ(other.log, std::vector<std::string>{"stopped"});
    EXPECT_EQ(clock.scheduler.RunningCount(), 0u);
}

// ----- with the engine -----

// Starts a countdown at each activation, like an effect that hides itself.
class Countdown : public Component {
  public:
    explicit Countdown(bool startsOnEnable) : startsOnEnable(startsOnEnable) {}
    std::vector<std::string> log;
    float seconds = 1;
    bool startsOnEnable;

    void OnEnable() override {
        // HideLater's first stage runs inside this call, so "start@" is logged during the
        // activation itself.
        if (startsOnEnable) StartRoutine(HideLater());
    }
    // Deactivating the object from inside the stage does not cut the stage short: "hidden@" is
    // still logged, and the routine ends at the wait after it.
    Routine HideLater() {
        log.push_back("start@" + std::to_string(Engine::Get().time().frameCount));
        co_await WaitForSeconds(seconds);
        gameObject().SetActive(false);
        log.push_back("hidden@" + std::to_string(Engine::Get().time().frameCount));
        co_await NextFrame();
        log.push_back("after hiding");  // never: the deactivation ended the routine
    }
    // Has no end of its own; it goes on until it is stopped or its owner is deactivated or
    // destroyed.
    Routine Ticks() {
        for (int i = 0;; ++i) {
            log.push_back("tick" + std::to_string(i));
            co_await NextFrame();
        }
    }
};

class RoutineEngineTest : public ::testing::Test {
  protected:
    Engine engine;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(Dt);
    }
    // The flag goes through the constructor because OnEnable has already run by the time
    // AddComponent returns; setting it afterwards would miss the first activation.
    Countdown* Make(const std::string& name, bool startsOnEnable = false,
                    Transform* parent = nullptr) {
        GameObject* object = engine.CreateObject(name, parent);
        return object->AddComponent<Countdown>(startsOnEnable);  // woken at once
    }
};

TEST_F(RoutineEngineTest, CountdownHidesItsObjectOnTime) {
    Frames(1);
    Countdown* effect = Make("Effect");
    effect->StartRoutine(effect->HideLater());
    EXPECT_EQ(effect->log, std::vector<std::string>{"start@1"});
    // Brings the engine to frame 30, one short of the due frame: started in frame 1, a wait of 30
    // frames ends in frame 31.
    Frames(29);
    EXPECT_TRUE(effect->gameObject().activeSelf());
    Frames(1);
    EXPECT_FALSE(effect->gameObject().activeSelf());
    Frames(3);
    EXPECT_EQ(effect->log, (std::vector<std::string>{"start@1", "hidden@31"}));
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineEngineTest, DeactivationEndsRoutinesAndReactivationDoesNotResumeThem) {
    Countdown* ticker = Make("Ticker");
    ticker->StartRoutine(ticker->Ticks());
    Frames(1);
    ticker->gameObject().SetActive(false);
    Frames(2);
    ticker->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(ticker->log, (std::vector<std::string>{"tick0", "tick1"}));
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineEngineTest, DeactivatingAParentEndsTheChildsRoutines) {
    GameObject* parent = engine.CreateObject("Parent");
    Countdown* child = Make("Child", false, &parent->transform());
    child->StartRoutine(child->Ticks());
    // Off and on again with no frame between, so the child's routine must end in the deactivation
    // itself; a check made only during a frame would see an active object and let it tick on.
    parent->SetActive(false);
    parent->SetActive(true);
    Frames(2);
    EXPECT_EQ(child->log, std::vector<std::string>{"tick0"});
}

// Only deactivating the object ends routines. With the component disabled, the ticks of both
// frames still arrive after the "tick0" from the start.
TEST_F(RoutineEngineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    Countdown* ticker = Make("Ticker");
    ticker->StartRoutine(ticker->Ticks());
    ticker->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(ticker->log, (std::vector<std::string>{"tick0", "tick1", "tick2"}));
}

TEST_F(RoutineEngineTest, HiddenMidwayThenShownAgainRunsAFullNewCountdown) {
    Countdown* effect = Make("Effect", true);
    Frames(15);
    effect->gameObject().SetActive(false);  // half-way: the first countdown ends here
    Frames(5);
    effect->gameObject().SetActive(true);  // frame 20: a new countdown of 30 frames
    // Passes frame 30, where the first countdown would have hidden the object had it survived, and
    // stops at 49, one frame before the new one is due.
    Frames(29);
    EXPECT_TRUE(effect->gameObject().activeSelf());
    Frames(1);
    EXPECT_FALSE(effect->gameObject().activeSelf());
    EXPECT_EQ(effect->log, (std::vector<std::string>{"start@0", "start@20", "hidden@50"}));
}

TEST_F(RoutineEngineTest, StopRoutineAndStopAllRoutines) {
    Countdown* ticker = Make("Ticker");
    const RoutineHandle first = ticker->StartRoutine(ticker->Ticks());
    ticker->StartRoutine(ticker->Ticks());
    ticker->StopRoutine(first);
    // A second stop with the same handle changes nothing; the other routine still logs "tick1" in
    // the next frame.
    ticker->StopRoutine(first);
    Frames(1);
    EXPECT_EQ(ticker->log, (std::vector<std::string>{"tick0", "tick0", "tick1"}));
    ticker->StopAllRoutines();
    Frames(1);
    EXPECT_EQ(ticker->log.size(), 3u);
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineEngineTest, DestroyedOwnerEndsItsRoutines) {
    Countdown* onObject = Make("Doomed");
    Countdown* alone = Make("Kept");
    onObject->StartRoutine(onObject->Ticks());
    alone->StartRoutine(alone->Ticks());
    engine.Destroy(&onObject->gameObject());
    engine.Destroy(alone);  // the component only; its object stays
    Frames(3);
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
    EXPECT_NE(engine.Find("Kept"), nullptr);
}

TEST_F(RoutineEngineTest, StartingOnAnInactiveObjectDoesNothing) {
    LogCapture capture;
    Countdown* effect = Make("Sleeper");
    effect->gameObject().SetActive(false);
    // Ticks() only creates the coroutine. Its body would first run inside a successful start, so
    // the log stays empty when the start is refused and an empty handle comes back.
    const RoutineHandle handle = effect->StartRoutine(effect->Ticks());
    EXPECT_TRUE(handle.isNone());
    EXPECT_TRUE(effect->log.empty());
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
    EXPECT_EQ(capture.Count("Sleeper"), 1);
    ASSERT_FALSE(capture.Lines().empty());
    EXPECT_EQ(capture.Lines().back().level, LogLevel::Warning);
}

}  // namespace
}  // namespace engine
