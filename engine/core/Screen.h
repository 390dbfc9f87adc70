// The size of the screen the game draws to, in pixels: the window's drawable size, or the size of
// the offscreen target of a headless run (1080 x 1920 unless set). Cameras and canvases read it.
#pragma once

namespace engine {

class Screen {
  public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;

    static int width() { return screenWidth; }
    static int height() { return screenHeight; }
    // Width over height.
    static float aspect() { return static_cast<float>(screenWidth) / screenHeight; }
    // Sets the size in pixels; values below 1 are raised to 1.
    static void SetSize(int width, int height);
    // Back to the headless default.
    static void Reset() { SetSize(DefaultWidth, DefaultHeight); }

  private:
    static inline int screenWidth = DefaultWidth;
    static inline int screenHeight = DefaultHeight;
};

}  // namespace engine
