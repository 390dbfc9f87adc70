// TweenManager: owns every tween and sequence, in pooled slots, and advances them once per frame in
// creation order, so that of several tweens driving one value the last created writes last. A
// tween shows value(now - start) at each tick; ticking allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

// How a rotation tween gets to its Euler angles: through every angle between the start angles and
// the target angles (0 to 360 is a whole turn), along the shortest arc, or by turning the start
// rotation further about the world axes by the given angles.
enum class RotateMode : uint8_t { FullWay, Shortest, WorldAxisAdd };

class TweenManager {
  public:
    explicit TweenManager(const Time& time);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Each of these plays at once from the value the target holds now and dies with the target.
    Tween MoveTo(Transform& target, const Vec3& to, float duration, Space space);
    // One coordinate (0 = X, 1 = Y, 2 = Z); the other two are left to whoever else moves them.
    Tween MoveAxisTo(Transform& target, int axis, float to, float duration, Space space);
    // With WorldAxisAdd the angles are added about the world axes and `space` does not matter.
    Tween RotateTo(Transform& target, const Vec3& eulerDegrees, float duration, Space space,
                   RotateMode mode);
    Tween ScaleTo(Transform& target, const Vec3& to, float duration);
    // A float reached through a getter and a setter, alive while `owner` is; the getter and the
    // setter must not create or kill tweens.
    Tween FloatTo(ObjectId owner, std::function<float()> getter, std::function<void(float)> setter,
                  float to, float duration);
    Sequence NewSequence();

    // Advances every tween once, in the tween phase of the frame.
    void Tick();
    // Tweens and sequences playing on their own (tweens inside sequences are not counted).
    size_t ActiveCount() const { return activeCount; }
    // Ends everything where it stands, without callbacks.
    void KillAll();
    // Ends, without callbacks, the tweens driving `root` or anything below it (transform tweens on
    // those objects, float tweens owned by one of `owners`) and the sequences holding one: for
    // objects taken out of play without being destroyed. One walk over the playing tweens.
    void KillWithin(const Transform& root, std::span<const ObjectId> owners);

  private:
    friend class Tween;
    friend class Sequence;

    enum class Kind : uint8_t { Position, PositionAxis, Rotation, Scale, Float, Sequence };
    enum class State : uint8_t { Free, Playing, Nested };
    enum class Step { Running, Finished, Gone };
    enum class Placement { Append, Join, Insert, Interval };

    struct Child {
        uint32_t index;
        uint32_t generation;
        double offset;  // seconds from the start of the sequence
        double span;    // all its passes; infinite when endless
    };
    // What every tick reads, kept small and in one contiguous array so that many tweens tick
    // quickly; everything else about a slot lives in its SlotExtras.
    struct Slot {
        uint32_t generation = 1;
        int loops = 1;
        State state = State::Free;
        Kind kind = Kind::Position;
        bool isWorld = false;
        RotateMode rotateMode = RotateMode::FullWay;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        int8_t axis = 0;
        bool isCaptured = false;
        // A full-way rotation whose X and Y angles are zero at both ends: only its Z turn moves.
        bool isTurnAboutZ = false;
        double duration = 0;   // one pass; for a sequence, the length of its chain
        double startTime = 0;  // game time at which it began playing on its own
        Transform* transform = nullptr;
        ObjectId targetId;
        Vec3 from{0};
        Vec3 to{0};
    };
    // The rest of a slot, at the same index: rotations, a sequence's chain, accessors and the
    // callback. Kept in a deque so a callback running from here stays put while tweens are added.
    struct SlotExtras {
        Quat fromRotation = IdentityQuat();
        Quat toRotation = IdentityQuat();
        // With isTurnAboutZ: the Y and X turns of the Euler product, the same at every share.
        Quat fixedRotation = IdentityQuat();
        // Sequences only.
        std::vector<Child> children;
        double lastOffset = 0;
        double position = 0;  // where the chain stands within the current pass
        int64_t pass = 0;
        std::function<float()> getter;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
    };
    struct Entry {
        uint32_t index;
        uint32_t generation;
    };
    // Where a time falls among the passes: the pass, the position within it, and whether the last
    // pass is over.
    struct PassPoint {
        int64_t pass;
        double position;
        bool isFinished;
    };

    // Handle operations.
    bool IsCurrent(uint32_t index, uint32_t generation) const;
    void SetEase(const Tween& tween, Ease ease);
    void SetLoops(const Tween& tween, int loops, LoopType type);
    void SetOnComplete(const Tween& tween, std::function<void()> callback);
    void Kill(const Tween& tween);
    void Add(const Sequence& sequence, Placement placement, double seconds, const Tween& tween);

    Tween Create(Kind kind, Transform* target, ObjectId targetId, float duration);
    uint32_t AllocateSlot();
    void Free(uint32_t index);
    void Complete(uint32_t index);

    // Writes the tween's value for `elapsed` seconds of its own play; true when it is over.
    bool Advance(uint32_t index, double elapsed);
    void Capture(uint32_t index);
    void Apply(uint32_t index, float share);
    // Whether a full-way rotation turns about Z alone, and if so its fixed factors.
    void CaptureTurnAboutZ(uint32_t index);
    // The full-way rotation at `share`, exactly as QuatFromEuler gives it for the lerped angles.
    Quat FullWayRotation(uint32_t index, float share) const;
    Step AdvanceSequence(uint32_t index, double elapsed);
    // Moves a sequence's play position from `from` to `to`, driving the tweens in between; false
    // when the sequence was killed by a callback on the way.
    bool Traverse(uint32_t index, uint32_t generation, double from, double to);
    void CallChildComplete(uint32_t index, uint32_t generation);
    bool AreTargetsAlive(uint32_t sequence) const;
    // Lists `root` and everything below it in subtreeScratch.
    void AddSubtree(const Transform& root);
    // Whether the tween drives a transform in subtreeScratch or is a float owned by one of
    // `owners`, with its target alive.
    bool IsWithin(uint32_t index, std::span<const ObjectId> owners) const;
    static PassPoint Locate(double elapsed, double duration, int loops, LoopType type);
    static double PassStart(int64_t pass, double length, LoopType type);
    static double PassEnd(int64_t pass, double length, LoopType type);
    static double Span(const Slot& tween);

    const Time& time;
    // A vector for the tick to walk; no reference into it is held across a callback, which may
    // add tweens and so move it.
    static constexpr uint32_t ReadySlots = 512;
    std::vector<Slot> slots;
    std::deque<SlotExtras> extras;
    std::vector<uint32_t> freeSlots;
    std::vector<Entry> order;  // creation order; ended entries are dropped after each tick
    std::vector<const Transform*> subtreeScratch;  // KillWithin's subtree, sorted
    size_t leftPlayingCount = 0;  // tweens that stopped playing on their own since the last drop
    size_t activeCount = 0;
    bool isTicking = false;
};

}  // namespace engine
