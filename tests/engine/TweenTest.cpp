// Tweens and sequences: values along their curves at frame times, loops, completion, killing,
// creation order, death with the target, and the transform targets through the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectId.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Thirty frames make one second, so frame 15 is half-way through a one-second tween.
constexpr float Dt = 1.0f / 30;
// Leaves room for rounding in summed frame times. Where a tween has ended, tests often use exact
// equality instead.
constexpr float Near = 1e-3f;

// A tween of a plain float, alive while `owner` is.
Tween TweenOf(TweenManager& manager, ObjectId owner, float& value, float to, float duration) {
    // Both lambdas hold a reference to `value`, so the variable must outlive the tween or the
    // tween must be killed first.
    return manager.FloatTo(
        owner, [&value] { return value; }, [&value](float v) { value = v; }, to, duration);
}

// The manager alone, with float targets, ticked against a plain clock the way the engine does.
class TweenClock : public ::testing::Test {
  protected:
    // The clock is declared before the manager because the manager is built on it; swapping them
    // would pass an object not yet constructed.
    Time time;
    TweenManager tweens{time};
    // An id with no object behind it is enough to own a tween, which lets tests end an owner's
    // life by releasing the id.
    ObjectId owner = ObjectTable::Allocate();
    float x = 0;
    float y = 0;

    ~TweenClock() override { ObjectTable::Release(owner); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the tick. A tween counts from the clock at its creation, so
            // Frames(15) straight after creating it shows it a full 15 frames in, not 14.
            time.time += Dt;
            ++time.frameCount;
            tweens.Tick();
        }
    }
    Tween TweenX(float to, float duration) { return TweenOf(tweens, owner, x, to, duration); }
    Tween TweenY(float to, float duration) { return TweenOf(tweens, owner, y, to, duration); }
};

TEST_F(TweenClock, ValuesAlongTheCurveAtFrameTimes) {
    struct Case {
        Ease ease;
        int frame;  // of a one-second tween from 0 to 10 created at frame 0
        float expected;
    };
    // At frame 6 the share t is 0.2. OutQuad gives 1 - 0.8 * 0.8 = 0.36, hence 3.6, and InOutQuad
    // gives 2 * 0.2 * 0.2 = 0.08, hence 0.8. Frame 40 lies past the end and must still hold 10.
    const Case cases[] = {
        {Ease::OutQuad, 0, 0},      {Ease::OutQuad, 6, 3.6f},    {Ease::OutQuad, 15, 7.5f},
        {Ease::OutQuad, 24, 9.6f},  {Ease::OutQuad, 30, 10},     {Ease::Linear, 6, 2},
        {Ease::Linear, 15, 5},      {Ease::Linear, 24, 8},       {Ease::InQuad, 15, 2.5f},
        {Ease::InOutQuad, 6, 0.8f}, {Ease::InOutQuad, 24, 9.2f}, {Ease::Linear, 40, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.ease)) + " at " + std::to_string(c.frame));
        Time clock;
        TweenManager manager(clock);
        float value = 0;
        TweenOf(manager, owner, value, 10, 1).SetEase(c.ease);
        manager.Tick();  // its first tick, in the frame of its creation
        for (int i = 0; i < c.frame; ++i) {
            clock.time += Dt;
            manager.Tick();
        }
        EXPECT_NEAR(value, c.expected, Near);
    }
}

TEST_F(TweenClock, DefaultEaseIsOutQuad) {
    TweenX(10, 1);
    Frames(15);
    // Half-way, Linear and InOutQuad would show 5 and InQuad 2.5, so 7.5 singles out OutQuad among
    // the eases tested here.
    EXPECT_NEAR(x, 7.5f, Near);
}

TEST_F(TweenClock, CompletesInTheFirstFrameThatReachesTheEndWithTheExactValue) {
    struct Case {
        float duration;
        float dt;
        int lastFrame;
    };
    // 0.02 s steps add up to a little less than a second in 50 frames.
    const Case cases[] = {{0.5f, Dt, 15}, {1, 0.02f, 50}, {0.3f, 0.1f, 3}};
    // Because of that shortfall, an exact comparison of elapsed time with the duration would
    // finish the second case one frame late, at 51.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.duration) + " s at dt " + std::to_string(c.dt));
        Time clock;
        TweenManager manager(clock);
        float value = 1;
        int completions = 0;
        const Tween tween =
            TweenOf(manager, owner, value, 3.3f, c.duration).OnComplete([&] { ++completions; });
        manager.Tick();
        EXPECT_EQ(value, 1);
        // Five extra frames run past the end to show that the callback does not fire again.
        for (int frame = 1; frame <= c.lastFrame + 5; ++frame) {
            clock.time += c.dt;
            manager.Tick();
            if (frame == c.lastFrame - 1) {
                EXPECT_TRUE(tween.IsActive());
                EXPECT_LT(value, 3.3f);
            }
            if (frame == c.lastFrame) {
                EXPECT_FALSE(tween.IsActive());
                // Exact equality: the last write must be the target itself, since adding a rounded
                // difference to the start could miss 3.3f by a bit.
                EXPECT_EQ(value, 3.3f);
            }
        }
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(manager.ActiveCount(), 0u);
    }
}

TEST_F(TweenClock, Loops) {
    struct Case {
        int loops;
        LoopType type;
        int frame;  // of a linear one-second tween from 0 to 10
        float expected;
        bool isActive;
    };
    // The loop count is the total number of passes, so 1 ends at frame 30, and -1 never ends. At a
    // pass boundary Restart already shows the start of the next pass (frame 30 gives 0), but the
    // final pass stays at 10. Yoyo ends at the start after an even count and at the target after
    // an odd one; at frame 54 it is 0.8 s into the way back, so 2.
    const Case cases[] = {
        {2, LoopType::Restart, 15, 5, true},   {2, LoopType::Restart, 30, 0, true},
        {2, LoopType::Restart, 45, 5, true},   {2, LoopType::Restart, 60, 10, false},
        {2, LoopType::Yoyo, 15, 5, true},      {2, LoopType::Yoyo, 30, 10, true},
        {2, LoopType::Yoyo, 54, 2, true},      {2, LoopType::Yoyo, 60, 0, false},
        {3, LoopType::Yoyo, 90, 10, false},    {1, LoopType::Yoyo, 30, 10, false},
        {-1, LoopType::Restart, 300, 0, true}, {-1, LoopType::Restart, 315, 5, true},
        {-1, LoopType::Yoyo, 330, 10, true},   {-1, LoopType::Yoyo, 345, 5, true},
        {-1, LoopType::Yoyo, 360, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo" : " restart") +
                     " at " + std::to_string(c.frame));
        // The cases share the fixture's x, and a tween starts from its current value, so it is put
        // back to 0 first.
        x = 0;
        int completions = 0;
        const Tween tween =
            TweenX(10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
                ++completions;
            });
        Frames(c.frame);
        EXPECT_NEAR(x, c.expected, Near);
        EXPECT_EQ(tween.IsActive(), c.isActive);
        EXPECT_EQ(completions, c.isActive ? 0 : 1);
        // Ends the endless cases, which would otherwise go on writing x during the next case.
        tween.Kill();
    }
}

TEST_F(TweenClock, KillLeavesTheValueAndSkipsTheCallback) {
    bool completed = false;
    const Tween tween = TweenX(10, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Frames(15);
    tween.Kill();
    // Killing twice, or through a handle that never had a tween, must do nothing.
    tween.Kill();
    Tween().Kill();
    Frames(30);
    EXPECT_NEAR(x, 5, Near);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween.IsActive());

    // A stale handle must not reach the tween that now uses its slot.
    const Tween next = TweenX(20, 1);
    tween.Kill();
    tween.SetEase(Ease::Linear);
    EXPECT_TRUE(next.IsActive());
}

TEST_F(TweenClock, TheLastCreatedWinsEvenInAReusedSlot) {
    TweenX(5, 1).Kill();  // frees the first slot, to be reused below
    TweenX(10, 1).SetEase(Ease::Linear);
    TweenX(-10, 1).SetEase(Ease::Linear);
    // Both tweens start from 0 and write x in each tick. At half a second they write 5 and then
    // -5, and the later-created one must write last.
    Frames(15);
    EXPECT_NEAR(x, -5, Near);
    Frames(30);
    EXPECT_EQ(x, -10);
}

TEST_F(TweenClock, DiesQuietlyWithItsOwner) {
    const ObjectId doomed = ObjectTable::Allocate();
    bool completed = false;
    const Tween tween = TweenOf(tweens, doomed, x, 10, 1).OnComplete([&] { completed = true; });
    Frames(15);
    const float before = x;
    // Only the id goes away; x itself still exists, so a late write would show up as a changed
    // value instead of a crash.
    ObjectTable::Release(doomed);
    Frames(30);
    EXPECT_EQ(x, before);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenClock, CallbackMayStartTheNextTweenFromTheValueReached) {
    const Tween first = TweenX(-0.7f, 0.3f).SetEase(Ease::Linear).OnComplete([this] {
        // The callback runs after the final value is written, so x is already -0.7 and the new
        // target is about 0. It also creates a tween while the manager is ticking, which the
        // manager must tolerate.
        TweenX(x + 0.7f, 0.1f).SetEase(Ease::Linear);
    });
    Frames(9);
    EXPECT_FALSE(first.IsActive());
    EXPECT_NEAR(x, -0.7f, Near);
    // The one active tween is the one the callback started at frame 9. It lasts 0.1 s, so it is
    // over three frames later.
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    Frames(3);
    EXPECT_NEAR(x, 0, Near);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenClock, CallbackMayKillOtherTweens) {
    Tween other = TweenY(10, 1);
    // The kill happens inside the manager's own tick, while tweens are being updated. The tween of
    // y has moved for a few frames by then and must stop there, neither resetting nor jumping to
    // 10.
    TweenX(1, 0.1f).OnComplete([&] { other.Kill(); });
    Frames(3);
    const float stopped = y;
    Frames(30);
    EXPECT_EQ(y, stopped);
    EXPECT_GT(y, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// ----- sequences -----

TEST_F(TweenClock, SequenceTweensTakeTheirStartWhenReached) {
    int completions = 0;
    tweens.NewSequence()
        .Append(TweenX(10, 1).SetEase(Ease::Linear))
        .Append(TweenX(20, 1).SetEase(Ease::Linear))  // starts at 10, where the first ends
        .OnComplete([&] { ++completions; });
    Frames(15);
    EXPECT_NEAR(x, 5, Near);
    Frames(30);
    // At 1.5 s the second tween is half-way from 10 to 20. Had it taken its start when created,
    // while x was 0, it would show 10 here.
    EXPECT_NEAR(x, 15, Near);
    Frames(15);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenClock, SequenceLoops) {
    struct Case {
        LoopType type;
        int frame;  // of an endless sequence of one linear five-second tween from 0 to 3
        float expected;
    };
    // One pass is 150 frames. At frame 150 Yoyo turns round at 3, while Restart already shows 0.
    const Case cases[] = {
        {LoopType::Yoyo, 75, 1.5f},  {LoopType::Yoyo, 150, 3},       {LoopType::Yoyo, 225, 1.5f},
        {LoopType::Yoyo, 300, 0},    {LoopType::Yoyo, 375, 1.5f},    {LoopType::Restart, 75, 1.5f},
        {LoopType::Restart, 150, 0}, {LoopType::Restart, 225, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame));
        x = 0;
        const Sequence loop =
            tweens.NewSequence().Append(TweenX(3, 5).SetEase(Ease::Linear)).SetLoops(-1, c.type);
        Frames(c.frame);
        EXPECT_NEAR(x, c.expected, Near);
        EXPECT_TRUE(loop.IsActive());
        loop.Kill();
    }
}

TEST_F(TweenClock, YoyoSequenceRunsBackThroughItsTweensInReverse) {
    // Back and forth over 0 -> 10 (1 s) then 10 -> 20 (1.04 s): the way back crosses from the
    // second tween into the first between frames 92 and 93.
    tweens.NewSequence()
        .Append(TweenX(10, 1).SetEase(Ease::Linear))
        .Append(TweenX(20, 1.04f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    // Frame 92 is at 3.067 s, leaving 4.08 - 3.067 = 1.013 s of the way back, so the second tween
    // is still 0.013 s in and x is about 10.13. One frame later 0.98 s is left, inside the first
    // tween, and x is 9.8.
    Frames(92);
    EXPECT_NEAR(x, 10 + 10 * (4.08f - 92 * Dt - 1) / 1.04f, Near);
    Frames(1);
    EXPECT_NEAR(x, 10 * (4.08f - 93 * Dt), Near);
    // This reaches 4.1 s, past the end at 4.08 s, so x must land on its starting value exactly.
    Frames(30);
    EXPECT_EQ(x, 0);
}

TEST_F(TweenClock, SequenceWithAnEndlessTweenInside) {
    const Sequence loop = tweens.NewSequence().Append(
        TweenX(3, 5).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo));
    // 225 frames are 7.5 s: one pass of 5 s up to 3, then half-way back. The sequence has no loops
    // of its own, yet it stays active as long as its endless tween does.
    Frames(225);
    EXPECT_NEAR(x, 1.5f, Near);
    EXPECT_TRUE(loop.IsActive());
}

TEST_F(TweenClock, SequenceRestartRewindsEachPass) {
    int completions = 0;
    int childCompletions = 0;
    tweens.NewSequence()
        .Append(TweenX(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++childCompletions; }))
        .Append(TweenY(10, 1).SetEase(Ease::Linear))
        .SetLoops(2)
        .OnComplete([&] { ++completions; });
    Frames(75);  // half-way through the first tween of the second pass
    // The second pass starts each tween from the value recorded in the first. Without the rewind
    // both x and y would still be 10 from the first pass.
    EXPECT_NEAR(x, 5, Near);
    EXPECT_NEAR(y, 0, Near);
    // A tween's own callback runs once per pass of the sequence, whereas the sequence's callback
    // waits for the last pass.
    EXPECT_EQ(childCompletions, 1);
    Frames(45);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(childCompletions, 2);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenClock, SequenceJoinInsertAndInterval) {
    // The timeline in seconds: x rises over 0 to 1 with the first y tween beside it, the pause
    // fills 1 to 2, and x returns over 2 to 3. The insert sits at 0.5 to 1.5 and, ending before
    // the rest does, makes the sequence no longer.
    tweens.NewSequence()
        .Append(TweenX(10, 1).SetEase(Ease::Linear))
        .Join(TweenY(4, 1).SetEase(Ease::Linear))
        .AppendInterval(1)
        .Append(TweenX(0, 1).SetEase(Ease::Linear))
        .Insert(0.5f, TweenY(-4, 1).SetEase(Ease::Linear));
    Frames(15);  // 0.5 s: the insert starts from the joined tween's 2
    EXPECT_NEAR(x, 5, Near);
    EXPECT_NEAR(y, 2, Near);
    Frames(15);  // 1 s: the insert, added last, writes last: half-way from 2 to -4
    EXPECT_NEAR(x, 10, Near);
    EXPECT_NEAR(y, -1, Near);
    Frames(45);  // 2.5 s: the pause is over, the last tween half-way back
    EXPECT_NEAR(x, 5, Near);
    EXPECT_NEAR(y, -4, Near);
    Frames(15);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenClock, ChildCallbackRunsWhenTheSequenceReachesItsEnd) {
    bool childDone = false;
    tweens.NewSequence().Append(TweenX(1, 1).OnComplete([&] { childDone = true; }));
    // 29 frames are 0.967 s, just short of the end, so the callback must wait for frame 30.
    Frames(29);
    EXPECT_FALSE(childDone);
    Frames(1);
    EXPECT_TRUE(childDone);
}

TEST_F(TweenClock, KillingASequenceStopsItsTweensWhereTheyStand) {
    bool completed = false;
    // The handle stays usable after the tween joins a sequence. Both callbacks set the same flag,
    // so one check covers the tween and the sequence.
    const Tween inner = TweenX(10, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    const Sequence sequence =
        tweens.NewSequence().Append(inner).OnComplete([&] { completed = true; });
    Frames(15);
    sequence.Kill();
    sequence.Kill();
    Frames(30);
    EXPECT_NEAR(x, 5, Near);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenClock, SequenceDiesQuietlyWithATarget) {
    const ObjectId doomed = ObjectTable::Allocate();
    bool completed = false;
    const Sequence sequence = tweens.NewSequence()
                                  .Append(TweenOf(tweens, doomed, y, 1, 1))
                                  .Append(TweenX(1, 1))
                                  .OnComplete([&] { completed = true; });
    Frames(10);
    // The owner dies a third of a second in, while the first tween runs. This ends the whole
    // sequence, so the second tween is never reached and x stays 0, although 60 more frames would
    // pass the normal end at 2 s.
    ObjectTable::Release(doomed);
    Frames(60);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(x, 0);
}

TEST_F(TweenClock, OnlyTweensPlayingOnTheirOwnCanBeAppended) {
    LogCapture capture;
    const Tween inner = TweenX(10, 1);
    const Sequence first = tweens.NewSequence().Append(inner);
    // Two appends are refused here: `inner` already belongs to the first sequence, and an empty
    // handle has no tween. Each refusal logs one message and leaves the sequence as it was.
    const Sequence second = tweens.NewSequence().Append(inner).Append(Tween());
    EXPECT_EQ(capture.Count("not added"), 2);
    Frames(30);
    EXPECT_EQ(x, 10);
    EXPECT_FALSE(second.IsActive());  // empty, so over at its first tick
    EXPECT_FALSE(first.IsActive());
}

TEST_F(TweenClock, KillAllEndsEverythingWithoutCallbacks) {
    bool completed = false;
    TweenX(10, 1).OnComplete([&] { completed = true; });
    tweens.NewSequence().Append(TweenY(10, 1)).OnComplete([&] { completed = true; });
    Frames(3);
    tweens.KillAll();
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    Frames(30);
    EXPECT_FALSE(completed);
    // Killing leaves a value where it stands, so x must not be carried on to its target.
    EXPECT_LT(x, 10);
}

// ----- transform targets, through the engine -----

class TweenEngineTest : public ::testing::Test {
  protected:
    // The Tweens functions take no engine or manager, yet their tweens run in this engine, as the
    // checks on engine.tweens() rely on.
    Engine engine;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(Dt);
    }
};

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, Near);
    EXPECT_NEAR(actual.y, expected.y, Near);
    EXPECT_NEAR(actual.z, expected.z, Near);
}

// Rotations compared as what they do to a few directions, since q and -q are the same turn.
void ExpectSameRotation(const Quat& actual, const Quat& expected) {
    // A rotation is fully fixed by where it takes the three axes, so comparing these is enough.
    for (const Vec3& v : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)}) {
        ExpectNear(actual * v, expected * v);
    }
}

TEST_F(TweenEngineTest, AxisMoveLeavesTheOtherAxesToOthers) {
    Transform& t = engine.CreateObject("Mover")->transform();
    t.SetLocalPosition({1, 2, 3});
    Tweens::MoveLocalX(t, 4, 1).SetEase(Ease::Linear);
    Frames(15);
    // Another writer changes y half-way. If the tween wrote the whole position it recorded at its
    // start, y would go back to 2.
    t.SetLocalPosition({t.localPosition().x, 7, 3});
    Frames(15);
    ExpectNear(t.localPosition(), {4, 7, 3});
}

TEST_F(TweenEngineTest, WorldAndLocalMoves) {
    GameObject* parent = engine.CreateObject("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    Transform& child = engine.CreateObject("Child", &parent->transform())->transform();
    // The child starts at (10,0,0) in world space, so half-way it is at (5,1,0). At the end, world
    // (0,2,0) is local (-10,2,0) under a parent at x = 10.
    Tweens::Move(child, {0, 2, 0}, 1).SetEase(Ease::Linear);
    Frames(15);
    ExpectNear(child.position(), {5, 1, 0});
    Frames(15);
    ExpectNear(child.localPosition(), {-10, 2, 0});

    // These two overlap on Y: the first writes the whole position and the second then writes Y. X
    // comes from the first alone, local 0 being world 10.
    Tweens::MoveLocal(child, {0, 0, 0}, 1);
    Tweens::MoveY(child, 5, 1).SetEase(Ease::Linear);  // started last: its Y wins
    Frames(30);
    ExpectNear(child.position(), {10, 5, 0});
}

TEST_F(TweenEngineTest, FullWayRotationTurnsAWholeTurn) {
    Transform& t = engine.CreateObject("Spinner")->transform();
    // As a rotation, 360 degrees equals the start, so blending between the two end rotations would
    // not move at all. FullWay blends the angles instead, which gives a real turn of 90 degrees
    // every 30 frames.
    Tweens::RotateLocal(t, {0, 360, 0}, 4, RotateMode::FullWay)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
    const float expected[] = {0, 90, 180, 270, 0, 90};
    for (int quarter = 0; quarter < 6; ++quarter) {
        SCOPED_TRACE(quarter);
        // The first check runs before any frame; the check at quarter 4 falls on the restart,
        // where the turn is back at 0.
        if (quarter > 0) Frames(30);
        ExpectSameRotation(t.localRotation(), QuatFromEuler({0, expected[quarter], 0}));
    }
}

// A full-way rotation shows, bit for bit, the Euler turn of the angles lerped from where it began,
// whichever of the angles move.
TEST_F(TweenEngineTest, FullWayRotationIsTheTurnOfTheLerpedAngles) {
    struct Case {
        Vec3 start;
        Vec3 to;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, -360}},  // about Z alone, as the effects spin
        {{0, 0, 0}, {0, 0, 45}},   {{0, 0, 30}, {0, 0, 390}},  {{0, 0, 0}, {0, 360, 0}},
        {{30, 0, 0}, {30, 0, 90}}, {{10, 20, 0}, {0, 0, 180}},
    };
    constexpr float Seconds = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << "," << c.start.z);
        Transform& t = engine.CreateObject("Spinner")->transform();
        t.SetLocalEulerAngles(c.start);
        // The start is read back from the stored rotation rather than taken from c.start, because
        // the trip through a quaternion can change the last bits of the angles.
        const Vec3 from = EulerFromQuat(t.localRotation());
        // The clock keeps running from case to case, so each tween's time is measured from its own
        // beginning.
        const double begin = engine.time().time;
        Tweens::RotateLocal(t, c.to, Seconds, RotateMode::FullWay).SetEase(Ease::Linear);
        // 50 frames stay short of the 60 that two seconds take, so `share` stays below 1 and the
        // handling of the end plays no part.
        for (int frame = 0; frame < 50; ++frame) {
            Frames(1);
            const auto share = static_cast<float>((engine.time().time - begin) / Seconds);
            // The form of this blend matters for an exact match: from + (to - from) * share is
            // equal on paper but rounds differently. The normalizing is part of the expected bits
            // as well.
            const Quat expected = glm::normalize(QuatFromEuler(from * (1 - share) + c.to * share));
            const Quat actual = t.localRotation();
            ASSERT_TRUE(actual == expected) << "frame " << frame;
        }
    }
}

TEST_F(TweenEngineTest, ShortestRotationTakesTheShortArc) {
    Transform& t = engine.CreateObject("Turner")->transform();
    t.SetEulerAngles({0, 350, 0});
    Tweens::Rotate(t, {0, 10, 0}, 1, RotateMode::Shortest).SetEase(Ease::Linear);
    Frames(15);
    // From 350 to 10 the short way is 20 degrees through 0, so half-way is 0. Blending the angles
    // as numbers would give 180.
    ExpectSameRotation(t.rotation(), QuatFromEuler({0, 0, 0}));
    Frames(15);
    ExpectSameRotation(t.rotation(), QuatFromEuler({0, 10, 0}));
}

TEST_F(TweenEngineTest, WorldAxisAddRocksAboutTheWorldAxis) {
    GameObject* parent = engine.CreateObject("Tilted");
    // The parent's quarter turn makes the child's local Z differ from world Z, so a turn about the
    // wrong axis would fail the checks below.
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    Transform& t = engine.CreateObject("Rocker", &parent->transform())->transform();
    const Quat start = t.rotation();
    const Sequence rock =
        Tweens::NewSequence()
            .Append(
                Tweens::Rotate(t, {0, 0, 45}, 5, RotateMode::WorldAxisAdd).SetEase(Ease::Linear))
            .SetLoops(-1, LoopType::Yoyo);
    Frames(75);
    // Multiplying on the left of the start rotation applies the added turn about the world axis.
    // 75 frames are 2.5 s of 5, so half of 45 degrees.
    ExpectSameRotation(t.rotation(), QuatAngleAxis(22.5f, {0, 0, 1}) * start);
    Frames(75);
    ExpectSameRotation(t.rotation(), QuatAngleAxis(45, {0, 0, 1}) * start);
    // Frame 300 is the end of the way back, where the rotation must be the starting one again.
    Frames(150);
    ExpectSameRotation(t.rotation(), start);
    EXPECT_TRUE(rock.IsActive());
}

TEST_F(TweenEngineTest, ScaleAndFloatOfAComponent) {
    GameObject* object = engine.CreateObject("Popper");
    Transform& t = object->transform();
    Tweens::ScaleTo(t, 0.5f, 0.5f).SetEase(Ease::Linear);
    float fill = 0;
    auto* owner = object->AddComponent<Component>();
    Tweens::Float(
        *owner, [&] { return fill; }, [&](float v) { fill = v; }, 1, 1);
    Frames(15);
    ExpectNear(t.localScale(), Vec3(0.5f));
    // No ease is set on this tween, so the default OutQuad gives 0.75 at half time, where a linear
    // one would give 0.5.
    EXPECT_NEAR(fill, 0.75f, Near);
}

TEST_F(TweenEngineTest, KeepsRunningWhileHiddenAndDiesWithItsObject) {
    GameObject* object = engine.CreateObject("Hidden");
    bool completed = false;
    const Tween tween =
        Tweens::MoveLocalY(object->transform(), 3, 1).SetEase(Ease::Linear).OnComplete([&] {
            completed = true;
        });
    // Being inactive does not pause the tween; destroying the object is what ends it, without the
    // callback.
    object->SetActive(false);
    Frames(15);
    EXPECT_NEAR(object->transform().localPosition().y, 1.5f, Near);
    EXPECT_TRUE(tween.IsActive());
    engine.Destroy(object);
    Frames(30);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

// Taking a subtree out of play ends what drives it: transform tweens on the root and anything below
// it (also what was put under it since), float tweens of the listed owners, and whole sequences
// holding one of those; tweens above, beside or of other owners play on.
TEST_F(TweenEngineTest, KillWithinEndsOnlyWhatDrivesTheSubtree) {
    GameObject* holder = engine.CreateObject("Holder");
    GameObject* root = engine.CreateObject("Root", &holder->transform());
    GameObject* child = engine.CreateObject("Child", &root->transform());
    GameObject* grandchild = engine.CreateObject("Grandchild", &child->transform());
    GameObject* beside = engine.CreateObject("Beside", &holder->transform());
    GameObject* movedIn = engine.CreateObject("MovedIn");
    // Membership of the subtree goes by the parents at the time of the kill, so this object counts
    // although it was created outside.
    movedIn->transform().SetParent(&grandchild->transform());
    auto* owned = root->AddComponent<Component>();
    auto* other = beside->AddComponent<Component>();
    float ownedValue = 0, otherValue = 0;
    const auto floatOf = [](Component& owner, float& value) {
        return Tweens::Float(
            owner, [&value] { return value; }, [&value](float v) { value = v; }, 1, 1);
    };
    const Tween killed[] = {
        Tweens::MoveLocalX(root->transform(), 1, 1),
        Tweens::ScaleTo(grandchild->transform(), 2, 1),
        Tweens::MoveLocalY(movedIn->transform(), 1, 1),
        floatOf(*owned, ownedValue),
    };
    // This tween moves an object outside the subtree. It is killed because its sequence also holds
    // a tween of `child`, and a sequence ends as a whole.
    const Tween sideInSequence = Tweens::MoveLocalZ(beside->transform(), 1, 1);
    const Sequence holding = Tweens::NewSequence()
                                 .Append(sideInSequence)
                                 .Append(Tweens::RotateLocal(child->transform(), {0, 90, 0}, 1));
    const Tween kept[] = {
        Tweens::MoveLocalX(holder->transform(), 1, 1),
        Tweens::MoveLocalX(beside->transform(), 1, 1),
        floatOf(*other, otherValue),
    };
    const Sequence keptSequence =
        Tweens::NewSequence().Append(Tweens::MoveLocalY(beside->transform(), 1, 1));
    Frames(2);
    // A float tween has an owner id but no place in the hierarchy, so the ids to be ended are
    // listed: the object and its component. `other` is not listed, so its tween goes on.
    const ObjectId owners[] = {root->instanceId(), owned->instanceId()};
    engine.tweens().KillWithin(root->transform(), owners);
    for (const Tween& tween : killed) EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(holding.IsActive());
    EXPECT_FALSE(sideInSequence.IsActive());
    for (const Tween& tween : kept) EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(keptSequence.IsActive());
    const float rootX = root->transform().localPosition().x;
    Frames(2);
    EXPECT_EQ(root->transform().localPosition().x, rootX);
    EXPECT_GT(otherValue, 0);
    // The four are the three kept tweens and the kept sequence; the tween inside that sequence is
    // not counted separately.
    EXPECT_EQ(engine.tweens().ActiveCount(), 4u);
}

TEST_F(TweenEngineTest, TweenStartedInUpdateShowsItsStartValueThatFrame) {
    class Starter : public Component {
      public:
        // A negative value means nothing has been recorded yet; the positions seen here are
        // positive, so LateUpdate records just the first one.
        float seenAfterTweens = -1;
        bool hasTweened = false;

      protected:
        void Update() override {
            // Without this guard each Update would put x back to 2 and start another tween.
            if (hasTweened) return;
            hasTweened = true;
            transform().SetLocalPosition({2, 0, 0});
            Tweens::MoveLocalX(transform(), 5, 1);
        }
        void LateUpdate() override {
            if (seenAfterTweens < 0) seenAfterTweens = transform().localPosition().x;
        }
    };
    auto* starter = engine.CreateObject("Starter")->AddComponent<Starter>();
    Frames(1);
    // No time has passed for the tween in the frame that created it, so it must leave x at the 2
    // that Update set just before, not at some step towards 5.
    EXPECT_EQ(starter->seenAfterTweens, 2);
    // The tween began in frame 1 and lasts 30 frames, so it ends in frame 31, the last one run
    // here.
    Frames(30);
    EXPECT_EQ(starter->transform().localPosition().x, 5);
}

}  // namespace
}  // namespace engine
