// One engine frame over many updating components and running tweens, and the heap allocations a
// steady-state frame makes (counted by replacing the global allocator in this program).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace {

// Update does a single multiply and add, so the figure reflects the engine's cost of updating
// components more than the component's own work.
class Spinner : public engine::Component {
  public:
    float angle = 0;

  protected:
    void Update() override { angle += 90.0f * engine::Engine::Get().time().deltaTime; }
};

// Each component and each tween gets an object of its own: 10,000 of both makes 20,000 objects.
void Populate(engine::Engine& engine, int components, int tweens) {
    for (int i = 0; i < components; ++i) {
        engine.CreateObject("spinner")->AddComponent<Spinner>();
    }
    for (int i = 0; i < tweens; ++i) {
        engine::GameObject* object = engine.CreateObject("moving");
        // Looping without end keeps the tweens running however many frames the benchmark chooses
        // to time; if they finished, later frames would have less to do.
        engine::Tweens::MoveLocalY(object->transform(), 3.0f, 5.0f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void BM_Frame(benchmark::State& state) {
    engine::Engine engine;
    Populate(engine, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine.Frame(1.0f / 30);  // starts everything
    for (auto _ : state) engine.Frame(1.0f / 30);
    state.counters["components"] = static_cast<double>(state.range(0));
    state.counters["tweens"] = static_cast<double>(state.range(1));
}
// Components alone, tweens alone, then both, so the combined cost can be set against the two
// separate ones.
BENCHMARK(BM_Frame)
    ->Args({10000, 0})
    ->Args({0, 10000})
    ->Args({10000, 10000})
    ->Unit(benchmark::kMicrosecond);

void BM_AllocationsPerSteadyFrame(benchmark::State& state) {
    engine::Engine engine;
    Populate(engine, 10000, 10000);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 30);  // past every first-frame growth
    long allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // The count is a running total for the whole program, so only its growth across the frame
        // is added.
        const long before = bench::AllocationCount();
        engine.Frame(1.0f / 30);
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_AllocationsPerSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
