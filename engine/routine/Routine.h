// Routine: the coroutine type of timed routines. A routine runs in stages; each stage ends at
// `co_await WaitForSeconds(t)` or `co_await NextFrame()`, and the RoutineScheduler resumes it in a
// later frame. Write routines as member or free functions with by-value parameters, never as
// capturing lambdas (the lambda object would die before the routine resumes). Including this
// header brings the whole routine API: handles and the scheduler.
#pragma once

#include <cstddef>

#include "engine/core/ObjectMemory.h"
#include "engine/core/Portability.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class Routine {
  public:
    // What a stage waits for: game seconds from now, and never less than until the next frame.
    struct Wait {
        double seconds = 0;
    };

    class promise_type {
      public:
        // Frames come from the object pools: routines start all through play (effects, merges,
        // timers), and a heap block for each would cost a round trip to the allocator.
        static void* operator new(std::size_t size) {
            return ObjectMemory::Allocate(size, alignof(std::max_align_t));
        }
        static void operator delete(void* frame, std::size_t size) {
            ObjectMemory::Free(frame, size, alignof(std::max_align_t));
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // Suspended until the scheduler runs the first stage inside the starting call.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Kept alive at the end so the scheduler sees `done()` and destroys the frame itself.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Only the scheduler's waits can be awaited; anything else fails to compile.
        std::suspend_always await_transform(Wait wait) {
            pendingWait = wait;
            return {};
        }
        const Wait& wait() const { return pendingWait; }

      private:
        Wait pendingWait;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine that was never started is destroyed without running.
    ~Routine();

    bool isEmpty() const { return !handle; }

  private:
    friend class RoutineScheduler;
    explicit Routine(Handle coroutine) : handle(coroutine) {}
    // Hands the coroutine frame over to the caller, which then owns it.
    Handle Release();

    Handle handle;
};

// Waits for `seconds` of scaled game time, counted from the frame in which the wait begins; the
// routine resumes in the first later frame whose game time has reached that point.
Routine::Wait WaitForSeconds(float seconds);
// Waits until the routine phase of the next frame.
Routine::Wait NextFrame();

}  // namespace engine
