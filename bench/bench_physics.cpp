// Step cost of the physics layer against bare Bullet on the same bodies: a field of 5,000 static
// boxes with 20 dynamic boxes falling through it for 10 simulated seconds. Both worlds use the same
// Bullet set-up (dbvt broadphase, default dispatcher and solver, bounds of resting objects left
// alone), so the difference is what the layer adds: syncing transforms, writing poses back, and
// tracking and reporting contacts.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr int FieldX = 25, FieldY = 8, FieldZ = 25;  // 5,000 static boxes
constexpr int FallingCount = 20;
constexpr float Step = 0.02f;
constexpr int StepCount = 500;  // 10 simulated seconds
constexpr float DynamicSize = 0.6f;

struct Placement {
    Vec3 position;
    Vec3 euler;  // degrees
};

// Unit boxes in staggered layers, turned so that falling boxes slide off them and on down.
std::vector<Placement> FieldPlacements() {
    std::vector<Placement> field;
    for (int y = 0; y < FieldY; ++y) {
        const float shift = (y % 2) * 1.0f;
        for (int x = 0; x < FieldX; ++x) {
            for (int z = 0; z < FieldZ; ++z) {
                field.push_back({Vec3(x * 2.0f - 24 + shift, -y * 2.0f, z * 2.0f - 24 + shift),
                                 Vec3(30.0f * (z % 3), 0, 45)});
            }
        }
    }
    return field;
}

std::vector<Vec3> FallingStarts() {
    std::vector<Vec3> starts;
    for (int i = 0; i < FallingCount; ++i) {
        starts.push_back(Vec3((i % 5) * 3.1f - 6.2f, 3.0f + (i / 5) * 0.9f, (i / 5) * 3.3f - 5));
    }
    return starts;
}

// Bare Bullet, as a Bullet program would build the same bodies.
class BareScene {
  public:
    BareScene()
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        for (const Placement& p : FieldPlacements()) Add(p, Vec3(1), 0);
        for (const Vec3& start : FallingStarts()) Add({start, Vec3(0)}, Vec3(DynamicSize), 1);
    }
    ~BareScene() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
    void StepOnce() { world.stepSimulation(Step, 0); }

  private:
    void Add(const Placement& placement, const Vec3& size, float mass) {
        auto shape = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        const Quat q = QuatFromEuler(placement.euler);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = btTransform(
            btQuaternion(q.x, q.y, q.z, q.w),
            btVector3(placement.position.x, placement.position.y, placement.position.z));
        auto body = std::make_unique<btRigidBody>(info);
        world.addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// Counts contact reports, so that the layer does the whole of its reporting work.
class ContactCounter : public Component {
  public:
    static inline int64_t count = 0;
    void OnCollisionEnter(const Collision&) override { ++count; }
};

// The same bodies through the engine's objects and the physics layer.
class LayerScene {
  public:
    LayerScene() {
        for (const Placement& p : FieldPlacements()) {
            GameObject* block = engine.CreateObject("Block");
            block->transform().SetPosition(p.position);
            block->transform().SetEulerAngles(p.euler);
            block->AddComponent<BoxCollider>();
        }
        for (const Vec3& start : FallingStarts()) {
            GameObject* box = engine.CreateObject("Box");
            box->transform().SetPosition(start);
            box->AddComponent<BoxCollider>()->SetSize(Vec3(DynamicSize));
            box->AddComponent<Rigidbody>();
            box->AddComponent<ContactCounter>();
        }
    }
    void StepOnce() { physics.FixedStep(Step); }

  private:
    Engine engine;
    PhysicsWorld physics{engine};
};

template <class Scene>
double TimeSteps(Scene& scene) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < StepCount; ++i) scene.StepOnce();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SetStepCounter(benchmark::State& state, const char* name, double totalSeconds) {
    const double steps = static_cast<double>(state.iterations()) * StepCount;
    state.counters[name] = totalSeconds * 1e6 / steps;
}

// A fresh scene per iteration, timed over its steps only.
template <class Scene>
void MeasureSteps(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        Scene scene;
        const double seconds = TimeSteps(scene);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    SetStepCounter(state, "us_per_step", total);
}

void BM_BareBullet(benchmark::State& state) {
    MeasureSteps<BareScene>(state);
}
void BM_PhysicsLayer(benchmark::State& state) {
    MeasureSteps<LayerScene>(state);
}

// Both in turn, each iteration, for the ratio under the same conditions.
void BM_LayerOverBare(benchmark::State& state) {
    double bareTotal = 0, layerTotal = 0;
    ContactCounter::count = 0;
    for (auto _ : state) {
        double bare = 0, layer = 0;
        {
            BareScene scene;
            bare = TimeSteps(scene);
        }
        {
            LayerScene scene;
            layer = TimeSteps(scene);
        }
        bareTotal += bare;
        layerTotal += layer;
        state.SetIterationTime(layer);
    }
    SetStepCounter(state, "bare_us_per_step", bareTotal);
    SetStepCounter(state, "layer_us_per_step", layerTotal);
    state.counters["ratio"] = layerTotal / bareTotal;
    state.counters["reports_per_run"] =
        static_cast<double>(ContactCounter::count) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_BareBullet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PhysicsLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LayerOverBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
