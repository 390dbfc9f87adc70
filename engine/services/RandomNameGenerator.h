// Stand-in for the platform's random name generator: each name joins a few syllables drawn from
// the engine's random source and starts with a capital letter ("Koravel").
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Random;

class RandomNameGenerator : public Component {
  public:
    // Syllables to draw from; empty means the built-in list.
    std::vector<std::string> syllables;
    int minSyllables = 2;
    int maxSyllables = 3;

    // One new name from the engine's random source.
    std::string GenerateName() const;
    // A name of minSyllables..maxSyllables syllables drawn from `random`; the bounds are put in
    // order and kept within 1..16.
    static std::string Compose(Random& random, const std::vector<std::string>& syllables,
                               int minSyllables, int maxSyllables);
    static const std::vector<std::string>& DefaultSyllables();
};

}  // namespace engine
