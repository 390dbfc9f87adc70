// Frame cost of the routine scheduler and the tween manager under load: 10,000 running tweens and
// 10,000 waiting (or every-frame) routines, with the heap allocations per frame counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"

namespace {

std::atomic<long> allocationCount{0};

}  // namespace

// Every heap allocation of the program is counted, so a frame that allocates shows up. Only
// `new` is replaced: the library's `delete` already releases with `free`. Kept out of line so the
// compiler does not pair an inlined malloc with the library's delete and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Routine;

constexpr int Count = 10000;
constexpr float Dt = 1.0f / 30;

// Advances the clock as a frame would, leaving everything but the measured phase out.
void NextFrameTime(Engine& engine) {
    engine.time().time += Dt;
    ++engine.time().frameCount;
}

// The fastest repetition: on a busy machine it is the closest to the true cost.
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

void ReportAllocations(benchmark::State& state, long before) {
    const long after = allocationCount.load(std::memory_order_relaxed);
    state.counters["allocs_per_frame"] =
        static_cast<double>(after - before) / static_cast<double>(state.iterations());
}

void BM_TweensTick(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < Count; ++i) {
        GameObject* object = engine.CreateObject("Mover" + std::to_string(i));
        engine::Tweens::MoveLocalX(object->transform(), 3, 5)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    NextFrameTime(engine);
    engine.tweens().Tick();  // settles the order list before measuring
    const long before = allocationCount.load(std::memory_order_relaxed);
    for (auto _ : state) {
        NextFrameTime(engine);
        engine.tweens().Tick();
    }
    ReportAllocations(state, before);
    state.counters["tweens"] = static_cast<double>(engine.tweens().ActiveCount());
}
BENCHMARK(BM_TweensTick)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

void BM_SequencesTick(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < Count; ++i) {
        GameObject* object = engine.CreateObject("Spinner" + std::to_string(i));
        engine::Tweens::NewSequence()
            .Append(engine::Tweens::RotateLocal(object->transform(), {0, 360, 0}, 5,
                                                engine::RotateMode::FullWay)
                        .SetEase(engine::Ease::Linear))
            .SetLoops(-1, engine::LoopType::Restart);
    }
    NextFrameTime(engine);
    engine.tweens().Tick();
    const long before = allocationCount.load(std::memory_order_relaxed);
    for (auto _ : state) {
        NextFrameTime(engine);
        engine.tweens().Tick();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_SequencesTick)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

class Waiter : public engine::Component {
  public:
    Routine WaitLong() { co_await engine::WaitForSeconds(1e9f); }
    Routine EveryFrame() {
        for (;;) co_await engine::NextFrame();
    }
};

void RunRoutines(benchmark::State& state, bool isEveryFrame) {
    Engine engine;
    // A hundred components with a hundred routines each.
    for (int i = 0; i < Count / 100; ++i) {
        auto* waiter = engine.CreateObject("Waiter" + std::to_string(i))->AddComponent<Waiter>();
        for (int j = 0; j < 100; ++j) {
            waiter->StartRoutine(isEveryFrame ? waiter->EveryFrame() : waiter->WaitLong());
        }
    }
    NextFrameTime(engine);
    engine.routines().Tick();
    const long before = allocationCount.load(std::memory_order_relaxed);
    for (auto _ : state) {
        NextFrameTime(engine);
        engine.routines().Tick();
    }
    ReportAllocations(state, before);
    state.counters["routines"] = static_cast<double>(engine.routines().RunningCount());
}

void BM_RoutinesWaitingTick(benchmark::State& state) {
    RunRoutines(state, false);
}
BENCHMARK(BM_RoutinesWaitingTick)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

void BM_RoutinesEveryFrameTick(benchmark::State& state) {
    RunRoutines(state, true);
}
BENCHMARK(BM_RoutinesEveryFrameTick)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

}  // namespace

BENCHMARK_MAIN();
