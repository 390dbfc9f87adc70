#include "game/ui/UI_FPS.h"

#include <numeric>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
// A frame of exactly 1/30 s is stored as a float a hair longer than that, which would truncate
// 30 frames per second to 29; a thousandth of a frame per second absorbs that rounding.
constexpr float RateRounding = 1e-3f;

float FrameSeconds() {
    return engine::Engine::Get().time().unscaledDeltaTime;
}
}  // namespace

int UI_FPS::FrameRate(float seconds) {
    if (seconds <= 0) return 0;
    return static_cast<int>(1.0f / seconds + RateRounding);
}

void UI_FPS::Awake() {
    textFPS = GetComponent<engine::Text>();
}

void UI_FPS::Update() {
    if (fpsBuffer.empty() || static_cast<int>(fpsBuffer.size()) != frameRange) InitBuffer();
    fps = FrameRate(FrameSeconds());
    fpsAverage = AverageFPS();
    if (textFPS) textFPS->text = engine::FormatInt(fpsAverage);
}

void UI_FPS::InitBuffer() {
    if (frameRange <= 0) frameRange = 1;
    fpsBuffer.assign(frameRange, 0);
    fpsIndex = 0;
}

int UI_FPS::AverageFPS() {
    // Called on its own, it still needs a buffer of the right length.
    if (static_cast<int>(fpsBuffer.size()) != frameRange || fpsIndex >= frameRange) InitBuffer();
    fpsBuffer[fpsIndex] = FrameRate(FrameSeconds());
    fpsIndex = (fpsIndex + 1) % frameRange;
    const int64_t sum = std::accumulate(fpsBuffer.begin(), fpsBuffer.end(), int64_t{0});
    return static_cast<int>(sum / frameRange);
}

}  // namespace game
