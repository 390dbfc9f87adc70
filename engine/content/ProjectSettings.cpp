#include "engine/content/ProjectSettings.h"

#include <algorithm>

#include "engine/content/ReadContext.h"

namespace engine {

bool ProjectSettings::Read(const nlohmann::ordered_json& json, ReadContext& ctx) {
    if (!json.is_object()) return ctx.Expected("an object with \"layers\" and \"tags\"", json);
    bool isValid = true;
    std::vector<std::string> layerNames{"Default"};
    for (const auto& [key, value] : json.items()) {
        auto step = ctx.Enter(key);
        if (key == "layers") {
            isValid = ReadNames(value, "Default", layerNames, ctx) && isValid;
        } else if (key == "tags") {
            isValid = ReadNames(value, "Untagged", projectTags, ctx) && isValid;
        } else if (key == "collisions") {
            projectCollisions = value;
        } else {
            isValid = ctx.Fail("expected \"layers\", \"tags\" or \"collisions\", no setting \"" +
                               key + "\"");
        }
    }
    if (layerNames.size() > static_cast<size_t>(Layers::MaxLayers)) {
        auto step = ctx.Enter("layers");
        return ctx.Fail("expected at most " + std::to_string(Layers::MaxLayers) + " layers (got " +
                        std::to_string(layerNames.size()) + ")");
    }
    projectLayers = Layers();
    for (size_t i = 1; i < layerNames.size(); ++i) projectLayers.Add(layerNames[i]);
    return isValid;
}

// A list of distinct non-empty names starting with `first`.
bool ProjectSettings::ReadNames(const nlohmann::ordered_json& json, std::string_view first,
                                std::vector<std::string>& names, ReadContext& ctx) {
    const std::string expected = "a list of names starting with \"" + std::string(first) + "\"";
    if (!json.is_array() || json.empty() || json[0] != first) return ctx.Expected(expected, json);
    std::vector<std::string> read;
    bool isValid = true;
    for (size_t i = 0; i < json.size(); ++i) {
        auto step = ctx.Enter(i);
        const auto& name = json[i];
        if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
            isValid = ctx.Expected("a name", name);
        } else if (std::find(read.begin(), read.end(), name.get<std::string>()) != read.end()) {
            isValid = ctx.Expected("a name not listed before", name);
        } else {
            read.push_back(name.get<std::string>());
        }
    }
    if (isValid) names = std::move(read);
    return isValid;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(projectTags.begin(), projectTags.end(), tag) != projectTags.end();
}

}  // namespace engine
