// The project settings file of the content (project.json): the object layers by name, the tags
// objects may carry, and the physics collision settings. Content naming another layer or tag is at
// fault.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Layers.h"

namespace engine {

class ReadContext;

class ProjectSettings {
  public:
    ProjectSettings() : projectTags{"Untagged"} {}

    // Reads {"layers": ["Default", ...], "tags": ["Untagged", ...], "collisions": {...}}; faults
    // go to ctx.
    bool Read(const nlohmann::ordered_json& json, ReadContext& ctx);

    const Layers& layers() const { return projectLayers; }
    const std::vector<std::string>& tags() const { return projectTags; }
    bool HasTag(std::string_view tag) const;
    // The "collisions" section as written (null when absent), for the physics module to read.
    const nlohmann::ordered_json& collisions() const { return projectCollisions; }

  private:
    bool ReadNames(const nlohmann::ordered_json& json, std::string_view first,
                   std::vector<std::string>& names, ReadContext& ctx);

    Layers projectLayers;
    std::vector<std::string> projectTags;
    nlohmann::ordered_json projectCollisions;
};

}  // namespace engine
