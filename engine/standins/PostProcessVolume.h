// Stand-in for a post-processing volume: while enabled and active (and a PostProcessLayer is too),
// the screen effect is on.
#pragma once

#include "engine/core/Component.h"
#include "engine/standins/PostProcessLayer.h"

namespace engine {

class PostProcessVolume : public Component {
  protected:
    void OnEnable() override { PostProcessLayer::Refresh(); }
    void OnDisable() override { PostProcessLayer::Refresh(this); }
};

}  // namespace engine
