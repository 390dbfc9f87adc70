// The ambient animation components: the effect countdown that hides (and may destroy) its object
// after each activation, the back-and-forth moves, the endless spins and the rocking, and their
// stop operations as scenes call them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/TemplatePool.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "fixtures/GameTest.h"
#include "game/fx/AutoDisableVFX.h"
#include "game/fx/AutoMoveX.h"
#include "game/fx/AutoMoveY.h"
#include "game/fx/AutoRotateY.h"
#include "game/fx/AutoRotateZ.h"

namespace game {
namespace {

constexpr float Dt = 1.0f / 30.0f;
constexpr float Near = 1e-3f;

void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, Near);
    EXPECT_NEAR(actual.y, expected.y, Near);
    EXPECT_NEAR(actual.z, expected.z, Near);
}

// The same orientation: each axis lands on the same direction.
void ExpectSameRotation(const engine::Quat& actual, const engine::Quat& expected) {
    for (const engine::Vec3& axis :
         {engine::Vec3(1, 0, 0), engine::Vec3(0, 1, 0), engine::Vec3(0, 0, 1)}) {
        ExpectNear(actual * axis, expected * axis);
    }
}

class FxTest : public fixtures::GameTest {
  protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(Dt);
    }
    void RunFor(double seconds) {
        const double end = engine.time().time + seconds;
        while (engine.time().time + 1e-9 < end) engine.Frame(Dt);
    }

    // An effect object made active at the current time with the given countdown settings.
    engine::GameObject* Effect(float showSeconds, bool isDestroy) {
        engine::GameObject* object = engine.CreateObject("Effect");
        object->SetActive(false);
        auto* vfx = object->AddComponent<AutoDisableVFX>();
        vfx->ShowSeconds = showSeconds;
        vfx->isDestroy = isDestroy;
        object->SetActive(true);
        return object;
    }

    // A component of type T on a new object under a parent that is moved and turned, so that
    // local and world placements differ; `setUp` sets its fields before its first frame.
    template <class T, class SetUp>
    T* Looper(const engine::Vec3& localPosition, const engine::Vec3& localEuler, SetUp setUp) {
        engine::GameObject* parent = engine.CreateObject("Holder");
        parent->transform().SetLocalPosition({10, -4, 2});
        parent->transform().SetLocalEulerAngles({0, 90, 0});
        engine::GameObject* object = engine.CreateObject("Looper", &parent->transform());
        object->transform().SetLocalPosition(localPosition);
        object->transform().SetLocalEulerAngles(localEuler);
        T* component = object->AddComponent<T>();
        setUp(*component);
        return component;
    }
};

// --- AutoDisableVFX ---

TEST_F(FxTest, EffectHidesAfterItsSecondsAndIsDestroyedOnlyWhenAsked) {
    struct Case {
        float showSeconds;
        bool isDestroy;
    };
    const Case cases[] = {{1, false}, {1, true}, {0.5f, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.showSeconds) + (c.isDestroy ? " destroy" : " keep"));
        const engine::Ref<engine::GameObject> effect = Effect(c.showSeconds, c.isDestroy);
        const int frames = static_cast<int>(c.showSeconds * 30 + 0.5f);
        Frames(frames - 1);
        ASSERT_TRUE(effect);
        EXPECT_TRUE(effect->activeSelf());
        Frames(1);
        EXPECT_EQ(effect.IsValid(), !c.isDestroy);
        if (effect) {
            EXPECT_FALSE(effect->activeSelf());
        }
        // Hidden once per activation: nothing brings it back or hides it again.
        Frames(60);
        EXPECT_EQ(effect.IsValid(), !c.isDestroy);
        if (effect) {
            EXPECT_FALSE(effect->activeSelf());
        }
    }
}

TEST_F(FxTest, EachActivationRunsAFullCountdown) {
    struct Case {
        const char* name;
        double hideAt;    // when other code hides the effect; 0: never
        double showAt;    // when it is made active again
        double hiddenAt;  // when the effect's own countdown hides it again
    };
    const Case cases[] = {
        // Hidden by itself at 1, shown again at 1.5: hidden a full second later.
        {"after its own hide", 0, 1.5, 2.5},
        // Hidden by others at 0.5, shown at 0.8: the first countdown is over, the new one is
        // full, so it is still visible at 1.
        {"hidden midway", 0.5, 0.8, 1.8},
        // Hidden and shown again in one frame still counts as a new activation.
        {"hidden and shown at once", 0.5, 0.5, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double start = engine.time().time;
        engine::GameObject* effect = Effect(1, false);
        if (c.hideAt > 0) {
            RunFor(c.hideAt);
            effect->SetActive(false);
            RunFor(c.showAt - c.hideAt);
        } else {
            RunFor(c.showAt);
            ASSERT_FALSE(effect->activeSelf());
        }
        effect->SetActive(true);
        RunFor(c.hiddenAt - (engine.time().time - start) - Dt);
        EXPECT_TRUE(effect->activeSelf()) << "at " << engine.time().time - start;
        Frames(1);
        EXPECT_FALSE(effect->activeSelf()) << "at " << engine.time().time - start;
    }
}

TEST_F(FxTest, ReenablingTheComponentRestartsTheCountdown) {
    engine::GameObject* effect = Effect(1, false);
    auto* vfx = effect->GetComponent<AutoDisableVFX>();
    RunFor(0.5);
    vfx->SetEnabled(false);
    RunFor(0.3);
    vfx->SetEnabled(true);
    RunFor(0.2);  // where the first countdown would have ended
    EXPECT_TRUE(effect->activeSelf());
    RunFor(0.8);
    EXPECT_FALSE(effect->activeSelf());
}

// --- AutoMoveX, AutoMoveY ---

TEST_F(FxTest, MovesGoBackAndForthAlongTheirLocalAxis) {
    struct Case {
        const char* name;
        bool isX;
        float next;
        float speed;
    };
    const Case cases[] = {
        {"X defaults", true, 3, 5},
        {"Y defaults", false, 3, 5},
        {"X toward lower", true, -2, 1},
        {"Y short", false, 0.5f, 2},
    };
    const engine::Vec3 start{1, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform* moved = nullptr;
        if (c.isX) {
            moved = &Looper<AutoMoveX>(start, {}, [&](AutoMoveX& m) {
                         m.NextX = c.next;
                         m.Speed = c.speed;
                     })->transform();
        } else {
            moved = &Looper<AutoMoveY>(start, {}, [&](AutoMoveY& m) {
                         m.NextY = c.next;
                         m.Speed = c.speed;
                     })->transform();
        }
        engine::Vec3 far = start;
        far[c.isX ? 0 : 1] = c.next;
        const engine::Vec3 middle = (start + far) * 0.5f;
        Frames(1);  // the loop is built here
        // Sampled at each half pass: there in one pass, back in the next, and again.
        const engine::Vec3 expected[] = {start, middle, far, middle, start, middle, far};
        for (int half = 0; half < 7; ++half) {
            SCOPED_TRACE(half);
            if (half > 0) RunFor(c.speed / 2);
            ExpectNear(moved->localPosition(), expected[half]);
        }
    }
}

// --- AutoRotateY, AutoRotateZ spinning ---

TEST_F(FxTest, SpinsTurnTheFullWayAndRestartFromTheirStart) {
    struct Case {
        const char* name;
        bool isY;
        bool isInverse;
        float startAngle;
        std::vector<float> quarters;  // the angle about the axis at each quarter of a 4 s turn
    };
    const std::vector<Case> cases = {
        {"Y", true, false, 0, {0, 90, 180, 270, 360, 90}},
        {"Z", false, false, 0, {0, 90, 180, 270, 360, 90}},
        {"Z inverse", false, true, 0, {0, -90, -180, -270, -360, -90}},
        // Turned at the start: from 90 toward 360 in one pass, back at 90 as the next begins.
        {"Y from 90", true, false, 90, {90, 157.5f, 225, 292.5f, 90, 157.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Vec3 axis = c.isY ? engine::Vec3(0, 1, 0) : engine::Vec3(0, 0, 1);
        engine::Transform* spun = nullptr;
        if (c.isY) {
            spun = &Looper<AutoRotateY>({}, axis * c.startAngle, [](AutoRotateY& r) {
                        r.Speed = 4;
                    })->transform();
        } else {
            spun = &Looper<AutoRotateZ>({}, axis * c.startAngle, [&](AutoRotateZ& r) {
                        r.Speed = 4;
                        r.isInverse = c.isInverse;
                    })->transform();
        }
        Frames(1);
        for (size_t quarter = 0; quarter < c.quarters.size(); ++quarter) {
            SCOPED_TRACE(quarter);
            if (quarter > 0) RunFor(1);
            ExpectSameRotation(spun->localRotation(),
                               engine::QuatAngleAxis(c.quarters[quarter], axis));
        }
    }
}

TEST_F(FxTest, SpinPassesThroughEveryAngleTheWayItTurns) {
    // 0.4 s into a 4 s turn is 36 degrees; the inverse is at -36, not at the short-way 36.
    for (const bool isInverse : {false, true}) {
        SCOPED_TRACE(isInverse);
        engine::Transform& spun = Looper<AutoRotateZ>({}, {}, [&](AutoRotateZ& r) {
                                      r.Speed = 4;
                                      r.isInverse = isInverse;
                                  })->transform();
        Frames(1);
        RunFor(0.4);
        ExpectSameRotation(spun.localRotation(),
                           engine::QuatAngleAxis(isInverse ? -36.0f : 36.0f, {0, 0, 1}));
    }
}

// --- AutoRotateZ rocking ---

TEST_F(FxTest, RockingSwingsAboutTheWorldZAxisAndBackIgnoringInverse) {
    for (const bool isInverse : {false, true}) {
        SCOPED_TRACE(isInverse);
        // Under a parent turned about Y, and itself tilted, so that the world Z axis is neither
        // its local Z nor its parent's.
        AutoRotateZ* rocker = Looper<AutoRotateZ>({}, {20, 0, 0}, [&](AutoRotateZ& r) {
            r.is360 = false;
            r.isInverse = isInverse;
        });
        engine::Transform& t = rocker->transform();
        const engine::Quat start = t.rotation();
        Frames(1);
        const float expected[] = {0, 22.5f, 45, 22.5f, 0, 22.5f, 45};  // every 2.5 s
        for (int step = 0; step < 7; ++step) {
            SCOPED_TRACE(step);
            if (step > 0) RunFor(2.5);
            ExpectSameRotation(t.rotation(),
                               engine::QuatAngleAxis(expected[step], {0, 0, 1}) * start);
        }
    }
}

// --- Stop operations ---

TEST_F(FxTest, StopOperationsFreezeTheLoopAndAreHarmlessBeforeAndAfter) {
    struct Case {
        const char* type;
        const char* stop;
    };
    const Case cases[] = {
        {"AutoMoveX", "AnimRotateYStop"},
        {"AutoMoveY", "AnimMoveYStop"},
        {"AutoRotateY", "AnimRotateYStop"},
        {"AutoRotateZ", "AnimRotateZStop"},
    };
    const engine::TypeRegistry& types = engine.types();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        engine::GameObject* object = engine.CreateObject(c.type);
        engine::Component* looper = object->AddComponent(types.CreateComponent(c.type));
        ASSERT_NE(looper, nullptr);
        engine::Transform& t = object->transform();
        auto pose = [&t] { return std::make_pair(t.localPosition(), t.localRotation()); };

        // Before the loop exists: nothing to stop, and the loop still starts afterwards.
        ASSERT_TRUE(types.InvokeOperation(*looper, c.stop));
        Frames(1);
        RunFor(1);
        const auto moving = pose();
        EXPECT_NE(moving, std::make_pair(engine::Vec3(0), engine::IdentityQuat()));

        ASSERT_TRUE(types.InvokeOperation(*looper, c.stop));
        const auto stopped = pose();
        EXPECT_EQ(stopped, moving);  // killed where it stands, not completed
        RunFor(3);
        EXPECT_EQ(pose(), stopped);
        ASSERT_TRUE(types.InvokeOperation(*looper, c.stop));
        RunFor(1);
        EXPECT_EQ(pose(), stopped);
    }
}

TEST_F(FxTest, HidingDoesNotStopOrRebuildALoop) {
    AutoMoveX* mover = Looper<AutoMoveX>({}, {}, [](AutoMoveX& m) { m.Speed = 2; });
    engine::GameObject& object = mover->gameObject();
    Frames(1);
    RunFor(0.5);
    object.SetActive(false);
    RunFor(0.5);
    EXPECT_NEAR(mover->transform().localPosition().x, 1.5f, Near);  // still moving while hidden
    object.SetActive(true);
    RunFor(1);
    EXPECT_NEAR(mover->transform().localPosition().x, 3, Near);  // the same loop, not a new one
}

// --- Content ---

TEST_F(FxTest, FieldsLoadFromTemplates) {
    content.Write("templates/decor.json", R"({"name": "Decor", "components": [
        {"type": "AutoDisableVFX", "ShowSeconds": 0.25, "isDestroy": true},
        {"type": "AutoMoveX", "NextX": -1, "Speed": 2},
        {"type": "AutoMoveY", "NextY": 4, "Speed": 3},
        {"type": "AutoRotateY", "Speed": 7},
        {"type": "AutoRotateZ", "Speed": 6, "is360": false, "isInverse": true, "NextAngle": 30}]})");
    LoadContent();
    engine::GameObject* decor =
        engine::Instantiate(engine, *engine.content().FindTemplate("decor"));
    ASSERT_NE(decor, nullptr);
    const auto* vfx = decor->GetComponent<AutoDisableVFX>();
    EXPECT_EQ(vfx->ShowSeconds, 0.25f);
    EXPECT_TRUE(vfx->isDestroy);
    EXPECT_EQ(decor->GetComponent<AutoMoveX>()->NextX, -1);
    EXPECT_EQ(decor->GetComponent<AutoMoveX>()->Speed, 2);
    EXPECT_EQ(decor->GetComponent<AutoMoveY>()->NextY, 4);
    EXPECT_EQ(decor->GetComponent<AutoMoveY>()->Speed, 3);
    EXPECT_EQ(decor->GetComponent<AutoRotateY>()->Speed, 7);
    const auto* rotateZ = decor->GetComponent<AutoRotateZ>();
    EXPECT_EQ(rotateZ->Speed, 6);
    EXPECT_FALSE(rotateZ->is360);
    EXPECT_TRUE(rotateZ->isInverse);
    EXPECT_EQ(rotateZ->NextAngle, 30);
}

// --- pooled effects ---

// An effect as the game's are made: a root that hides and goes after its seconds, a flash that
// hides sooner, and a chunk that moves and rocks while it shows.
class PooledFxTest : public FxTest {
  protected:
    PooledFxTest() {
        content.Write("templates/burst.json", R"({"name": "Burst", "scale": [2, 2, 2],
            "components": [{"type": "AutoDisableVFX", "ShowSeconds": 0.5, "isDestroy": true}],
            "children": [
              {"name": "Flash", "position": [0, 0, -0.6],
               "components": [{"type": "AutoDisableVFX", "ShowSeconds": 0.15}]},
              {"name": "Chunk", "position": [0, 0, -0.6], "rotation": [0, 0, 30],
               "scale": [0.2, 0.2, 0.2],
               "components": [{"type": "AutoMoveX", "NextX": 0.9, "Speed": 0.5},
                              {"type": "AutoMoveY", "NextY": 0.4, "Speed": 0.5},
                              {"type": "AutoRotateZ", "Speed": 0.6, "isInverse": true}]}]})");
        content.Write("scenes/First.json", R"({"objects": [{"name": "Level"}]})");
        content.Write("scenes/Second.json", R"({"objects": [{"name": "Level"}]})");
        LoadContent();
        burst = engine.content().FindTemplate("burst");
    }

    engine::GameObject* Spawn(const engine::Vec3& position, engine::Transform* parent) {
        return engine.pool().Spawn(*burst, position, engine::IdentityQuat(), parent);
    }

    // Everything a viewer sees of an effect: each object's placement and whether it shows.
    static void ExpectSameLook(engine::GameObject& actual, engine::GameObject& expected) {
        std::vector<engine::Transform*> a{&actual.transform()};
        std::vector<engine::Transform*> e{&expected.transform()};
        for (engine::Transform* child : actual.transform().children()) a.push_back(child);
        for (engine::Transform* child : expected.transform().children()) e.push_back(child);
        ASSERT_EQ(a.size(), e.size());
        for (size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(e[i]->gameObject().name());
            ExpectNear(a[i]->position(), e[i]->position());
            ExpectSameRotation(a[i]->rotation(), e[i]->rotation());
            ExpectNear(a[i]->lossyScale(), e[i]->lossyScale());
            EXPECT_EQ(a[i]->gameObject().activeInHierarchy(),
                      e[i]->gameObject().activeInHierarchy());
        }
    }

    const engine::Template* burst = nullptr;
};

TEST_F(PooledFxTest, ASpentEffectComesBackAsANewOneWouldStart) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("First"));
    engine::Transform& level = engine.Find("Level")->transform();
    const engine::Ref<engine::GameObject> first = Spawn({1, 2, 0}, &level);
    ASSERT_TRUE(first);
    RunFor(0.3);
    // Play changes it beyond what its own loops do: moved, scaled, a loop's field changed.
    first->transform().SetLocalScale({5, 5, 5});
    first->transform().Find("Chunk")->gameObject().GetComponent<AutoMoveX>()->NextX = 7;
    RunFor(0.25);
    ASSERT_TRUE(first) << "a pooled effect is parked, not destroyed";
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(engine.pool().ParkedCount(), 1u);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u) << "a parked effect's loops are gone";
    Frames(3);

    // The same object again, beside a new instance built at the same place in the same frame.
    engine::GameObject* reused = Spawn({-3, 4, 0}, &level);
    EXPECT_EQ(reused, first.Get());
    EXPECT_EQ(engine.pool().ParkedCount(), 0u);
    const engine::Ref<engine::GameObject> fresh =
        engine::Instantiate(engine, *burst, {-3, 4, 0}, engine::IdentityQuat(), &level);
    ASSERT_TRUE(reused && fresh);
    EXPECT_EQ(level.children().back(), &fresh->transform());
    EXPECT_EQ(level.children()[level.childCount() - 2], &reused->transform());
    EXPECT_EQ(reused->transform().Find("Chunk")->gameObject().GetComponent<AutoMoveX>()->NextX,
              0.9f);
    // Frame by frame alike: the loops start again from the template's placement, the flash and
    // the whole effect hide at the same moments.
    for (int frame = 0; frame < 14; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        ExpectSameLook(*reused, *fresh);
        Frames(1);
    }
    EXPECT_FALSE(reused->transform().Find("Flash")->gameObject().activeSelf());
    EXPECT_TRUE(reused->activeSelf());
    ASSERT_TRUE(fresh);
    Frames(5);
    EXPECT_FALSE(fresh) << "an effect made without the pool is destroyed as before";
    EXPECT_FALSE(reused->activeSelf());
    EXPECT_EQ(engine.pool().ParkedCount(), 1u);
}

// Parking ends every tween that drives the effect, however old: a sequence made before the
// effect and given one of its tweens later, and the tween of an object made before it and moved
// under it in play; what drives other objects plays on.
TEST_F(PooledFxTest, ASpentEffectEndsEveryTweenThatDrivesItHoweverOld) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("First"));
    engine::Transform& level = engine.Find("Level")->transform();
    engine::GameObject* stray = engine.CreateObject("Stray");
    engine::GameObject* bystander = engine.CreateObject("Bystander");
    const engine::Tween strayMove = engine::Tweens::MoveLocalX(stray->transform(), 5, 10);
    const engine::Tween bystanderMove = engine::Tweens::MoveLocalX(bystander->transform(), 5, 10);
    const engine::Sequence older = engine::Tweens::NewSequence().AppendInterval(10);
    Frames(2);

    engine::GameObject* kept = Spawn({0, 0, 0}, &level);
    engine::GameObject* changed = Spawn({1, 0, 0}, &level);
    ASSERT_TRUE(kept && changed);
    older.Append(engine::Tweens::MoveLocalY(*kept->transform().Find("Chunk"), 3, 10));
    stray->transform().SetParent(changed->transform().Find("Chunk"), false);
    RunFor(0.6);
    EXPECT_EQ(engine.pool().ParkedCount(), 2u);
    EXPECT_FALSE(older.IsActive()) << "the sequence holding a tween of a parked effect";
    EXPECT_FALSE(strayMove.IsActive()) << "the tween of an object moved under a parked effect";
    EXPECT_TRUE(bystanderMove.IsActive());
}

TEST_F(PooledFxTest, ASceneLoadLeavesNoPooledEffectBehind) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("First"));
    engine::GameObject* keeper = engine.CreateObject("Keeper");
    engine.DontDestroyOnLoad(keeper);
    // Parked under the scene and under an object kept across loads, and one still showing.
    const engine::Ref<engine::GameObject> underScene =
        Spawn({0, 0, 0}, &engine.Find("Level")->transform());
    const engine::Ref<engine::GameObject> underKept = Spawn({0, 0, 0}, &keeper->transform());
    RunFor(0.6);
    const engine::Ref<engine::GameObject> showing = Spawn({0, 0, 0}, &keeper->transform());
    EXPECT_EQ(showing.Get(), underScene.Get());
    EXPECT_EQ(engine.pool().ParkedCount(), 1u);

    ASSERT_TRUE(engine.scenes().LoadSceneNow("Second"));
    EXPECT_EQ(engine.pool().ParkedCount(), 0u);
    EXPECT_FALSE(underKept) << "parked under a kept object, it still goes with its scene";
    EXPECT_EQ(keeper->transform().children().size(), 1u);
    // The one in play is an ordinary object now: spent, it is destroyed, not parked.
    RunFor(0.6);
    EXPECT_FALSE(showing);
    EXPECT_EQ(engine.pool().ParkedCount(), 0u);
    EXPECT_TRUE(keeper->transform().children().empty());
    engine::GameObject* next = Spawn({0, 0, 0}, &engine.Find("Level")->transform());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->activeSelf());
}

// Warmed ahead of play: built switched off and never woken, so the first spawn wakes it exactly
// as it would wake a new instance, beside which it then plays frame by frame.
TEST_F(PooledFxTest, AWarmedEffectSleepsUntilItsFirstSpawnAndStartsAsANewOne) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("First"));
    engine::Transform& level = engine.Find("Level")->transform();
    engine.pool().Warm(*burst, 2, &level);
    engine.pool().Warm(*burst, 2, &level);
    EXPECT_EQ(engine.pool().ParkedCount(), 2u) << "warming tops up to the count asked";
    ASSERT_EQ(level.childCount(), 2);
    const engine::Ref<engine::GameObject> warmed = &level.GetChild(0)->gameObject();
    RunFor(0.6);
    ASSERT_TRUE(warmed) << "a warmed effect waits parked";
    EXPECT_FALSE(warmed->activeSelf());
    EXPECT_FALSE(warmed->GetComponent<AutoDisableVFX>()->isAwake()) << "nothing woken yet";
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u) << "no loop runs while it waits";

    engine::GameObject* spawned = Spawn({-3, 4, 0}, &level);
    EXPECT_EQ(spawned, warmed.Get());
    EXPECT_EQ(engine.pool().ParkedCount(), 1u);
    const engine::Ref<engine::GameObject> fresh =
        engine::Instantiate(engine, *burst, {-3, 4, 0}, engine::IdentityQuat(), &level);
    ASSERT_TRUE(spawned && fresh);
    for (int frame = 0; frame < 14; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        ExpectSameLook(*spawned, *fresh);
        Frames(1);
    }
    Frames(5);
    EXPECT_FALSE(fresh);
    EXPECT_FALSE(spawned->activeSelf());
    EXPECT_EQ(engine.pool().ParkedCount(), 2u);
}

TEST_F(PooledFxTest, ASceneLoadLeavesNoWarmedEffectBehind) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("First"));
    engine::GameObject* keeper = engine.CreateObject("Keeper");
    engine.DontDestroyOnLoad(keeper);
    engine.pool().Warm(*burst, 1, &engine.Find("Level")->transform());
    engine.pool().Warm(*burst, 2, &keeper->transform());
    const engine::Ref<engine::GameObject> underKept =
        &keeper->transform().GetChild(0)->gameObject();
    EXPECT_EQ(engine.pool().ParkedCount(), 2u);

    ASSERT_TRUE(engine.scenes().LoadSceneNow("Second"));
    EXPECT_EQ(engine.pool().ParkedCount(), 0u);
    Frames(1);
    EXPECT_FALSE(underKept) << "warmed under a kept object, it still goes with its scene";
    EXPECT_TRUE(keeper->transform().children().empty());
}

}  // namespace
}  // namespace game
