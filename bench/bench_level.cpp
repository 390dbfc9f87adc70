// The game at work, in two figures.
//
// The stress field: 5,000 blocks of the shipped kinds and 20 tools falling through them, built from
// the shipped templates in a level scene, so that every contact goes through the game's own
// components (CollisionController, ToolMineController, CellController with its crack stages,
// effects and reward texts). Each step is one engine frame at the fixed step. Its twin is the same
// bodies in bare Bullet with the same rules written directly against Bullet (a block loses the
// tool's damage on a contact that begins, breaks at zero, and throws a tool it survives straight
// back up with a spin, held within the spin limit the engine puts on every rigidbody). `ratio` sets
// the physics step with its contact reports and the game's handling of them (timed inside the
// engine's fixed step) against the bare step; `frame_ratio` sets the whole engine frame against it,
// with the updates, routines, the effects' animations and the destruction of what is spent.
// "in_turn" runs all the bare steps, then all the game's; this is the figure to hold against the
// target, since the bare steps then keep the caches to themselves. "interleaved" alternates a step
// of each, so that both meet the same moments of a busy machine and the caches as a frame leaves
// them.
//
// The autoplayed level: the program run headless with the built-in player, as `pickfall
// --headless --autoplay` runs it, timed from the load of Level1 to the program's end-of-level
// line, so that content loading is left out. It runs twice: with its data folder in memory, where
// the figure is the game's own, and on the system's temporary folder, where each save's sync to
// the disk is part of it.
//
// Heap allocations are counted by replacing the global allocator in this program.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Program.h"
#include "bench/AllocationCounter.h"
#include "engine/EngineTypes.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/core/DontDestroyGameData.h"
#include "game/core/LevelController.h"
#include "game/core/ObjectExtension.h"
#include "game/field/CellController.h"
#include "game/field/ToolMineController.h"

namespace fs = std::filesystem;
using engine::Vec3;

namespace {

const fs::path ShippedContent = fs::path(PICKFALL_SOURCE_DIR) / "content";

// A fresh folder under `base` (the system's temporary folder unless told), removed with the
// object.
class TempFolder {
  public:
    explicit TempFolder(const std::string& name, const fs::path& base = fs::temp_directory_path()) {
        static int counter = 0;
        path = base / ("pickfall-bench-" + std::to_string(getpid()) + "-" + name + "-" +
                       std::to_string(counter++));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    fs::path path;
};

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "bench_level: %s\n", why.c_str());
    std::exit(1);
}

// ----- the stress field -----

constexpr int FieldColumns = 50;
constexpr int FieldRows = 100;  // 5,000 blocks
constexpr float FieldLeft = -25;
constexpr int ToolCount = 20;
constexpr float Step = 0.02f;   // the engine's fixed step
constexpr int StepCount = 500;  // 10 game seconds
const char* const ToolTemplate = "tool_pickaxe_3";
// Tools keep going for the whole run: durability is not what is measured.
constexpr float EndlessHealth = 1e9f;

// Mostly blocks that one blow of the tool breaks, some that take two and throw it back up.
char BlockCode(int column, int row) {
    const int pick = (column * 7 + row * 13 + (column * row) % 5) % 10;
    return pick < 5 ? 'd' : pick < 8 ? 'g' : pick < 9 ? 's' : 'c';
}

// The shared level's objects with the grid's slots, walls and field replaced by the stress
// field and its tools. Built from the shared template itself rather than from a level on it,
// since a level can only add to the template's grid, and the stress field must hold nothing but
// the bodies its bare twin has.
nlohmann::ordered_json StressScene() {
    std::ifstream file(ShippedContent / "templates" / "level.json");
    const nlohmann::ordered_json level = nlohmann::ordered_json::parse(file, nullptr, false);
    if (level.is_discarded() || !level.contains("objects")) {
        Fail("cannot read the shipped level template");
    }
    nlohmann::ordered_json scene = {{"objects", level["objects"]}};
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (int row = 0; row < FieldRows; ++row) {
        std::string line;
        for (int column = 0; column < FieldColumns; ++column) line += BlockCode(column, row);
        rows.push_back(line);
    }
    // The tools come first, as the slots do in a level.
    nlohmann::ordered_json tools = nlohmann::ordered_json::array();
    for (int i = 0; i < ToolCount; ++i) {
        tools.push_back({{"name", "Tool" + std::to_string(i)},
                         {"template", ToolTemplate},
                         {"position", {FieldLeft + 1.3f + 2.5f * static_cast<float>(i), 1.5f, 0}}});
    }
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    children.push_back({{"name", "Tools"}, {"children", tools}});
    children.push_back({{"name", "Field"},
                        {"position", {FieldLeft, 0, 0}},
                        {"field",
                         {{"step", {1, -1}},
                          {"legend",
                           {{"d", "cell_dirt"},
                            {"g", "cell_gravel"},
                            {"s", "cell_stone"},
                            {"c", "cell_coal_ore"}}},
                          {"rows", rows}}}});
    for (auto& object : scene["objects"]) {
        if (object["name"] != "Level") continue;
        // No finish to lay the level out from: the layout, which names the backdrop, goes too.
        auto& components = object["components"];
        components.erase(std::remove_if(components.begin(), components.end(),
                                        [](const auto& c) { return c["type"] == "LevelLayout"; }),
                         components.end());
        for (auto& grid : object["children"]) {
            if (grid["name"] != "Grid") continue;
            grid["children"] = children;
        }
    }
    return scene;
}

// The shipped content with the stress scene added, written once for the whole run.
const fs::path& StressContent() {
    static TempFolder folder("content");
    static const fs::path Root = [] {
        const fs::path content = folder.path / "content";
        fs::copy(ShippedContent, content, fs::copy_options::recursive);
        std::ofstream(content / "scenes" / "StressField.json") << StressScene().dump(1);
        return content;
    }();
    return Root;
}

// Adds up the time between two points of the engine's fixed step: one of these joins the frame
// just before the physics world and one just after, so that the time between them is the
// physics step with its contact reports and the game's handling of them.
class StepClock : public engine::EngineSystem {
  public:
    StepClock(engine::Engine& engine, StepClock* start) : engine(engine), start(start) {
        engine.AddSystem(this);
    }
    ~StepClock() override { engine.RemoveSystem(this); }
    void FixedStep(float) override {
        const auto now = std::chrono::steady_clock::now();
        if (start) seconds += std::chrono::duration<double>(now - start->mark).count();
        mark = now;
    }
    double seconds = 0;

  private:
    engine::Engine& engine;
    StepClock* start;
    std::chrono::steady_clock::time_point mark;
};

// The stress field through the engine and the game: content loaded, a session started as the
// loading scene starts it, the level scene loaded and its play started.
class GameField {
  public:
    GameField() {
        engine::RegisterEngineTypes(engine.types());
        game::RegisterTypes(engine.types());
        if (!engine.content().Load(StressContent(), engine.types())) {
            // The log is quiet while the benchmark runs: the faults go with the failure.
            std::string faults;
            for (const std::string& fault : engine.content().Errors()) faults += "\n  " + fault;
            Fail("the stress field's content has faults:" + faults);
        }
        const auto& project = engine.content().project();
        physics.ConfigureLayers(project.layers(), project.collisions());
        engine::Storage::SetDataFolder(data.path);
        StartSession();
        if (!engine.scenes().LoadSceneNow("StressField")) Fail("cannot load the stress field");
        engine.Frame(Step);  // the level's start-up runs
        game::LevelController::Instance->OnLevelStart();
        for (game::ToolMineController* tool :
             engine.FindObjectsOfType<game::ToolMineController>()) {
            tool->health = EndlessHealth;
            // Nor does a tool that lies still hit again what it lies on: the bare twin has
            // contact rules only, so both fields run the same ones.
            tool->restSecondsToBreak = 0;
        }
        stepEnd.seconds = 0;
    }
    // Seconds spent in the physics step and the contact handling since the field started.
    double StepSeconds() const { return stepEnd.seconds; }
    ~GameField() { engine::Storage::SetDataFolder({}); }

    void StepOnce() { engine.Frame(Step); }
    int SleepingTools() const {
        int sleeping = 0;
        for (const game::ToolMineController* tool :
             engine.FindObjectsOfType<game::ToolMineController>()) {
            if (tool->_rb->isSleeping()) ++sleeping;
        }
        return sleeping;
    }
    int BrokenBlocks() const {
        int broken = 0;
        for (const game::CellController* block :
             engine.FindObjectsOfType<game::CellController>(true)) {
            if (block->health <= 0) ++broken;
        }
        return broken;
    }

    engine::Engine engine;

  private:
    StepClock stepStart{engine, nullptr};

  public:
    engine::PhysicsWorld physics{engine};

  private:
    StepClock stepEnd{engine, &stepStart};
    void StartSession() {
        engine::GameObject* holderObject = engine.CreateObject("Session");
        holderObject->SetActive(false);
        auto* holder = holderObject->AddComponent<game::DontDestroyGameData>();
        holder->DataBase = engine.content().FindRecord<game::DataBase>("database");
        holderObject->SetActive(true);
        game::ObjectExtension::DontDestroyOnLoad(holderObject);
    }

    TempFolder data{"data"};
};

// The same bodies in bare Bullet, taken from the game's field before it starts, and the same
// contact rules written directly against Bullet.
class BareField {
  public:
    explicit BareField(GameField& game)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        for (game::CellController* block : game.engine.FindObjectsOfType<game::CellController>()) {
            const Vec3 size = block->GetComponent<engine::BoxCollider>()->size();
            Add(block->transform(), size, 0, nullptr).health = block->health;
        }
        for (game::ToolMineController* tool :
             game.engine.FindObjectsOfType<game::ToolMineController>()) {
            const Vec3 size = tool->GetComponent<engine::BoxCollider>()->size();
            Body& body = Add(tool->transform(), size, tool->_rb->mass(), tool->_rb.Get());
            body.damage = tool->toolMine->Damage;
            body.maxSpin = tool->_rb->maxAngularVelocity();
            tools.push_back(static_cast<int>(bodies.size() - 1));
        }
    }
    ~BareField() {
        for (Body& body : bodies) {
            if (body.isInWorld) world.removeRigidBody(body.rigid.get());
        }
    }

    void StepOnce() {
        world.stepSimulation(Step, 0);
        for (const int tool : tools) {
            btRigidBody& rigid = *bodies[tool].rigid;
            if (rigid.isActive()) LimitSpin(rigid, bodies[tool].maxSpin);
        }
        CollectHits();
        for (const auto& [a, b] : hits) {
            if (bodies[a].damage > 0 && bodies[b].damage == 0) Hit(bodies[a], bodies[b]);
            if (bodies[b].damage > 0 && bodies[a].damage == 0) Hit(bodies[b], bodies[a]);
        }
    }
    int BrokenBlocks() const { return broken; }
    int SleepingTools() const {
        return static_cast<int>(std::count_if(tools.begin(), tools.end(), [this](int tool) {
            return !bodies[tool].rigid->isActive();
        }));
    }

  private:
    struct Body {
        std::unique_ptr<btBoxShape> shape;
        std::unique_ptr<btRigidBody> rigid;
        float health = 0;   // blocks
        float damage = 0;   // tools
        float maxSpin = 0;  // tools: the engine's limit on their spin, none at 0
        bool isInWorld = true;
    };

    // The engine keeps every body's spin within its rigidbody's limit: after each step, and
    // whenever the game sets it.
    static void LimitSpin(btRigidBody& rigid, float limit) {
        if (limit <= 0) return;
        const btVector3 spin = rigid.getAngularVelocity();
        const float speed = spin.length();
        if (speed > limit) rigid.setAngularVelocity(spin * (limit / speed));
    }

    Body& Add(const engine::Transform& transform, const Vec3& size, float mass,
              const engine::Rigidbody* rigidbody) {
        Body& body = bodies.emplace_back();
        const Vec3 half = size * transform.lossyScale() * 0.5f;
        body.shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) body.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body.shape.get(), inertia);
        const Vec3 p = transform.position();
        const engine::Quat q = transform.rotation();
        info.m_startWorldTransform =
            btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
        body.rigid = std::make_unique<btRigidBody>(info);
        body.rigid->setUserIndex(static_cast<int>(bodies.size() - 1));
        if (rigidbody) {
            const Vec3 linear = rigidbody->linearFactor();
            const Vec3 angular = rigidbody->angularFactor();
            body.rigid->setLinearFactor(btVector3(linear.x, linear.y, linear.z));
            body.rigid->setAngularFactor(btVector3(angular.x, angular.y, angular.z));
            // Swept like the engine sweeps a fast body: past half its thinnest side.
            const float thinnest = std::min({half.x, half.y, half.z});
            body.rigid->setCcdMotionThreshold(thinnest);
            body.rigid->setCcdSweptSphereRadius(thinnest * 0.9f);
        }
        world.addRigidBody(body.rigid.get());
        return body;
    }

    static uint64_t PairKey(int a, int b) {
        return a < b ? (uint64_t(a) << 32) | uint32_t(b) : (uint64_t(b) << 32) | uint32_t(a);
    }

    // The pairs whose contact began in this step: a first point at or below zero distance, after
    // a step in which the pair had no point.
    void CollectHits() {
        ++scan;
        hits.clear();
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
            const int a = manifold.getBody0()->getUserIndex();
            const int b = manifold.getBody1()->getUserIndex();
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                const uint64_t key = PairKey(a, b);
                if (auto seen = lastSeen.find(key); seen != lastSeen.end()) {
                    seen->second = scan;
                    continue;
                }
                if (manifold.getContactPoint(p).getDistance() > 0) continue;
                lastSeen.emplace(key, scan);
                hits.emplace_back(a, b);
            }
        }
        std::erase_if(lastSeen, [this](const auto& entry) { return entry.second != scan; });
    }

    void Hit(Body& tool, Body& block) {
        if (!block.isInWorld) return;
        block.health = std::max(0.0f, block.health - tool.damage);
        const btVector3 blockPosition = block.rigid->getWorldTransform().getOrigin();
        if (block.health == 0) {
            WakeTouching(*block.rigid);
            world.removeRigidBody(block.rigid.get());
            block.isInWorld = false;
            ++broken;
            return;
        }
        // Thrown straight back up from just above the block, with a fresh spin.
        btRigidBody& rigid = *tool.rigid;
        btTransform pose = rigid.getWorldTransform();
        pose.setOrigin(blockPosition + btVector3(0, 0.5f, 0));
        rigid.setWorldTransform(pose);
        rigid.setInterpolationWorldTransform(pose);
        std::uniform_real_distribution<float> rise(5.0f, 5.5f), spin(10.0f, 50.0f);
        rigid.setLinearVelocity(btVector3(0, rise(random), 0));
        rigid.setAngularVelocity(rigid.getAngularVelocity() + btVector3(0, 0, spin(random)));
        LimitSpin(rigid, tool.maxSpin);
        rigid.activate(true);
        world.updateSingleAabb(&rigid);
    }

    // Bodies resting on a block that goes would otherwise sleep on in the air.
    void WakeTouching(const btCollisionObject& gone) {
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            if (manifold->getNumContacts() == 0) continue;
            if (manifold->getBody0() == &gone) manifold->getBody1()->activate();
            if (manifold->getBody1() == &gone) manifold->getBody0()->activate();
        }
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::vector<Body> bodies;
    std::vector<int> tools;                           // indices into bodies
    std::unordered_map<uint64_t, uint64_t> lastSeen;  // pair -> the scan that last saw it
    std::vector<std::pair<int, int>> hits;
    uint64_t scan = 0;
    std::mt19937 random{1};
    int broken = 0;
};

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct StepTimes {
    double bare = 0;       // the bare twin's steps
    double frame = 0;      // the game's frames
    long allocations = 0;  // made in the game's frames
};

// Kept out of line so that a profiler can collect the steps alone.
template <class Field>
[[gnu::noinline]] double TimeSteps(Field& field) {
    const auto start = Clock::now();
    for (int i = 0; i < StepCount; ++i) field.StepOnce();
    return SecondsSince(start);
}

// All the bare twin's steps, then all the game's.
StepTimes InTurn(BareField& twin, GameField& game) {
    StepTimes times;
    times.bare = TimeSteps(twin);
    const long before = bench::AllocationCount();
    times.frame = TimeSteps(game);
    times.allocations = bench::AllocationCount() - before;
    return times;
}

// A step of each in turn, so that both run in the same moments of a busy machine and each finds
// the caches as the other's step left them, as a step inside a frame does.
StepTimes Interleaved(BareField& twin, GameField& game) {
    StepTimes times;
    for (int i = 0; i < StepCount; ++i) {
        const auto start = Clock::now();
        twin.StepOnce();
        times.bare += SecondsSince(start);
        const long before = bench::AllocationCount();
        const auto frameStart = Clock::now();
        game.StepOnce();
        times.frame += SecondsSince(frameStart);
        times.allocations += bench::AllocationCount() - before;
    }
    return times;
}

// Both fields, from the same start, each iteration; timed over their steps only.
void BM_StressFieldOverBare(benchmark::State& state, bool isInterleaved) {
    const engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    double bareTotal = 0, gameTotal = 0, stepTotal = 0;
    double bareBroken = 0, gameBroken = 0;
    double bareSleeping = 0, gameSleeping = 0;  // tools at rest at the end
    long allocations = 0;
    for (auto _ : state) {
        GameField game;
        BareField twin(game);
        const StepTimes times = isInterleaved ? Interleaved(twin, game) : InTurn(twin, game);
        bareBroken += twin.BrokenBlocks();
        gameBroken += game.BrokenBlocks();
        bareSleeping += twin.SleepingTools();
        gameSleeping += game.SleepingTools();
        allocations += times.allocations;
        bareTotal += times.bare;
        gameTotal += times.frame;
        stepTotal += game.StepSeconds();
        state.SetIterationTime(game.StepSeconds());
    }
    engine::Log::SetSink(quiet);
    const double runs = static_cast<double>(state.iterations());
    const double steps = runs * StepCount;
    state.counters["bare_us_per_step"] = bareTotal * 1e6 / steps;
    state.counters["step_us_per_step"] = stepTotal * 1e6 / steps;
    state.counters["ratio"] = stepTotal / bareTotal;
    state.counters["frame_us_per_step"] = gameTotal * 1e6 / steps;
    state.counters["frame_ratio"] = gameTotal / bareTotal;
    state.counters["broken_bare"] = bareBroken / runs;
    state.counters["broken_game"] = gameBroken / runs;
    state.counters["resting_bare"] = bareSleeping / runs;
    state.counters["resting_game"] = gameSleeping / runs;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
}
BENCHMARK_CAPTURE(BM_StressFieldOverBare, interleaved, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_StressFieldOverBare, in_turn, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// ----- the autoplayed level -----

constexpr std::string_view Level1Loaded = "scene Level1 loaded";
constexpr std::string_view PlayStarted = "Level is Started!";
constexpr std::string_view LevelEnded = "level end: ";

struct LevelRun {
    std::chrono::steady_clock::time_point wallStart, wallEnd;
    double gameStart = 0, gameEnd = 0;
    int64_t playFrameStart = 0, playFrameEnd = 0;
    long playAllocStart = 0, playAllocEnd = 0;
    bool isEnded = false;
};

// A folder in memory where the system has one, so that the saves the level makes (each synced to
// its disk) do not make the figure the disk's.
fs::path MemoryFolder() {
    std::error_code error;
    return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// One run of the program, headless and autoplayed, from start-up to the end of Level1, with its
// data folder under `dataBase`; when drawn, every frame is drawn offscreen (at a tenth of the
// phone's size) as a run with a screenshot does. The program's own log lines mark the load of the
// level, the start of play and the level's end.
LevelRun PlayLevel1(const fs::path& dataBase, bool isDrawn) {
    TempFolder data("data", dataBase);
    LevelRun run;
    const engine::Log::Sink previous =
        engine::Log::SetSink([&run](engine::LogLevel, std::string_view line) {
            engine::Engine* engine = engine::Engine::TryGet();
            if (!engine || run.isEnded) return;
            const engine::Time& time = engine->time();
            if (line == Level1Loaded) {
                run.wallStart = std::chrono::steady_clock::now();
                run.gameStart = time.time;
            } else if (line == PlayStarted) {
                run.playFrameStart = time.frameCount;
                run.playAllocStart = bench::AllocationCount();
            } else if (line.starts_with(LevelEnded)) {
                run.wallEnd = std::chrono::steady_clock::now();
                run.gameEnd = time.time;
                run.playFrameEnd = time.frameCount;
                run.playAllocEnd = bench::AllocationCount();
                run.isEnded = true;
            }
        });
    std::vector<std::string> args = {
        "--headless", "--autoplay",           "--seed",    "1",
        "--until",    "LevelWin,LevelFailed", "--content", ShippedContent.string(),
        "--data-dir", data.path.string()};
    if (isDrawn) {
        for (const std::string& arg :
             {std::string("--size"), std::string("108x192"), std::string("--screenshot"),
              (data.path / "last.png").string()}) {
            args.push_back(arg);
        }
    }
    const int status = app::RunProgram(args, "bench_level");
    engine::Log::SetSink(previous);
    if (status != 0 || !run.isEnded) Fail("the autoplayed Level1 did not end");
    return run;
}

void BM_AutoplayedLevel(benchmark::State& state, bool isSavingInMemory, bool isDrawn) {
    const fs::path dataBase = isSavingInMemory ? MemoryFolder() : fs::temp_directory_path();
    double gameSeconds = 0, wallSeconds = 0;
    double playFrames = 0, playAllocations = 0;
    for (auto _ : state) {
        const LevelRun run = PlayLevel1(dataBase, isDrawn);
        const double wall = std::chrono::duration<double>(run.wallEnd - run.wallStart).count();
        state.SetIterationTime(wall);
        wallSeconds += wall;
        gameSeconds += run.gameEnd - run.gameStart;
        playFrames += static_cast<double>(run.playFrameEnd - run.playFrameStart);
        playAllocations += static_cast<double>(run.playAllocEnd - run.playAllocStart);
    }
    state.counters["x_realtime"] = gameSeconds / wallSeconds;
    state.counters["game_s_per_level"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["allocs_per_play_frame"] = playFrames > 0 ? playAllocations / playFrames : 0;
}
BENCHMARK_CAPTURE(BM_AutoplayedLevel, saves_in_memory, true, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);
BENCHMARK_CAPTURE(BM_AutoplayedLevel, saves_on_disk, false, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);
BENCHMARK_CAPTURE(BM_AutoplayedLevel, drawn_saves_in_memory, true, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
