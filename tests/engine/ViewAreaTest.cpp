// The game's area of its surface: the portrait strip with bars beside it on a wide surface, the
// frames put into it, its following of a surface that changes size, and input mapped into it.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FramePresenter.h"
#include "engine/platform/OffscreenTarget.h"
#include "engine/platform/ViewArea.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

constexpr float Portrait = 9.0f / 16.0f;

TEST(ViewAreaTest, WideSurfacesGetACentredPortraitStripNarrowOnesAreWhole) {
    struct Case {
        PixelSize surface;
        float maxAspect;
        ViewArea area;
    };
    const Case cases[] = {
        {{1080, 1920}, Portrait, {0, 0, 1080, 1920}},  // exactly 9:16
        {{1080, 2340}, Portrait, {0, 0, 1080, 2340}},  // taller phones use it all
        {{1536, 2048}, Portrait, {192, 0, 1152, 2048}},
        {{1920, 1080}, Portrait, {656, 0, 608, 1080}},
        {{1920, 1080}, 0, {0, 0, 1920, 1080}},  // no limit
        {{0, 0}, Portrait, {0, 0, 1, 1}},       // a minimised window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.surface.width) + "x" + std::to_string(c.surface.height));
        EXPECT_EQ(ViewArea::Fit(c.surface, c.maxAspect), c.area);
    }
    const ViewArea wide = ViewArea::Fit({1920, 1080}, Portrait);
    EXPECT_FALSE(wide.IsWhole({1920, 1080}));
    EXPECT_EQ(wide.ToArea(Vec2(960, 540)), Vec2(304, 540));
    EXPECT_EQ(wide.ToArea(Vec2(100, 540)), Vec2(0, 540)) << "the left bar reaches the edge";
    EXPECT_EQ(wide.ToArea(Vec2(1900, 2000)), Vec2(608, 1080));
}

// A surface of its own (an offscreen target standing for a window's framebuffer) under a red
// camera, presented through the portrait area.
class FramePresenterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        window = Window::OpenOffscreen(&error);
        ASSERT_TRUE(window) << "no OpenGL 3.3 context on SDL's offscreen driver: " << error;
        renderer = std::make_unique<Renderer>(engine);
        Camera* camera = engine.CreateObject("Camera")->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {1, 0, 0, 1};
    }
    void TearDown() override {
        renderer.reset();
        surface.reset();
        window.reset();
        Screen::Reset();
    }

    // Draws one frame onto a surface of `width` x `height` and reads the surface back.
    PixelImage FrameOn(FramePresenter& presenter, int width, int height) {
        if (!surface || surface->width() != width || surface->height() != height) {
            surface = std::make_unique<OffscreenTarget>(width, height);
        }
        EXPECT_TRUE(presenter.Begin({width, height}));
        engine.Frame(1.0f / 30);
        presenter.Present();
        return surface->ReadPixels();
    }
    static bool IsRed(const PixelImage& image, int x, int y) {
        const uint8_t* p = image.At(x, y);
        return p[0] > 250 && p[1] < 5 && p[2] < 5;
    }
    static bool IsBlack(const PixelImage& image, int x, int y) {
        const uint8_t* p = image.At(x, y);
        return p[0] < 5 && p[1] < 5 && p[2] < 5;
    }

    Engine engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<OffscreenTarget> surface;
};

TEST_F(FramePresenterTest, TheFrameFollowsTheSurfaceSizeWithBarsBesideAWideOne) {
    FramePresenter presenter(Portrait, [&] { surface->Bind(); });
    struct Step {
        int width, height;
        ViewArea area;
    };
    // A portrait window made landscape, then taller, then back: each frame fits the size it has.
    const Step steps[] = {{90, 160, {0, 0, 90, 160}},
                          {320, 180, {109, 0, 101, 180}},
                          {90, 200, {0, 0, 90, 200}},
                          {400, 160, {155, 0, 90, 160}}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.width) + "x" + std::to_string(step.height));
        const PixelImage image = FrameOn(presenter, step.width, step.height);
        EXPECT_EQ(presenter.area(), step.area);
        EXPECT_EQ(Screen::width(), step.area.width);
        EXPECT_EQ(Screen::height(), step.area.height);
        EXPECT_NEAR(Camera::main()->aspect(),
                    static_cast<float>(step.area.width) / step.area.height, 1e-6f);
        const ViewArea& a = step.area;
        for (int y : {0, a.height / 2, a.height - 1}) {
            EXPECT_TRUE(IsRed(image, a.x, y));
            EXPECT_TRUE(IsRed(image, a.x + a.width - 1, y));
            if (a.x > 0) {
                EXPECT_TRUE(IsBlack(image, 0, y));
                EXPECT_TRUE(IsBlack(image, a.x - 1, y));
                EXPECT_TRUE(IsBlack(image, a.x + a.width, y));
                EXPECT_TRUE(IsBlack(image, step.width - 1, y));
            }
        }
    }
}

SDL_Event MouseDown(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

TEST(ViewAreaInputTest, TheMouseOnAWideWindowLandsInTheArea) {
    std::string error;
    auto window = Window::OpenOffscreen(&error);
    ASSERT_TRUE(window) << error;
    window->Resize(320, 180);
    ASSERT_EQ(window->drawableSize().width, 320);
    Engine engine;
    Input input(engine);
    input.SetMouseAsFinger(true);
    EventPump pump(engine, &input, window.get(), Portrait);
    // The area is 101 pixels wide from x = 109; SDL counts y from the top.
    const struct {
        int x, y;
        Vec2 expected;
    } presses[] = {{160, 45, {51, 135}}, {10, 90, {0, 90}}, {300, 0, {101, 180}}};
    for (const auto& press : presses) {
        pump.Handle(MouseDown(press.x, press.y));
        engine.Frame(0.02f);
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).position, press.expected) << press.x << "," << press.y;
        SDL_Event up = MouseDown(press.x, press.y);
        up.type = SDL_MOUSEBUTTONUP;
        pump.Handle(up);
        engine.Frame(0.02f);
        engine.Frame(0.02f);
    }
    Screen::Reset();
}

}  // namespace
