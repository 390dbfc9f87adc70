/*
 * Reads the project's layers, tags and ignored collision pairs, gathering faults as it goes so
 * that one load can report several. Collisions are stored as layer indices, so they are read last,
 * after the layer table has been rebuilt. The helpers return false on a fault and leave the
 * message in the ReadContext; Read combines their results.
 */
#include "engine/content/ProjectSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/ReadContext.h"

namespace engine {

bool ProjectSettings::Read(const nlohmann::ordered_json& json, ReadContext& ctx) {
    if (!json.is_object()) return ctx.Expected("an object with \"layers\" and \"tags\"", json);
    bool isValid = true;
    bool isLayersValid = true;
    // Stays as it is when "layers" is absent or faulty, since ReadNames replaces it only on
    // success; the project then has just "Default".
    std::vector<std::string> layerNames{"Default"};
    // Points into `json` so the section can wait until all keys are seen; it stays null when the
    // file has none.
    const nlohmann::ordered_json* collisions = nullptr;
    for (const auto& [key, value] : json.items()) {
        auto step = ctx.Enter(key);
        if (key == "layers") {
            isLayersValid = ReadNames(value, "Default", layerNames, ctx);
            isValid = isLayersValid && isValid;
        } else if (key == "tags") {
            // The call stands before `&& isValid` so that an earlier fault doesn't skip it; the
            // other way round, the tags would go unread and their faults unreported.
            isValid = ReadNames(value, "Untagged", projectTags, ctx) && isValid;
        } else if (key == "collisions") {
            collisions = &value;
        } else {
            isValid = ctx.Fail("expected \"layers\", \"tags\" or \"collisions\", no setting \"" +
                               key + "\"");
        }
    }
    // Counts "Default" too: 32 names pass, 33 fail. Returning here leaves the previous layers and
    // collisions in place, though tags may already have been replaced.
    if (layerNames.size() > static_cast<size_t>(Layers::MaxLayers)) {
        auto step = ctx.Enter("layers");
        return ctx.Fail("expected at most " + std::to_string(Layers::MaxLayers) + " layers (got " +
                        std::to_string(layerNames.size()) + ")");
    }
    projectLayers = Layers();
    // Starts at 1 because a new Layers already holds "Default". Add can't refuse a name here:
    // ReadNames has ruled out empty and repeated ones, and the size was checked above. ["Default",
    // "A", "B"] gives A index 1 and B index 2.
    for (size_t i = 1; i < layerNames.size(); ++i) projectLayers.Add(layerNames[i]);
    // The matrix names layers, wherever the file lists it; against faulty layers every name
    // would be a fault of its own.
    projectCollisions = CollisionMatrix();
    if (collisions && isLayersValid) {
        auto step = ctx.Enter("collisions");
        isValid = ReadCollisions(*collisions, ctx) && isValid;
    }
    return isValid;
}

bool ProjectSettings::ReadCollisions(const nlohmann::ordered_json& json, ReadContext& ctx) {
    // A null section counts as an absent one: no pairs and no fault.
    if (json.is_null()) return true;
    if (!json.is_object()) return ctx.Expected("an object with \"ignore\"", json);
    bool isValid = true;
    for (const auto& [key, value] : json.items()) {
        auto step = ctx.Enter(key);
        if (key != "ignore") {
            isValid = ctx.Fail("expected \"ignore\", no setting \"" + key + "\"");
            continue;
        }
        isValid = ReadIgnoredPairs(value, ctx) && isValid;
    }
    return isValid;
}

bool ProjectSettings::ReadIgnoredPairs(const nlohmann::ordered_json& json, ReadContext& ctx) {
    if (!json.is_array()) return ctx.Expected("a list of pairs of layer names", json);
    bool isValid = true;
    for (size_t i = 0; i < json.size(); ++i) {
        auto pairStep = ctx.Enter(i);
        const auto& pair = json[i];
        if (!pair.is_array() || pair.size() != 2) {
            isValid = ctx.Expected("a pair of layer names", pair);
            continue;
        }
        int layers[2];
        // Reads both sides before judging the pair, so two unknown names give two faults, each at
        // its own index.
        for (size_t side = 0; side < 2; ++side) {
            auto sideStep = ctx.Enter(side);
            layers[side] = ReadLayerName(pair[side], ctx);
        }
        if (layers[0] < 0 || layers[1] < 0) {
            isValid = false;
            continue;
        }
        // Keeps the order of the file: with A at 1 and B at 2, ["B", "A"] is stored as {2, 1}.
        // Pairs before and after a faulty one are kept as well.
        projectCollisions.ignored.push_back({layers[0], layers[1]});
    }
    return isValid;
}

int ProjectSettings::ReadLayerName(const nlohmann::ordered_json& name, ReadContext& ctx) const {
    // A value that is no text gets -1 like an unknown name, so one message covers both.
    const int layer = name.is_string() ? projectLayers.IndexOf(name.get<std::string>()) : -1;
    if (layer < 0) ctx.Expected("a layer named in \"layers\"", name);
    return layer;
}

// A list of distinct non-empty names starting with `first`.
bool ProjectSettings::ReadNames(const nlohmann::ordered_json& json, std::string_view first,
                                std::vector<std::string>& names, ReadContext& ctx) {
    const std::string expected = "a list of names starting with \"" + std::string(first) + "\"";
    // The order of the tests matters: json[0] may be read only once the value is known to be a
    // list with an element.
    if (!json.is_array() || json.empty() || json[0] != first) return ctx.Expected(expected, json);
    std::vector<std::string> read;
    bool isValid = true;
    for (size_t i = 0; i < json.size(); ++i) {
        auto step = ctx.Enter(i);
        const auto& name = json[i];
        if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
            isValid = ctx.Expected("a name", name);
        } else if (std::find(read.begin(), read.end(), name.get<std::string>()) != read.end()) {
            // Compares with the names accepted so far, so in ["Default", "A", "A"] the fault is
            // reported at index 2.
            isValid = ctx.Expected("a name not listed before", name);
        } else {
            read.push_back(name.get<std::string>());
        }
    }
    // All or nothing: a single bad entry leaves the caller's list untouched, while the loop has
    // still reported the other bad ones.
    if (isValid) names = std::move(read);
    return isValid;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(projectTags.begin(), projectTags.end(), tag) != projectTags.end();
}

}  // namespace engine
