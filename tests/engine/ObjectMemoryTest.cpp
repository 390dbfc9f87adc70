// Objects and components come from pooled memory: it must honour every alignment the types ask for
// and hand freed blocks out again.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct WideComponent : Component {
    alignas(32) float lanes[8] = {};
};

bool IsAligned(const void* p, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

TEST(ObjectMemoryTest, ObjectsAndComponentsKeepTheirAlignment) {
    Engine engine;
    for (int i = 0; i < 2000; ++i) {
        GameObject* object = engine.CreateObject("o");
        ASSERT_TRUE(IsAligned(object, alignof(GameObject))) << i;
        ASSERT_TRUE(IsAligned(object->AddComponent<WideComponent>(), alignof(WideComponent))) << i;
    }
}

TEST(ObjectMemoryTest, DestroyedObjectsMemoryIsReused) {
    if (!ObjectMemory::ArePooled()) GTEST_SKIP() << "objects are plain heap blocks in this build";
    Engine engine;
    constexpr int PerRound = 500;
    constexpr int Rounds = 10;
    std::set<const GameObject*> everSeen;
    for (int round = 0; round < Rounds; ++round) {
        std::vector<GameObject*> made;
        for (int i = 0; i < PerRound; ++i) made.push_back(engine.CreateObject("o"));
        everSeen.insert(made.begin(), made.end());
        for (GameObject* object : made) engine.Destroy(object);
        engine.Frame(1.0f / 30);
    }
    // Freed blocks come back: ten rounds stay within a couple of rounds' worth of addresses.
    EXPECT_LE(everSeen.size(), 2u * PerRound);
}

}  // namespace
