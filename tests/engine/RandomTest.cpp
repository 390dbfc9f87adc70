#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

std::vector<int> Draw(Random& random, int count, int a, int b) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(random.Range(a, b));
    return values;
}

// The numbers of a seed are fixed here, so a run replays the same on every platform and library.
TEST(RandomTest, ASeedGivesAKnownSequence) {
    Random random(12345);
    EXPECT_EQ(Draw(random, 8, 0, 100), (std::vector<int>{92, 89, 31, 13, 18, 3, 20, 82}));
    const std::array<float, 4> floats = {0.135450006f, 0.064155817f, 0.191089392f, 0.912619948f};
    for (float expected : floats) EXPECT_FLOAT_EQ(random.Range(-1.f, 1.f), expected);
    EXPECT_EQ(Draw(random, 3, -2000000000, 2000000000),
              (std::vector<int>{1858058085, 612708385, 1694952620}));
}

TEST(RandomTest, SeedRestartsTheSequence) {
    Random random(7);
    const std::vector<int> first = Draw(random, 20, 0, 1000);
    random.Seed(7);
    EXPECT_EQ(Draw(random, 20, 0, 1000), first);
    random.Seed(8);
    EXPECT_NE(Draw(random, 20, 0, 1000), first);
}

TEST(RandomTest, IntRangeExcludesTheUpperEnd) {
    struct Case {
        int a, b, low, high;  // every value must lie in [low, high]
    };
    const Case cases[] = {
        {0, 1, 0, 0},
        {5, 5, 5, 5},
        {5, 3, 5, 5},
        {-3, 3, -3, 2},
        {0, 2, 0, 1},
        {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
    };
    Random random(1);
    for (const Case& c : cases) {
        for (int value : Draw(random, 2000, c.a, c.b)) {
            ASSERT_GE(value, c.low) << c.a << ".." << c.b;
            ASSERT_LE(value, c.high) << c.a << ".." << c.b;
        }
    }
}

TEST(RandomTest, IntRangeIsUniform) {
    Random random(99);
    std::array<int, 6> counts{};
    for (int value : Draw(random, 60000, 0, 6)) ++counts[value];
    for (int count : counts) EXPECT_NEAR(count, 10000, 500);
}

// A span of 3 * 2^30: reducing 32 random bits by modulo would give the lowest third of the range
// half of all draws instead of a third.
TEST(RandomTest, IntRangeHasNoModuloBias) {
    Random random(3);
    const int lowThirdEnd = INT_MIN + (1 << 30);
    int low = 0;
    const int draws = 30000;
    for (int value : Draw(random, draws, INT_MIN, 1 << 30)) low += value < lowThirdEnd;
    EXPECT_NEAR(static_cast<double>(low) / draws, 1.0 / 3.0, 0.015);
}

TEST(RandomTest, FloatRangeStaysInsideBothEndsInEitherOrder) {
    Random random(5);
    double sum = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        float forward = random.Range(2.f, 5.f);
        float backward = random.Range(5.f, 2.f);
        ASSERT_TRUE(forward >= 2.f && forward <= 5.f) << forward;
        ASSERT_TRUE(backward >= 2.f && backward <= 5.f) << backward;
        float unit = random.Value();
        ASSERT_TRUE(unit >= 0.f && unit <= 1.f) << unit;
        sum += forward;
    }
    EXPECT_NEAR(sum / draws, 3.5, 0.05);
    EXPECT_EQ(random.Range(4.f, 4.f), 4.f);
}

// Between 0 and the smallest float there is nothing else, so both ends must turn up.
TEST(RandomTest, FloatRangeIncludesTheUpperEnd) {
    Random random(11);
    const float tiny = 1e-45f;
    int upper = 0, lower = 0;
    for (int i = 0; i < 1000; ++i) {
        float value = random.Range(0.f, tiny);
        upper += value == tiny;
        lower += value == 0.f;
    }
    EXPECT_GT(upper, 0);
    EXPECT_GT(lower, 0);
    EXPECT_EQ(upper + lower, 1000);
}

}  // namespace
}  // namespace engine
