#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/platform/DisplayErrorGuard.h"
#include "engine/platform/PageEvents.h"
#include "engine/render/Gl.h"

namespace engine {

namespace {
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
}

// SDL's drivers that draw to no screen, which it falls back to when no display answers.
bool IsStandInDriver(const char* driver) {
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy";
}

// Whether the user named SDL's video driver (SDL_VIDEODRIVER), e.g. to run in a stand-in on
// purpose.
bool IsDriverChosen() {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    return chosen && *chosen;
}

// The offscreen driver must be chosen before SDL's video starts; a process that already runs
// video on another driver cannot switch.
bool StartVideo(bool isOffscreen, std::string* error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool isOffscreenDriver = driver && std::string(driver) == "offscreen";
        if (isOffscreenDriver == isOffscreen)
            return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 || Fail(error, "SDL video");
        if (error) *error = std::string("SDL video already runs on driver ") + driver;
        return false;
    }
    // Override: a desktop's SDL_VIDEODRIVER must not send headless drawing to a display.
    if (isOffscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Keep SDL from turning touches into mouse events and back: the input layer does that.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail(error, "SDL video");
    if (!isOffscreen && IsStandInDriver(SDL_GetCurrentVideoDriver()) && !IsDriverChosen()) {
        // With no display to reach, SDL goes on to drivers that show nothing: the game would
        // run in a window no one can see. A player asking for a window is told instead.
        const std::string driver = SDL_GetCurrentVideoDriver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (error) {
            const char* display = SDL_getenv("DISPLAY");
            *error = "no display could be reached (DISPLAY=" + std::string(display ? display : "") +
                     "); SDL offered only its " + driver + " driver, which shows nothing";
        }
        return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<Window> Window::OpenDesktop(const std::string& title, int width, int height,
                                            std::string* error) {
    return Open(title, width, height, false, error);
}

std::unique_ptr<Window> Window::OpenOffscreen(std::string* error) {
    return Open("pickfall", 16, 16, true, error);
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height,
                                     bool isOffscreen, std::string* error) {
    if (!StartVideo(isOffscreen, error)) return nullptr;
    std::unique_ptr<Window> result(new Window());
    result->isWindowOffscreen = isOffscreen;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        GlContext::IsEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, GlContext::Major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GlContext::Minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= isOffscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    result->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      width, height, flags);
    if (!result->window) {
        Fail(error, "SDL window");
        return nullptr;
    }
    result->context = SDL_GL_CreateContext(result->window);
    if (!result->context) {
        Fail(error, std::string(GlContext::Name) + " context");
        return nullptr;
    }
    if (epoxy_gl_version() < GlContext::Major * 10 + GlContext::Minor) {
        if (error)
            *error =
                std::string(GlContext::Name) + " is needed; the driver gives " + result->Describe();
        return nullptr;
    }
    if (!isOffscreen) {
        DisplayErrorGuard::Watch(result->window);
        PageEvents::Watch();
    }
    return result;
}

Window::~Window() {
    // Once the display has lost the window, SDL's teardown of it can wait for ever: to hide the
    // window first, SDL asks the display whether it is mapped, reads an answer that never came
    // for a destroyed window, and waits for an unmap event that never comes. The process is
    // ending: the display frees what is left when the connection closes. Settling before each
    // step lets the errors of what went before tell the loss.
    if (IsLostAfterSettling()) return;
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (IsLostAfterSettling()) return;
    if (window) SDL_DestroyWindow(window);
    if (!isWindowOffscreen) DisplayErrorGuard::Settle();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::IsLostAfterSettling() const {
    if (isWindowOffscreen) return false;
    DisplayErrorGuard::Settle();
    return DisplayErrorGuard::isWindowLost();
}

bool Window::isLost() const {
    return !isWindowOffscreen && DisplayErrorGuard::isWindowLost();
}

PixelSize Window::drawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(window, &size.width, &size.height);
    return size;
}

PixelSize Window::windowSize() const {
    PixelSize size;
    SDL_GetWindowSize(window, &size.width, &size.height);
    return size;
}

void Window::Resize(int width, int height) {
    SDL_SetWindowSize(window, width, height);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window);
}

void Window::BindFramebuffer() const {
    const PixelSize size = drawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.width, size.height);
}

PixelImage Window::ReadPixels() const {
    const PixelSize size = drawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return ReadFramebufferPixels(size.width, size.height);
}

bool Window::SetSwapInterval(int interval) {
    return SDL_GL_SetSwapInterval(interval) == 0;
}

std::string Window::Describe() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

}  // namespace engine
