// RoutineScheduler: owns every running routine, resumes them once per frame in start order when
// their wait is over, and ends them with their owner. Frames come from the object pools when a
// routine starts; ticking waiting routines allocates nothing, and neither does starting one while
// fewer than a few hundred run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/core/Portability.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class Component;
class Routine;

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first stage at once; returns an empty handle (with a warning) when the owner's
    // object is inactive, and a stale one when the routine already finished in that stage.
    RoutineHandle Start(Component& owner, Routine routine);
    // Ends the routine; a routine stopping itself ends at its next wait. Stale handles are ignored.
    void Stop(RoutineHandle handle);
    // Ends every routine of the owner; free for owners with none.
    void StopAll(Component& owner);
    // Resumes the routines whose wait is over, once per frame in the routine phase.
    void Tick();
    // Routines started and not yet ended.
    size_t RunningCount() const { return runningCount; }
    bool IsRunning(RoutineHandle handle) const;

  private:
    struct Slot {
        std::coroutine_handle<> coroutine;
        Component* owner = nullptr;
        ObjectId ownerId;
        double resumeTime = 0;  // game time at which the wait is over
        int64_t waitFrame = 0;  // frame in which the wait began; it ends in a later one
        uint32_t generation = 1;
        bool isLive = false;
        bool isRunning = false;        // inside resume(): its frame must not be destroyed now
        bool isStopRequested = false;  // stopped while running; destroyed when it suspends
    };
    struct Entry {
        uint32_t index;
        uint32_t generation;
    };

    void Resume(uint32_t index);
    void RequestStop(uint32_t index);
    // Destroys the frame and frees the slot.
    void Release(uint32_t index);
    bool IsCurrent(const Entry& entry) const;
    static RoutineHandle MakeHandle(uint32_t index, uint32_t generation);

    const Time& time;
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<Entry> order;  // start order; stale entries are dropped at the end of Tick
    size_t runningCount = 0;
    bool isTicking = false;
};

}  // namespace engine
