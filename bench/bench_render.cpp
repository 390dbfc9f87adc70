// Rendering a field of 5,000 blocks (16 x 16 pixel-art cubes of four kinds) offscreen at
// 1080 x 1920, with an interface canvas on top: the time of a frame, its draw calls and heap
// allocations, and the same frame against a bare instanced draw of the same cubes in the same
// run (the ratio). The field stands still, or loses a block every frame (the chunks of the merged
// still meshes around it are built again each frame), or is drawn with every mesh instanced each
// frame (static batching off). The still field is also set against its floor: the least a GL
// program draws for the same faces, and for the same pixels without the edges between blocks.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/content/Sprite.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/OffscreenTarget.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticMeshes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr int Blocks = 5000;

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
    std::vector<MeshRenderer*> blocks;
    Camera* camera = nullptr;
    int64_t frame = 0;

    static Vec3 BlockPosition(int i, int columns) {
        return {i % columns - columns * 0.5f, -static_cast<float>(i / columns), 0};
    }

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
        const int rows = Blocks / columns;
        for (int i = 0; i < Blocks; ++i) {
            auto* block = engine.CreateObject("Block")->AddComponent<MeshRenderer>();
            block->sprite = &sprites[(i * 31 + i / columns) % sprites.size()];
            block->transform().SetPosition(BlockPosition(i, columns));
            blocks.push_back(block);
        }
        camera = engine.CreateObject("Camera")->AddComponent<Camera>();
        camera->transform().SetPosition({0, -rows * 0.5f, -rows * 0.9f});
        camera->farClipPlane = rows * 3.0f;
        AddInterface();
    }

    // Past the frames after which still meshes are merged.
    void Settle() {
        for (int i = 0; i <= StaticMeshes::StillFrames; ++i) renderer->DrawFrame();
        glFinish();
    }

    // One frame; a changing field first switches one block (the next in turn) off, or back on.
    void Draw(bool isChanging) {
        if (isChanging) {
            GameObject& block = blocks[(frame * 97) % blocks.size()]->gameObject();
            block.SetActive(!block.activeSelf());
        }
        ++frame;
        renderer->DrawFrame();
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

// The least a GL program does to show the same cubes: one static instance buffer of positions and
// colours, one instanced draw call, and a shader that lights each vertex by one directional light.
class BareCubes {
  public:
    BareCubes(int columns, const Camera& camera)
        : shader(Vertex, Fragment),
          viewProjection(camera.projectionMatrix() * camera.viewMatrix()) {
        const MeshData cube = MeshData::Cube();
        indexCount = static_cast<int>(cube.indices.size());
        const Vec3 colors[4] = {{0.48f, 0.29f, 0.16f},
                                {0.5f, 0.5f, 0.5f},
                                {0.35f, 0.35f, 0.31f},
                                {0.59f, 0.47f, 0.35f}};
        std::vector<Vec3> instances;  // position, colour
        for (int i = 0; i < Blocks; ++i) {
            instances.push_back(Field::BlockPosition(i, columns));
            instances.push_back(colors[(i * 31 + i / columns) % 4]);
        }
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(3, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, cube.vertices.size() * sizeof(MeshVertex),
                     cube.vertices.data(), GL_STATIC_DRAW);
        Attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position), 0);
        Attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal), 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, cube.indices.size() * sizeof(uint32_t),
                     cube.indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
        glBufferData(GL_ARRAY_BUFFER, instances.size() * sizeof(Vec3), instances.data(),
                     GL_STATIC_DRAW);
        Attribute(2, 3, 2 * sizeof(Vec3), 0, 1);
        Attribute(3, 3, 2 * sizeof(Vec3), sizeof(Vec3), 1);
        glBindVertexArray(0);
    }
    ~BareCubes() {
        glDeleteBuffers(3, buffers);
        glDeleteVertexArrays(1, &vertexArray);
    }
    BareCubes(const BareCubes&) = delete;
    BareCubes& operator=(const BareCubes&) = delete;

    bool isValid() const { return shader.isValid(); }

    void Draw() const {
        glViewport(0, 0, Screen::width(), Screen::height());
        glClearColor(0.19f, 0.30f, 0.47f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        shader.Use();
        shader.Set("uViewProjection", viewProjection);
        glBindVertexArray(vertexArray);
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, Blocks);
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
    }

  private:
    static void Attribute(GLuint location, GLint size, size_t stride, size_t offset,
                          GLuint divisor) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(location, divisor);
    }

    static constexpr const char* Vertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aOffset;
layout(location = 3) in vec3 aColor;
uniform mat4 uViewProjection;
out vec3 vColor;
void main() {
    float diffuse = max(dot(aNormal, vec3(0.3, 0.7, -0.65)), 0.0);
    vColor = aColor * (0.55 + 0.45 * diffuse);
    gl_Position = uViewProjection * vec4(aPosition + aOffset, 1.0);
}
)";
    static constexpr const char* Fragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

    Shader shader;
    Mat4 viewProjection;
    uint32_t vertexArray = 0;
    uint32_t buffers[3] = {};
    int indexCount = 0;
};

// The least llvmpipe can do for the still field's pixels: the blocks' faces towards the camera
// alone (the same corners and diagonals as the renderer's), grouped by sprite, drawn with the
// sprite's texels times one colour; or the rectangle they cover as two triangles with the texels
// repeated once a block (the same pixels with no edge between blocks); or that rectangle as a
// sheet whose pixels look their block's sprite and colour up in a map of the field (what drawing
// the field with no edge between blocks would cost). No back or side faces, no fog, no
// interface, no engine.
enum class Floor { Faces, Area, Sheet };

class FaceFloor {
  public:
    FaceFloor(const Field& field, int columns)
        : shader(Vertex, Fragment),
          sheetShader(Vertex, SheetFragment),
          viewProjection(field.camera->projectionMatrix() * field.camera->viewMatrix()) {
        const MeshData cube = MeshData::Cube();
        // The face turned to the camera: its corners and its triangles over them.
        std::vector<uint32_t> corners, front;
        for (uint32_t index : cube.indices) {
            if (cube.vertices[index].normal.z > -0.5f) continue;
            const auto corner = std::find(corners.begin(), corners.end(), index);
            front.push_back(static_cast<uint32_t>(corner - corners.begin()));
            if (corner == corners.end()) corners.push_back(index);
        }
        std::vector<float> vertices;  // position, uv
        auto add = [&](Vec3 position, Vec2 uv) {
            vertices.insert(vertices.end(), {position.x, position.y, position.z, uv.x, uv.y});
        };
        std::vector<uint32_t> indices;
        for (size_t s = 0; s < field.sprites.size(); ++s) {
            const size_t first = indices.size();
            for (int i = 0; i < Blocks; ++i) {
                if (field.blocks[i]->sprite.Get() != &field.sprites[s]) continue;
                const auto base = static_cast<uint32_t>(vertices.size() / 5);
                for (uint32_t corner : corners) {
                    const MeshVertex& v = cube.vertices[corner];
                    add(v.position + Field::BlockPosition(i, columns), v.uv);
                }
                for (uint32_t k : front) indices.push_back(base + k);
            }
            spriteDraws.push_back({first, indices.size() - first});
        }
        // The rectangle of the field's front faces, its texels repeated once a block.
        const Vec3 low = Field::BlockPosition(Blocks - columns, columns) - Vec3(0.5f, 0.5f, 0.5f);
        const Vec3 high = Field::BlockPosition(columns - 1, columns) + Vec3(0.5f, 0.5f, -0.5f);
        const auto base = static_cast<uint32_t>(vertices.size() / 5);
        const float rows = static_cast<float>(Blocks / columns);
        add(low, {0, rows});
        add({high.x, low.y, low.z}, {static_cast<float>(columns), rows});
        add(high, {static_cast<float>(columns), 0});
        add({low.x, high.y, low.z}, {0, 0});
        areaFirst = indices.size();
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(float), vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        for (const Sprite& sprite : field.sprites) {
            textures.push_back(Texture(sprite, GL_CLAMP_TO_EDGE));
        }
        repeated = Texture(field.sprites[0], GL_REPEAT);
        MakeSheetTextures(field, columns);
    }
    ~FaceFloor() {
        glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
        glDeleteTextures(1, &repeated);
        glDeleteTextures(1, &sheetMap);
        glDeleteTextures(1, &sheetSprites);
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &vertexArray);
    }
    FaceFloor(const FaceFloor&) = delete;
    FaceFloor& operator=(const FaceFloor&) = delete;

    bool isValid() const { return shader.isValid() && sheetShader.isValid(); }

    // The faces, one draw per sprite; or the rectangle they cover, with one sprite or the map.
    void Draw(Floor floor) const {
        glViewport(0, 0, Screen::width(), Screen::height());
        glClearColor(0.19f, 0.30f, 0.47f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glActiveTexture(GL_TEXTURE0);
        shader.Use();
        shader.Set("uViewProjection", viewProjection);
        shader.Set("uTexture", 0);
        glBindVertexArray(vertexArray);
        auto draw = [](uint32_t texture, size_t first, size_t count) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * sizeof(uint32_t)));
        };
        if (floor == Floor::Area) {
            glDisable(GL_CULL_FACE);  // two triangles: which way they turn costs nothing
            draw(repeated, areaFirst, 6);
        } else if (floor == Floor::Sheet) {
            glDisable(GL_CULL_FACE);
            sheetShader.Use();
            sheetShader.Set("uViewProjection", viewProjection);
            sheetShader.Set("uMap", 0);
            sheetShader.Set("uSprites", 1);
            sheetShader.Set("uKinds", static_cast<float>(textures.size()));
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, sheetSprites);
            glActiveTexture(GL_TEXTURE0);
            draw(sheetMap, areaFirst, 6);
        } else {
            for (size_t s = 0; s < spriteDraws.size(); ++s) {
                draw(textures[s], spriteDraws[s].first, spriteDraws[s].second);
            }
        }
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
    }

  private:
    // The map: a texel a block, its colour and (in alpha) its sprite; the sprites one above the
    // other.
    void MakeSheetTextures(const Field& field, int columns) {
        std::vector<uint8_t> cells;
        for (const MeshRenderer* block : field.blocks) {
            const auto kind = static_cast<uint8_t>(block->sprite.Get() - field.sprites.data());
            cells.insert(cells.end(), {204, 204, 204, kind});
        }
        sheetMap = Texture(columns, Blocks / columns, cells.data(), GL_CLAMP_TO_EDGE);
        std::vector<uint8_t> texels;
        for (const Sprite& sprite : field.sprites) {
            texels.insert(texels.end(), sprite.pixels.begin(), sprite.pixels.end());
        }
        const Sprite& first = field.sprites[0];
        sheetSprites = Texture(first.width, first.height * static_cast<int>(field.sprites.size()),
                               texels.data(), GL_CLAMP_TO_EDGE);
    }
    static uint32_t Texture(const Sprite& sprite, GLint wrap) {
        return Texture(sprite.width, sprite.height, sprite.pixels.data(), wrap);
    }
    static uint32_t Texture(int width, int height, const uint8_t* rgba, GLint wrap) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return texture;
    }

    static constexpr const char* Vertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
    static constexpr const char* Fragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uTexture, vUv).rgb * 0.8, 1.0);
}
)";
    static constexpr const char* SheetFragment = R"(
in vec2 vUv;  // in blocks: the column across, the row down
uniform sampler2D uMap;
uniform sampler2D uSprites;
uniform float uKinds;
out vec4 fragColor;
void main() {
    vec2 cell = floor(vUv);
    vec4 block = texelFetch(uMap, ivec2(cell), 0);
    vec2 inCell = vUv - cell;
    vec4 texel = texture(uSprites, vec2(inCell.x, (inCell.y + block.a * 255.0) / uKinds));
    fragColor = vec4(texel.rgb * block.rgb, 1.0);
}
)";

    Shader shader, sheetShader;
    Mat4 viewProjection;
    uint32_t vertexArray = 0;
    uint32_t buffers[2] = {};
    std::vector<std::pair<size_t, size_t>> spriteDraws;  // first index and count
    size_t areaFirst = 0;
    std::vector<uint32_t> textures;
    uint32_t repeated = 0;
    uint32_t sheetMap = 0, sheetSprites = 0;
};

double SecondsOf(const auto& draw) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();  // count the GPU's work, not just the queueing of it
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

enum class Motion { Still, Changing, Instanced };

// A field ready to draw in the given motion; null (with the benchmark skipped) without GL.
std::unique_ptr<Field> MakeField(benchmark::State& state, int columns, Motion motion) {
    auto field = std::make_unique<Field>(columns);
    if (!field->renderer) {
        state.SkipWithError("no offscreen OpenGL 3.3 context");
        return nullptr;
    }
    field->renderer->SetStaticBatching(motion != Motion::Instanced);
    field->Settle();
    return field;
}

void Run(benchmark::State& state, int columns, Motion motion) {
    const auto field = MakeField(state, columns, motion);
    if (!field) return;
    const long allocationsBefore = bench::AllocationCount();
    int64_t chunksBuilt = 0;
    for (auto _ : state) {
        field->Draw(motion == Motion::Changing);
        glFinish();  // count the GPU's work, not just the queueing of it
        chunksBuilt += field->renderer->stats().chunksBuilt;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) /
        static_cast<double>(state.iterations());
    state.counters["chunks_built_per_frame"] =
        static_cast<double>(chunksBuilt) / static_cast<double>(state.iterations());
    const RenderStats& stats = field->renderer->stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["mesh_batches"] = stats.batches;
    state.counters["blocks"] = stats.instances;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}

// A wide field, every block on screen.
void BM_RenderWideField(benchmark::State& state, Motion motion) {
    Run(state, 50, motion);
}
// A level-like field, 10 blocks wide and 500 deep.
void BM_RenderDeepField(benchmark::State& state, Motion motion) {
    Run(state, 10, motion);
}

// The wide field through the renderer against the bare draw, in turn each iteration, so that both
// meet the same machine load; the iteration's time is the renderer's frame.
void BM_RenderOverBare(benchmark::State& state, Motion motion) {
    const auto field = MakeField(state, 50, motion);
    if (!field) return;
    const BareCubes bare(50, *field->camera);
    if (!bare.isValid()) {
        state.SkipWithError("the bare program did not compile");
        return;
    }
    double bareTotal = 0, ourTotal = 0;
    for (auto _ : state) {
        bareTotal += SecondsOf([&] { bare.Draw(); });
        const double ours = SecondsOf([&] { field->Draw(motion == Motion::Changing); });
        ourTotal += ours;
        state.SetIterationTime(ours);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareTotal * 1e3 / frames;
    state.counters["ours_ms"] = ourTotal * 1e3 / frames;
    state.counters["ratio"] = ourTotal / bareTotal;
}

// The wide field losing a block in every other frame, against the still frames between them, so
// that both meet the same machine load; the iteration's time is the changing frame.
void BM_RenderChangingOverStill(benchmark::State& state) {
    const auto field = MakeField(state, 50, Motion::Changing);
    if (!field) return;
    double stillTotal = 0, changingTotal = 0;
    for (auto _ : state) {
        stillTotal += SecondsOf([&] { field->Draw(false); });
        const double changing = SecondsOf([&] { field->Draw(true); });
        changingTotal += changing;
        state.SetIterationTime(changing);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["still_ms"] = stillTotal * 1e3 / frames;
    state.counters["changing_ms"] = changingTotal * 1e3 / frames;
    state.counters["ratio"] = changingTotal / stillTotal;
}

// The still field through the renderer against its floor (FaceFloor), in turn each iteration, so
// that all meet the same machine load; the iteration's time is the renderer's frame. faces_ratio
// is what the renderer adds to the faces alone, area_ms what the pixels cost without the edges
// between blocks, sheet_ms the same with each block's sprite looked up.
void BM_RenderStillOverFloor(benchmark::State& state) {
    const auto field = MakeField(state, 50, Motion::Still);
    if (!field) return;
    const FaceFloor floor(*field, 50);
    if (!floor.isValid()) {
        state.SkipWithError("the floor's program did not compile");
        return;
    }
    double ourTotal = 0, facesTotal = 0, areaTotal = 0, sheetTotal = 0;
    for (auto _ : state) {
        facesTotal += SecondsOf([&] { floor.Draw(Floor::Faces); });
        areaTotal += SecondsOf([&] { floor.Draw(Floor::Area); });
        sheetTotal += SecondsOf([&] { floor.Draw(Floor::Sheet); });
        const double ours = SecondsOf([&] { field->Draw(false); });
        ourTotal += ours;
        state.SetIterationTime(ours);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ourTotal * 1e3 / frames;
    state.counters["faces_ms"] = facesTotal * 1e3 / frames;
    state.counters["area_ms"] = areaTotal * 1e3 / frames;
    state.counters["sheet_ms"] = sheetTotal * 1e3 / frames;
    state.counters["faces_ratio"] = ourTotal / facesTotal;
}

// A fixed number of frames each, so that the whole program stays well under a minute even on a
// loaded machine with two rasteriser threads.
#define RENDER_BENCHMARK(function, motion, frames)      \
    BENCHMARK_CAPTURE(function, motion, Motion::motion) \
        ->Unit(benchmark::kMillisecond)                 \
        ->Iterations(frames)

RENDER_BENCHMARK(BM_RenderWideField, Still, 100);
RENDER_BENCHMARK(BM_RenderWideField, Changing, 100);
RENDER_BENCHMARK(BM_RenderDeepField, Still, 100);
RENDER_BENCHMARK(BM_RenderOverBare, Still, 60)->UseManualTime();
RENDER_BENCHMARK(BM_RenderOverBare, Changing, 60)->UseManualTime();
RENDER_BENCHMARK(BM_RenderOverBare, Instanced, 60)->UseManualTime();
BENCHMARK(BM_RenderStillOverFloor)->Unit(benchmark::kMillisecond)->Iterations(60)->UseManualTime();
BENCHMARK(BM_RenderChangingOverStill)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
