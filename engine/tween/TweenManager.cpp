#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Game time sums many 1/30 steps in double precision; a pass is over when it is this close.
constexpr double TimeTolerance = 1e-6;
// A sequence's play position before its first tick, so tweens at its very start are reached.
constexpr double BeforeStart = -1;
constexpr double Endless = std::numeric_limits<double>::infinity();

// Exact at both ends: share 0 gives `from`, share 1 gives `to`.
float Lerp(float from, float to, float share) {
    return from * (1 - share) + to * share;
}
Vec3 Lerp(const Vec3& from, const Vec3& to, float share) {
    return from * (1 - share) + to * share;
}

bool IsOddPass(int64_t pass) {
    return pass % 2 != 0;
}
}  // namespace

TweenManager::TweenManager(const Time& time) : time(time) {
    // Slots made up front, handed out from the first as new ones would be, so that the tweens of
    // a busy level (each effect has several) are made without allocating.
    slots.resize(ReadySlots);
    extras.resize(ReadySlots);
    freeSlots.reserve(ReadySlots);
    subtreeScratch.reserve(ReadySlots);
    for (uint32_t i = ReadySlots; i > 0; --i) freeSlots.push_back(i - 1);
    order.reserve(2 * ReadySlots);
}

Tween TweenManager::MoveTo(Transform& target, const Vec3& to, float duration, Space space) {
    Tween tween = Create(Kind::Position, &target, target.gameObject().instanceId(), duration);
    Slot& slot = slots[tween.index];
    slot.isWorld = space == Space::World;
    slot.to = to;
    Capture(tween.index);
    return tween;
}

Tween TweenManager::MoveAxisTo(Transform& target, int axis, float to, float duration, Space space) {
    Tween tween = Create(Kind::PositionAxis, &target, target.gameObject().instanceId(), duration);
    Slot& slot = slots[tween.index];
    slot.isWorld = space == Space::World;
    slot.axis = static_cast<int8_t>(std::clamp(axis, 0, 2));
    slot.to[slot.axis] = to;
    Capture(tween.index);
    return tween;
}

Tween TweenManager::RotateTo(Transform& target, const Vec3& eulerDegrees, float duration,
                             Space space, RotateMode mode) {
    Tween tween = Create(Kind::Rotation, &target, target.gameObject().instanceId(), duration);
    Slot& slot = slots[tween.index];
    slot.isWorld = space == Space::World;
    slot.rotateMode = mode;
    slot.to = eulerDegrees;
    extras[tween.index].toRotation = QuatFromEuler(eulerDegrees);
    Capture(tween.index);
    return tween;
}

Tween TweenManager::ScaleTo(Transform& target, const Vec3& to, float duration) {
    Tween tween = Create(Kind::Scale, &target, target.gameObject().instanceId(), duration);
    Slot& slot = slots[tween.index];
    slot.to = to;
    Capture(tween.index);
    return tween;
}

Tween TweenManager::FloatTo(ObjectId owner, std::function<float()> getter,
                            std::function<void(float)> setter, float to, float duration) {
    Tween tween = Create(Kind::Float, nullptr, owner, duration);
    slots[tween.index].to.x = to;
    extras[tween.index].getter = std::move(getter);
    extras[tween.index].setter = std::move(setter);
    Capture(tween.index);
    return tween;
}

Sequence TweenManager::NewSequence() {
    const Tween tween = Create(Kind::Sequence, nullptr, {}, 0);
    slots[tween.index].isCaptured = true;
    extras[tween.index].position = BeforeStart;
    return {this, tween.index, tween.generation};
}

void TweenManager::Tick() {
    if (isTicking) return;
    isTicking = true;
    // Tweens created by callbacks during the tick are reached too and show their start value.
    // Slots never shrink, so an entry's index is always in range.
    const double now = time.time;
    for (size_t i = 0; i < order.size(); ++i) {
        const Entry entry = order[i];
        const Slot& slot = slots[entry.index];
        if (slot.generation != entry.generation || slot.state != State::Playing) continue;
        const double elapsed = now - slot.startTime;
        if (slot.kind == Kind::Sequence) {
            if (AdvanceSequence(entry.index, elapsed) == Step::Finished) Complete(entry.index);
        } else if (!ObjectTable::IsAlive(slot.targetId)) {
            Free(entry.index);  // the target is gone: end quietly
        } else if (Advance(entry.index, elapsed)) {
            Complete(entry.index);
        }
    }
    // Entries of tweens that stopped playing on their own are dropped only when there are some,
    // so a steady frame walks the list once.
    if (leftPlayingCount > 0) {
        std::erase_if(order, [this](const Entry& entry) {
            return !IsCurrent(entry.index, entry.generation) ||
                   slots[entry.index].state != State::Playing;
        });
        leftPlayingCount = 0;
    }
    isTicking = false;
}

void TweenManager::KillAll() {
    for (uint32_t i = 0; i < slots.size(); ++i) {
        if (slots[i].state != State::Free) Free(i);
    }
    order.clear();
    leftPlayingCount = 0;
}

void TweenManager::KillWithin(const Transform& root, std::span<const ObjectId> owners) {
    // The subtree's transforms, sorted, so that each playing tween is tried against a few
    // pointers in one place rather than by walking up from its target.
    subtreeScratch.clear();
    AddSubtree(root);
    std::sort(subtreeScratch.begin(), subtreeScratch.end(), std::less<const Transform*>());
    for (const Entry& entry : order) {
        const Slot& slot = slots[entry.index];
        if (slot.generation != entry.generation || slot.state != State::Playing) continue;
        bool isWithin = false;
        if (slot.kind == Kind::Sequence) {
            // Only a sequence reads its chain, kept apart from what the walk reads.
            for (const Child& child : extras[entry.index].children) {
                isWithin = isWithin || (IsCurrent(child.index, child.generation) &&
                                        IsWithin(child.index, owners));
            }
        } else {
            isWithin = IsWithin(entry.index, owners);
        }
        if (isWithin) Free(entry.index);
    }
}

void TweenManager::AddSubtree(const Transform& root) {
    subtreeScratch.push_back(&root);
    for (const Transform* child : root.children()) AddSubtree(*child);
}

bool TweenManager::IsWithin(uint32_t index, std::span<const ObjectId> owners) const {
    const Slot& slot = slots[index];
    if (slot.kind == Kind::Sequence) return false;
    // The target's pointer is only compared here; it is the target's only while the target
    // lives, which is asked last. The objects of one subtree are mostly made in a row, so the
    // bounds of the list turn most other targets away at once.
    const std::less<const Transform*> before;
    const Transform* target = slot.transform;
    const bool isListed =
        target
            ? !before(target, subtreeScratch.front()) && !before(subtreeScratch.back(), target) &&
                  std::binary_search(subtreeScratch.begin(), subtreeScratch.end(), target, before)
            : std::find(owners.begin(), owners.end(), slot.targetId) != owners.end();
    return isListed && ObjectTable::IsAlive(slot.targetId);
}

bool TweenManager::IsCurrent(uint32_t index, uint32_t generation) const {
    return index < slots.size() && slots[index].generation == generation &&
           slots[index].state != State::Free;
}

void TweenManager::SetEase(const Tween& tween, Ease ease) {
    if (IsCurrent(tween.index, tween.generation)) slots[tween.index].ease = ease;
}

void TweenManager::SetLoops(const Tween& tween, int loops, LoopType type) {
    if (!IsCurrent(tween.index, tween.generation)) return;
    Slot& slot = slots[tween.index];
    if (slot.state == State::Nested) {
        Log::Warning("tween loops not changed: the tween is already in a sequence");
        return;
    }
    slot.loops = loops < 0 ? -1 : std::max(loops, 1);
    slot.loopType = type;
}

void TweenManager::SetOnComplete(const Tween& tween, std::function<void()> callback) {
    if (IsCurrent(tween.index, tween.generation)) {
        extras[tween.index].onComplete = std::move(callback);
    }
}

void TweenManager::Kill(const Tween& tween) {
    if (IsCurrent(tween.index, tween.generation)) Free(tween.index);
}

void TweenManager::Add(const Sequence& sequence, Placement placement, double seconds,
                       const Tween& tween) {
    if (!IsCurrent(sequence.index, sequence.generation)) return;
    Slot& chain = slots[sequence.index];
    SlotExtras& chainExtras = extras[sequence.index];
    seconds = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    if (placement == Placement::Interval) {
        chain.duration += seconds;
        return;
    }
    const bool isPlayingTween = tween.manager == this && IsCurrent(tween.index, tween.generation) &&
                                slots[tween.index].state == State::Playing &&
                                slots[tween.index].kind != Kind::Sequence;
    if (!isPlayingTween) {
        Log::Warning("tween not added to the sequence: it is not a tween playing on its own");
        return;
    }
    Slot& child = slots[tween.index];
    child.state = State::Nested;
    ++leftPlayingCount;
    child.isCaptured = false;  // it starts from what the target holds when the chain gets there
    --activeCount;
    double offset = chain.duration;
    if (placement == Placement::Join) offset = chainExtras.lastOffset;
    if (placement == Placement::Insert) offset = seconds;
    const double span = Span(child);
    chainExtras.children.push_back({tween.index, tween.generation, offset, span});
    chainExtras.lastOffset = offset;
    chain.duration = std::max(chain.duration, offset + span);
}

Tween TweenManager::Create(Kind kind, Transform* target, ObjectId targetId, float duration) {
    const uint32_t index = AllocateSlot();
    Slot& slot = slots[index];
    slot.state = State::Playing;
    slot.kind = kind;
    slot.transform = target;
    slot.targetId = targetId;
    slot.duration = std::isfinite(duration) ? std::max(double{duration}, 0.0) : 0.0;
    slot.startTime = time.time;
    ++activeCount;
    order.push_back({index, slot.generation});
    return {this, index, slot.generation};
}

uint32_t TweenManager::AllocateSlot() {
    if (!freeSlots.empty()) {
        const uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        return index;
    }
    slots.emplace_back();
    extras.emplace_back();
    return static_cast<uint32_t>(slots.size() - 1);
}

void TweenManager::Free(uint32_t index) {
    Slot& slot = slots[index];
    if (slot.state == State::Playing) {
        --activeCount;
        ++leftPlayingCount;
    }
    slot.state = State::Free;
    const uint32_t generation = slot.generation + 1;
    slot.generation = generation;
    SlotExtras& extra = extras[index];
    for (const Child& child : extra.children) {
        if (IsCurrent(child.index, child.generation)) Free(child.index);
    }
    slot = Slot{};
    slot.generation = generation;
    // Reset field by field: the chain's list keeps its room for the slot's next sequence, so
    // making one allocates nothing once the slots have been used, and empty callbacks cost
    // nothing to clear.
    extra.fromRotation = IdentityQuat();
    extra.toRotation = IdentityQuat();
    extra.fixedRotation = IdentityQuat();
    extra.children.clear();
    extra.lastOffset = 0;
    extra.position = 0;
    extra.pass = 0;
    extra.getter = nullptr;
    extra.setter = nullptr;
    extra.onComplete = nullptr;
    freeSlots.push_back(index);
}

void TweenManager::Complete(uint32_t index) {
    std::function<void()> callback = std::move(extras[index].onComplete);
    Free(index);
    if (callback) callback();
}

bool TweenManager::Advance(uint32_t index, double elapsed) {
    if (!slots[index].isCaptured) Capture(index);
    const Slot& tween = slots[index];
    const PassPoint point = Locate(elapsed, tween.duration, tween.loops, tween.loopType);
    const double share = tween.duration > 0 ? point.position / tween.duration : 1.0;
    Apply(index, EaseValue(tween.ease, static_cast<float>(share)));
    return point.isFinished;
}

void TweenManager::Capture(uint32_t index) {
    Slot& tween = slots[index];
    tween.isCaptured = true;
    Transform* t = tween.transform;
    const bool isWorld = tween.isWorld;
    switch (tween.kind) {
        case Kind::Position:
        case Kind::PositionAxis:
            tween.from = isWorld ? t->position() : t->localPosition();
            break;
        case Kind::Rotation: {
            Quat& fromRotation = extras[index].fromRotation;
            const bool isWorldRotation = isWorld || tween.rotateMode == RotateMode::WorldAxisAdd;
            fromRotation = isWorldRotation ? t->rotation() : t->localRotation();
            tween.from = EulerFromQuat(fromRotation);
            if (tween.rotateMode == RotateMode::FullWay) CaptureTurnAboutZ(index);
            break;
        }
        case Kind::Scale:
            tween.from = t->localScale();
            break;
        case Kind::Float: {
            // The getter runs before the slot is looked up again: nothing is held across it.
            const float value = extras[index].getter ? extras[index].getter() : 0.0f;
            slots[index].from.x = value;
            break;
        }
        case Kind::Sequence:
            break;
    }
}

void TweenManager::CaptureTurnAboutZ(uint32_t index) {
    Slot& tween = slots[index];
    tween.isTurnAboutZ =
        tween.from.x == 0 && tween.to.x == 0 && tween.from.y == 0 && tween.to.y == 0;
    if (!tween.isTurnAboutZ) return;
    // A lerp between two zeros gives the same zero at every share, so the Y and X factors of
    // the Euler product are made once, as QuatFromEuler makes them.
    const float x = Lerp(tween.from.x, tween.to.x, 0);
    const float y = Lerp(tween.from.y, tween.to.y, 0);
    const Quat qx = glm::angleAxis(glm::radians(x), Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(glm::radians(y), Vec3(0, 1, 0));
    extras[index].fixedRotation = qy * qx;
}

Quat TweenManager::FullWayRotation(uint32_t index, float share) const {
    const Slot& tween = slots[index];
    if (!tween.isTurnAboutZ) return QuatFromEuler(Lerp(tween.from, tween.to, share));
    // The rest of QuatFromEuler's product, bit for bit: the same Z factor after the same head.
    const float z = Lerp(tween.from.z, tween.to.z, share);
    return extras[index].fixedRotation * glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
}

void TweenManager::Apply(uint32_t index, float share) {
    const Slot& tween = slots[index];
    Transform* t = tween.transform;
    const bool isWorld = tween.isWorld;
    switch (tween.kind) {
        case Kind::Position: {
            const Vec3 value = Lerp(tween.from, tween.to, share);
            isWorld ? t->SetPosition(value) : t->SetLocalPosition(value);
            break;
        }
        case Kind::PositionAxis: {
            Vec3 value = isWorld ? t->position() : t->localPosition();
            value[tween.axis] = Lerp(tween.from[tween.axis], tween.to[tween.axis], share);
            isWorld ? t->SetPosition(value) : t->SetLocalPosition(value);
            break;
        }
        case Kind::Rotation: {
            const SlotExtras& rotations = extras[index];
            Quat value;
            switch (tween.rotateMode) {
                case RotateMode::FullWay:
                    value = FullWayRotation(index, share);
                    break;
                case RotateMode::Shortest:
                    value = share >= 1
                                ? rotations.toRotation
                                : glm::slerp(rotations.fromRotation, rotations.toRotation, share);
                    break;
                case RotateMode::WorldAxisAdd:
                    t->SetRotation(QuatFromEuler(tween.to * share) * rotations.fromRotation);
                    return;
            }
            isWorld ? t->SetRotation(value) : t->SetLocalRotation(value);
            break;
        }
        case Kind::Scale:
            t->SetLocalScale(Lerp(tween.from, tween.to, share));
            break;
        case Kind::Float:
            if (extras[index].setter) extras[index].setter(Lerp(tween.from.x, tween.to.x, share));
            break;
        case Kind::Sequence:
            break;
    }
}

TweenManager::Step TweenManager::AdvanceSequence(uint32_t index, double elapsed) {
    const uint32_t generation = slots[index].generation;
    if (!AreTargetsAlive(index)) {
        Free(index);  // one of its targets is gone: the whole chain ends quietly
        return Step::Gone;
    }
    const Slot& chain = slots[index];
    const double length = chain.duration;
    const LoopType type = chain.loopType;
    const PassPoint point = Locate(elapsed, length, chain.loops, type);
    double position = extras[index].position;
    const int64_t pass = extras[index].pass;
    if (point.pass != pass) {
        // Finish the pass under way, then go to where the new pass begins (a restart rewinds).
        if (!Traverse(index, generation, position, PassEnd(pass, length, type))) return Step::Gone;
        position = PassEnd(pass, length, type);
        const double start = PassStart(point.pass, length, type);
        if (!Traverse(index, generation, position, start)) return Step::Gone;
        position = start;
    }
    if (!Traverse(index, generation, position, point.position)) return Step::Gone;
    SlotExtras& after = extras[index];
    after.position = point.position;
    after.pass = point.pass;
    return point.isFinished ? Step::Finished : Step::Running;
}

bool TweenManager::Traverse(uint32_t index, uint32_t generation, double from, double to) {
    if (to == from) return true;
    const bool isForward = to > from;
    const size_t count = extras[index].children.size();
    for (size_t i = 0; i < count; ++i) {
        // Forward in the order added, backward in reverse, so the tween reached last writes last.
        const Child child = extras[index].children[isForward ? i : count - 1 - i];
        const double end = child.offset + child.span;
        const bool isCrossed =
            isForward ? child.offset <= to && end > from : child.offset < from && end >= to;
        if (!isCrossed || !IsCurrent(child.index, child.generation)) continue;
        Advance(child.index, std::clamp(to - child.offset, 0.0, child.span));
        if (isForward && end <= to) {
            CallChildComplete(child.index, child.generation);
            if (!IsCurrent(index, generation)) return false;
        }
    }
    return true;
}

void TweenManager::CallChildComplete(uint32_t index, uint32_t generation) {
    std::function<void()> callback = std::move(extras[index].onComplete);
    extras[index].onComplete = nullptr;
    if (!callback) return;
    callback();
    // Kept for the sequence's next pass unless the callback ended the tween or replaced it.
    if (IsCurrent(index, generation) && !extras[index].onComplete) {
        extras[index].onComplete = std::move(callback);
    }
}

bool TweenManager::AreTargetsAlive(uint32_t sequence) const {
    for (const Child& child : extras[sequence].children) {
        if (IsCurrent(child.index, child.generation) &&
            !ObjectTable::IsAlive(slots[child.index].targetId)) {
            return false;
        }
    }
    return true;
}

TweenManager::PassPoint TweenManager::Locate(double elapsed, double duration, int loops,
                                             LoopType type) {
    if (!(duration > 0)) return {0, 0, true};
    elapsed = std::max(elapsed, 0.0);
    if (std::isinf(duration)) return {0, elapsed, false};
    if (loops > 0 && elapsed + TimeTolerance >= duration * loops) {
        const int64_t last = loops - 1;
        return {last, PassEnd(last, duration, type), true};
    }
    // Both sides are non-negative, so truncation is the floor (and cheaper than calling it).
    const auto pass = static_cast<int64_t>((elapsed + TimeTolerance) / duration);
    const double within = std::clamp(elapsed - static_cast<double>(pass) * duration, 0.0, duration);
    const bool isBackward = type == LoopType::Yoyo && IsOddPass(pass);
    return {pass, isBackward ? duration - within : within, false};
}

double TweenManager::PassStart(int64_t pass, double length, LoopType type) {
    return type == LoopType::Yoyo && IsOddPass(pass) ? length : 0;
}

double TweenManager::PassEnd(int64_t pass, double length, LoopType type) {
    return type == LoopType::Yoyo && IsOddPass(pass) ? 0 : length;
}

double TweenManager::Span(const Slot& tween) {
    return tween.loops < 0 ? Endless : tween.duration * tween.loops;
}

}  // namespace engine
