// The platform's drawing surface: an SDL window with an OpenGL 3.3 core context (through
// libepoxy), either a real resizable window on the desktop or, for headless runs, a hidden one on
// SDL's offscreen video driver (EGL), whose frames go to an OffscreenTarget.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/OffscreenTarget.h"

struct SDL_Window;

namespace engine {

struct PixelSize {
    int width = 0;
    int height = 0;
};

class Window {
  public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A visible, resizable desktop window of `width` x `height` (window units); null with
    // `error` set when SDL or GL refuse.
    static std::unique_ptr<Window> OpenDesktop(const std::string& title, int width, int height,
                                               std::string* error);
    // A hidden surface on the offscreen driver, for rendering without a display.
    static std::unique_ptr<Window> OpenOffscreen(std::string* error);

    // The size in pixels of the default framebuffer (differs from windowSize on dense displays).
    PixelSize drawableSize() const;
    // The size in the units of mouse events.
    PixelSize windowSize() const;
    // Resizes the window (in window units), as its user dragging its border does.
    void Resize(int width, int height);
    bool isOffscreen() const { return isWindowOffscreen; }
    // True once the display has lost the window (it was destroyed from outside): nothing more
    // can be shown, and the program is to quit.
    bool isLost() const;
    // Makes the window's own framebuffer the target of the draws that follow.
    void BindFramebuffer() const;
    // The frame drawn into the window's framebuffer (call before SwapBuffers).
    PixelImage ReadPixels() const;
    // Shows the frame drawn into the window's framebuffer.
    void SwapBuffers();
    // Sync to the display's refresh (1), or not (0); false when the driver refuses.
    bool SetSwapInterval(int interval);
    // A line describing the GL context, e.g. "4.5 (Core Profile) Mesa ... / llvmpipe".
    std::string Describe() const;

  private:
    Window() = default;
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height,
                                        bool isOffscreen, std::string* error);
    // Waits for the display to answer what was sent so far, then tells whether it lost the window.
    bool IsLostAfterSettling() const;

    SDL_Window* window = nullptr;
    void* context = nullptr;  // SDL_GLContext
    bool isWindowOffscreen = false;
};

}  // namespace engine
