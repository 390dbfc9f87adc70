// The frame-rate counter: the rate of each frame averaged over the last `frameRange` frames, shown
// in the text label on its own object. Until the ring buffer has filled, the frames not yet seen
// count as 0, so the shown rate climbs to the true one over the first `frameRange` frames.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class UI_FPS : public engine::Component {
  public:
    int fps = 0;          // the rate of the last frame
    int fpsAverage = 0;   // the rate shown
    int frameRange = 60;  // frames averaged; 0 or less is taken as 1
    std::vector<int> fpsBuffer;
    int fpsIndex = 0;  // the slot the next frame's rate goes to
    engine::Ref<engine::Text> textFPS;

    // A fresh ring buffer of `frameRange` zeros, writing from its start.
    void InitBuffer();
    // Records this frame's rate and returns the average over the buffer.
    int AverageFPS();
    // The rate of a frame that took `seconds`, in whole frames per second; 0 for no time.
    static int FrameRate(float seconds);

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
