// JSON save and load of registered records through the running engine's types, for the files the
// game writes: fields in declaration order, floats as their shortest text, missing keys keeping
// the record's values, unknown keys ignored, values of the wrong type reported.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

template <class R>
nlohmann::ordered_json ToJson(const R& record) {
    Engine& engine = Engine::Get();
    return engine.types().ToJson(record, &engine.content());
}

// The compact text of ToJson(record), written into `out` with no document built.
template <class R>
void AppendJson(const R& record, JsonWriter& out) {
    Engine& engine = Engine::Get();
    engine.types().AppendJson(record, out, &engine.content());
}

// False when `json` is not an object or a value had the wrong type (each fault in `errors`).
template <class R>
bool FromJson(R& record, const nlohmann::ordered_json& json, std::vector<std::string>* errors) {
    Engine& engine = Engine::Get();
    return engine.types().FromJson(record, json, errors, &engine.content());
}

template <class R>
bool FromJson(R& record, const nlohmann::json& json, std::vector<std::string>* errors) {
    return FromJson(record, nlohmann::ordered_json(json), errors);
}

}  // namespace engine
