#include "engine/routine/RoutineScheduler.h"

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"

namespace engine {

namespace {
// Game time sums many 1/30 steps in double precision; a wait is over when it is this close.
constexpr double TimeTolerance = 1e-6;
// Routines running at once that fit in the lists as first made: more than a level runs at its
// busiest, so starting and ending them in play does not grow the lists.
constexpr size_t ReservedRoutines = 256;
}  // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : time(time) {
    slots.reserve(ReservedRoutines);
    freeSlots.reserve(ReservedRoutines);
    order.reserve(ReservedRoutines);
}

RoutineScheduler::~RoutineScheduler() {
    // Frames are destroyed from a moved-out list, so anything their locals do on the way out
    // finds an empty scheduler.
    std::vector<Slot> remaining = std::move(slots);
    slots.clear();
    order.clear();
    runningCount = 0;
    for (Slot& slot : remaining) {
        if (slot.isLive) slot.coroutine.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (routine.isEmpty()) return {};
    if (owner.ownerGameObject && !owner.ownerGameObject->activeInHierarchy()) {
        Log::Warning("routine not started: object '" + owner.ownerGameObject->name() +
                     "' is inactive");
        return {};
    }
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.coroutine = routine.Release();
    slot.owner = &owner;
    slot.ownerId = owner.instanceId();
    slot.isLive = true;
    ++owner.routineCount;
    ++runningCount;
    order.push_back({index, slot.generation});
    const RoutineHandle handle = MakeHandle(index, slot.generation);
    Resume(index);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.isNone()) return;
    const auto index = static_cast<uint32_t>((handle.id & 0xffffffffu) - 1);
    const auto generation = static_cast<uint32_t>(handle.id >> 32);
    if (!IsCurrent({index, generation}) || slots[index].isStopRequested) return;
    if (slots[index].isRunning) {
        RequestStop(index);
    } else {
        Release(index);
    }
}

void RoutineScheduler::StopAll(Component& owner) {
    for (uint32_t i = 0; i < slots.size() && owner.routineCount > 0; ++i) {
        const Slot& slot = slots[i];
        if (!slot.isLive || slot.isStopRequested || slot.owner != &owner) continue;
        if (slot.isRunning) {
            RequestStop(i);
        } else {
            Release(i);
        }
    }
}

void RoutineScheduler::Tick() {
    if (isTicking) return;
    isTicking = true;
    // Routines started during this tick are left out: their waits began in this frame.
    const size_t count = order.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry entry = order[i];
        if (!IsCurrent(entry)) continue;
        Slot& slot = slots[entry.index];
        if (slot.isRunning || slot.isStopRequested) continue;
        if (slot.waitFrame >= time.frameCount) continue;
        if (time.time + TimeTolerance < slot.resumeTime) continue;
        if (!slot.ownerId.IsNone() && !ObjectTable::IsAlive(slot.ownerId)) {
            // The owner went away without stopping it: end the routine without touching it.
            slot.owner = nullptr;
            Release(entry.index);
            continue;
        }
        Resume(entry.index);
    }
    std::erase_if(order, [this](const Entry& entry) { return !IsCurrent(entry); });
    isTicking = false;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.isNone()) return false;
    const auto index = static_cast<uint32_t>((handle.id & 0xffffffffu) - 1);
    const auto generation = static_cast<uint32_t>(handle.id >> 32);
    return IsCurrent({index, generation}) && !slots[index].isStopRequested;
}

void RoutineScheduler::Resume(uint32_t index) {
    // Not const: the browser toolchain's coroutine handles resume and destroy through non-const
    // members only.
    auto coroutine = Routine::Handle::from_address(slots[index].coroutine.address());
    slots[index].isRunning = true;
    coroutine.resume();
    // The stage may have started routines, so the slot is looked up again.
    Slot& slot = slots[index];
    slot.isRunning = false;
    if (slot.isStopRequested || coroutine.done()) {
        Release(index);
        return;
    }
    slot.resumeTime = time.time + coroutine.promise().wait().seconds;
    slot.waitFrame = time.frameCount;
}

void RoutineScheduler::RequestStop(uint32_t index) {
    Slot& slot = slots[index];
    slot.isStopRequested = true;
    --runningCount;
    if (slot.owner) --slot.owner->routineCount;
}

void RoutineScheduler::Release(uint32_t index) {
    Slot& slot = slots[index];
    std::coroutine_handle<> coroutine = slot.coroutine;
    if (!slot.isStopRequested) {
        --runningCount;
        if (slot.owner) --slot.owner->routineCount;
    }
    slot.coroutine = {};
    slot.owner = nullptr;
    slot.ownerId = {};
    slot.isLive = false;
    slot.isStopRequested = false;
    ++slot.generation;
    freeSlots.push_back(index);
    // Last: the frame's locals may start or stop routines as they are destroyed.
    coroutine.destroy();
}

bool RoutineScheduler::IsCurrent(const Entry& entry) const {
    return entry.index < slots.size() && slots[entry.index].isLive &&
           slots[entry.index].generation == entry.generation;
}

RoutineHandle RoutineScheduler::MakeHandle(uint32_t index, uint32_t generation) {
    return {(uint64_t{generation} << 32) | (uint64_t{index} + 1)};
}

}  // namespace engine
