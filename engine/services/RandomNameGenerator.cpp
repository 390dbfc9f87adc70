/*
 * Joins randomly drawn syllables into a name. GenerateName passes the component's fields and the
 * engine's random source to Compose, which works from its arguments alone.
 */
#include "engine/services/RandomNameGenerator.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace engine {

namespace {
constexpr int MaxSyllables = 16;  // longer names would not fit any table
}  // namespace

const std::vector<std::string>& RandomNameGenerator::DefaultSyllables() {
    static const std::vector<std::string> Defaults = {
        "ka", "ro", "vel", "mi", "dar", "en",   "tho", "lu",  "zan", "bri", "os", "fen",
        "ga", "li", "mor", "na", "pe",  "quin", "ra",  "sul", "ti",  "vor", "wy", "xe"};
    return Defaults;
}

std::string RandomNameGenerator::Compose(Random& random, const std::vector<std::string>& syllables,
                                         int minSyllables, int maxSyllables) {
    const std::vector<std::string>& pool = syllables.empty() ? DefaultSyllables() : syllables;
    const int low = std::clamp(std::min(minSyllables, maxSyllables), 1, MaxSyllables);
    // Comparing with low keeps the range valid when both bounds are below 1: 0 and -3 give 1 and
    // 1. Swapped bounds 5 and 2 give 2 and 5.
    const int high = std::min(std::max(low, std::max(minSyllables, maxSyllables)), MaxSyllables);
    // The upper end is exclusive, hence + 1 here and the plain pool size below.
    const int count = random.Range(low, high + 1);
    std::string name;
    for (int i = 0; i < count; ++i) {
        name += pool[static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())))];
    }
    // A pool of empty strings gives an empty name, which has no first letter to change.
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string RandomNameGenerator::GenerateName() const {
    return Compose(Engine::Get().random(), syllables, minSyllables, maxSyllables);
}

}  // namespace engine
