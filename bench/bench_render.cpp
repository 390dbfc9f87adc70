// Rendering a field of 5,000 blocks (16 x 16 pixel-art cubes of four kinds) offscreen at
// 1080 x 1920, with an interface canvas on top: the time of a frame and its draw calls.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Sprite.h"
#include "engine/core/Engine.h"
#include "engine/platform/OffscreenTarget.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr int kBlocks = 5000;

// A 16 x 16 block face: a base colour with a darker speckle, like the content's blocks.
Sprite BlockSprite(uint8_t r, uint8_t g, uint8_t b) {
    Sprite sprite;
    sprite.name = "block";
    sprite.width = sprite.height = 16;
    for (int i = 0; i < 256; ++i) {
        const bool isDark = (i * 7 + i / 16) % 5 == 0;
        for (uint8_t c : {r, g, b}) sprite.pixels.push_back(isDark ? c / 2 : c);
        sprite.pixels.push_back(255);
    }
    return sprite;
}

// The scene: `columns` blocks wide, seen by a perspective camera that shows all of it.
struct Field {
    Engine engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<Renderer> renderer;
    std::vector<Sprite> sprites;

    explicit Field(int columns) {
        std::string error;
        window = Window::OpenOffscreen(&error);
        if (!window) return;
        Screen::SetSize(1080, 1920);
        target = std::make_unique<OffscreenTarget>(1080, 1920);
        target->Bind();
        renderer = std::make_unique<Renderer>(engine);
        sprites = {BlockSprite(122, 74, 42), BlockSprite(128, 128, 128), BlockSprite(90, 90, 80),
                   BlockSprite(150, 120, 90)};
        const int rows = kBlocks / columns;
        for (int i = 0; i < kBlocks; ++i) {
            auto* block = engine.CreateObject("Block")->AddComponent<MeshRenderer>();
            block->sprite = &sprites[(i * 31 + i / columns) % sprites.size()];
            block->transform().SetPosition(
                {i % columns - columns * 0.5f, -static_cast<float>(i / columns), 0});
        }
        Camera* camera = engine.CreateObject("Camera")->AddComponent<Camera>();
        camera->transform().SetPosition({0, -rows * 0.5f, -rows * 0.9f});
        camera->farClipPlane = rows * 3.0f;
        AddInterface();
    }

    void AddInterface() {
        GameObject* root = engine.CreateObject("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        root->AddComponent<RectTransform>();
        GameObject* bar = engine.CreateObject("Bar", &root->transform());
        auto* rect = bar->AddComponent<RectTransform>();
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 1};
        rect->sizeDelta = {0, 160};
        bar->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
        GameObject* label = engine.CreateObject("Coins", &bar->transform());
        auto* labelRect = label->AddComponent<RectTransform>();
        labelRect->anchorMin = {0, 0};
        labelRect->anchorMax = {1, 1};
        labelRect->sizeDelta = {0, 0};
        Text* text = label->AddComponent<Text>();
        text->text = "Coins 12345  Level 7";
        text->fontSize = 64;
        text->alignment = TextAlignment::MiddleCenter;
        text->color = {1, 1, 1, 1};
    }
};

void Run(benchmark::State& state, int columns) {
    Field field(columns);
    if (!field.renderer) {
        state.SkipWithError("no offscreen OpenGL 3.3 context");
        return;
    }
    for (auto _ : state) {
        field.renderer->DrawFrame();
        glFinish();  // count the GPU's work, not just the queueing of it
    }
    const RenderStats& stats = field.renderer->stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["mesh_batches"] = stats.batches;
    state.counters["blocks"] = stats.instances;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}

// A wide field, every block on screen.
void BM_RenderWideField(benchmark::State& state) {
    Run(state, 50);
}
// A level-like field, 10 blocks wide and 500 deep.
void BM_RenderDeepField(benchmark::State& state) {
    Run(state, 10);
}

BENCHMARK(BM_RenderWideField)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderDeepField)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
