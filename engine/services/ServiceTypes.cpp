/*
 * Registers RandomNameGenerator under a text name and ties text keys to its fields by member
 * pointer, so renaming a member here need not change its key.
 */
#include "engine/services/ServiceTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/services/RandomNameGenerator.h"

namespace engine {

void RegisterServiceTypes(TypeRegistry& registry) {
    registry.RegisterComponent<RandomNameGenerator>(
        "RandomNameGenerator", [](TypeBuilder<RandomNameGenerator>& t) {
            t.Field("syllables", &RandomNameGenerator::syllables)
                .Field("minSyllables", &RandomNameGenerator::minSyllables)
                .Field("maxSyllables", &RandomNameGenerator::maxSyllables);
        });
}

}  // namespace engine
