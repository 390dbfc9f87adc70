// The platform's random name generator stand-in: names of a few syllables from the engine's
// random source, the same for the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/services/RandomNameGenerator.h"

namespace engine {
namespace {

// How many syllables of `pool` make up `name` when read greedily from the left, or -1.
int SyllableCount(std::string name, const std::vector<std::string>& pool) {
    // Compose capitalises the first letter while the pool is in lower case, so it is lowered here
    // or the first syllable would not match. The cast to unsigned char is needed because tolower
    // is undefined for a negative char.
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    int count = 0;
    // With the pool ka, ro, vel, "Velka" matches vel at 0 and ka at 3, giving 2. The first match
    // in pool order is taken without backtracking, so a pool where one syllable prefixes another
    // can be misread. A pool must hold no empty syllable, since that would match without moving
    // `at`.
    for (size_t at = 0; at < name.size(); ++count) {
        const auto match = std::find_if(pool.begin(), pool.end(), [&](const std::string& s) {
            return name.compare(at, s.size(), s) == 0;
        });
        if (match == pool.end()) return -1;
        at += match->size();
    }
    return count;
}

TEST(RandomNameGeneratorTest, NamesJoinTheWantedNumberOfSyllablesCapitalised) {
    const std::vector<std::string> pool = {"ka", "ro", "vel"};  // no syllable prefixes another
    Random random(3);
    std::set<int> counts;
    for (int i = 0; i < 200; ++i) {
        const std::string name = RandomNameGenerator::Compose(random, pool, 2, 3);
        ASSERT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
        const int count = SyllableCount(name, pool);
        ASSERT_TRUE(count == 2 || count == 3) << name;
        counts.insert(count);
    }
    // Both lengths must turn up in the 200 names, which shows that the two bounds are inclusive.
    EXPECT_EQ(counts, (std::set<int>{2, 3}));
}

TEST(RandomNameGeneratorTest, TheSameSeedGivesTheSameNames) {
    Random first(11);
    // Two sources with one seed stay in step only while both make the same calls, hence one
    // Compose on each per round.
    Random second(11);
    const auto& pool = RandomNameGenerator::DefaultSyllables();
    std::set<std::string> distinct;
    for (int i = 0; i < 10; ++i) {
        const std::string name = RandomNameGenerator::Compose(first, pool, 2, 3);
        EXPECT_EQ(name, RandomNameGenerator::Compose(second, pool, 2, 3));
        distinct.insert(name);
    }
    // Chance repeats are allowed among the ten names, but a generator stuck on a few names fails.
    EXPECT_GT(distinct.size(), 5u);
}

TEST(RandomNameGeneratorTest, BoundsAreOrderedAndKeptSane) {
    // With a single syllable the random draw cannot change the text, so the length alone shows how
    // many were joined.
    const std::vector<std::string> pool = {"ab"};
    Random random(1);
    EXPECT_EQ(RandomNameGenerator::Compose(random, pool, 3, 3), "Ababab");
    EXPECT_EQ(RandomNameGenerator::Compose(random, pool, 1, 1), "Ab");
    // The bounds are both below one and in the wrong order, yet one syllable still comes out.
    EXPECT_EQ(RandomNameGenerator::Compose(random, pool, 0, -4), "Ab");
    EXPECT_EQ(RandomNameGenerator::Compose(random, pool, 2, 2), "Abab");
    // A thousand syllables of two letters would be 2000 characters; the result stops at 32, which
    // is 16 syllables.
    EXPECT_EQ(RandomNameGenerator::Compose(random, pool, 1000, 1000).size(), 32u);
    const std::string fallback = RandomNameGenerator::Compose(random, {}, 2, 2);
    EXPECT_EQ(SyllableCount(fallback, RandomNameGenerator::DefaultSyllables()), 2) << fallback;
}

}  // namespace
}  // namespace engine
