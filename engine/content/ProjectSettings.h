// The project settings file of the content (project.json): the object layers by name, the tags
// objects may carry, and the collision matrix of physics. Content naming another layer or tag is at
// fault.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/CollisionMatrix.h"
#include "engine/content/Layers.h"

namespace engine {

class ReadContext;

class ProjectSettings {
  public:
    ProjectSettings() : projectTags{"Untagged"} {}

    // Reads {"layers": ["Default", ...], "tags": ["Untagged", ...], "collisions": {"ignore":
    // [["A", "B"], ...]}}, the collisions naming the pairs of layers that do not collide (none
    // when absent); faults go to ctx. Of a faulty collision matrix the pairs understood are kept.
    bool Read(const nlohmann::ordered_json& json, ReadContext& ctx);

    const Layers& layers() const { return projectLayers; }
    const std::vector<std::string>& tags() const { return projectTags; }
    bool HasTag(std::string_view tag) const;
    // The pairs of layers that do not collide, for physics.
    const CollisionMatrix& collisions() const { return projectCollisions; }

  private:
    bool ReadNames(const nlohmann::ordered_json& json, std::string_view first,
                   std::vector<std::string>& names, ReadContext& ctx);
    // The "collisions" section, read against the layers already read.
    bool ReadCollisions(const nlohmann::ordered_json& json, ReadContext& ctx);
    bool ReadIgnoredPairs(const nlohmann::ordered_json& json, ReadContext& ctx);
    // One layer name of an ignored pair; -1 when it names no layer.
    int ReadLayerName(const nlohmann::ordered_json& name, ReadContext& ctx) const;

    Layers projectLayers;
    std::vector<std::string> projectTags;
    CollisionMatrix projectCollisions;
};

}  // namespace engine
