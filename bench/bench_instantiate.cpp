// Instantiating 10,000 objects from a small template: the cost of building objects, creating
// components by factory and applying their precompiled fields and references.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace {

using namespace engine;

// Holds a number of each type, a vector and an object reference, so that instantiating covers
// several kinds of field.
class Block : public Component {
  public:
    float health = 0;
    int coins = 0;
    Vec3 offset{0, 0, 0};
    Ref<GameObject> self;
};

class Spin : public Component {
  public:
    Vec3 speed{0, 0, 0};
    bool isLocal = false;
};

// A content folder with one template, in a temporary directory removed afterwards.
struct BenchContent {
    BenchContent() {
        // The process id keeps benchmarks running at the same time out of each other's folder.
        root = std::filesystem::temp_directory_path() /
               ("pickfall-bench-" + std::to_string(getpid())) / "content";
        std::filesystem::create_directories(root / "templates");
        // Each stream is a temporary, closed at the end of its statement, so both files are fully
        // written before the content is loaded.
        std::ofstream(root / "project.json") << R"({"layers": ["Default"], "tags": ["Untagged"]})";
        std::ofstream(root / "templates/block.json") << R"({"name": "Block", "scale": [1, 1, 1],
            "components": [{"type": "Block", "health": 100, "coins": 3, "offset": [0, 0.5, 0],
                            "self": "."},
                           {"type": "Spin", "speed": [0, 90, 0], "isLocal": true}]})";
    }
    // Removes the folder named after the process, one level above root, and not just "content"
    // inside it.
    ~BenchContent() { std::filesystem::remove_all(root.parent_path()); }
    std::filesystem::path root;
};

void BM_Instantiate10000(benchmark::State& state) {
    BenchContent files;
    Engine engine;
    // Registered before Load, which is handed these types; the field names match the keys in
    // block.json.
    engine.types().RegisterComponent<Block>("Block", [](TypeBuilder<Block>& t) {
        t.Field("health", &Block::health)
            .Field("coins", &Block::coins)
            .Field("offset", &Block::offset)
            .Field("self", &Block::self);
    });
    engine.types().RegisterComponent<Spin>("Spin", [](TypeBuilder<Spin>& t) {
        t.Field("speed", &Spin::speed).Field("isLocal", &Spin::isLocal);
    });
    if (!engine.content().Load(files.root, engine.types())) {
        engine.content().LogErrors();
        state.SkipWithError("content did not load");
        return;
    }
    const TemplateRef block = engine.content().FindTemplate("block");
    GameObject* parent = engine.CreateObject("Field");
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            // Lays the blocks out in a grid 100 wide and 100 high: i = 1234 gives x = 34 and, by
            // integer division, y = 12.
            GameObject* made =
                Instantiate(block, Vec3(i % 100, i / 100, 0), IdentityQuat(), &parent->transform());
            benchmark::DoNotOptimize(made);
        }
        // Clearing up is left out of the time. The parent is destroyed along with its blocks, so
        // the next round needs a new one; without this, objects would also pile up from round to
        // round.
        state.PauseTiming();
        engine.DestroyNonPersistentObjects();
        parent = engine.CreateObject("Field");
        state.ResumeTiming();
    }
    // Lets the report give a rate per object as well as the time per 10,000.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Instantiate10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
