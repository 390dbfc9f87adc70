// Offscreen rendering probed pixel by pixel: meshes, textures, lighting, fog, sky, batching, the
// interface canvas, texts, the screen effect and screenshots; and the platform's event pump. The
// GL tests need an OpenGL 3.3 context from SDL's offscreen driver and fail when there is none.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Sprite.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/OffscreenTarget.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/StaticMeshes.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/ContentFolder.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

Sprite MakeSprite(int width, int height, std::vector<uint32_t> rgbaTopRowFirst) {
    Sprite sprite;
    sprite.name = "test";
    sprite.width = width;
    sprite.height = height;
    for (uint32_t p : rgbaTopRowFirst) {
        for (int shift : {24, 16, 8, 0}) sprite.pixels.push_back((p >> shift) & 0xFF);
    }
    return sprite;
}

constexpr uint32_t Red = 0xFF0000FF, Green = 0x00FF00FF, Blue = 0x0000FFFF, White = 0xFFFFFFFF,
                   Clear = 0x00000000;

class RenderTest : public ::testing::Test {
  protected:
    static constexpr int Width = 90;
    static constexpr int Height = 160;

    void SetUp() override {
        std::string error;
        window = Window::OpenOffscreen(&error);
        ASSERT_TRUE(window) << "no OpenGL 3.3 context on SDL's offscreen driver: " << error;
        Screen::SetSize(Width, Height);
        target = std::make_unique<OffscreenTarget>(Width, Height);
        ASSERT_TRUE(target->isComplete());
        target->Bind();
        UseFonts("DejaVuSans", "DejaVuSans-Bold");
        renderer = std::make_unique<Renderer>(engine);
        ASSERT_EQ(renderer->error(), "");
        RenderSettings::Reset();
        Renderer::SetScreenEffect(false);
    }

    void TearDown() override {
        renderer.reset();
        target.reset();
        window.reset();
        Screen::Reset();
        RenderSettings::Reset();
        Renderer::SetScreenEffect(false);
    }

    // Loads a content of the shipped fonts that names these for regular and bold text.
    void UseFonts(const std::string& regular, const std::string& bold) {
        const std::filesystem::path shipped =
            std::filesystem::path(PICKFALL_SOURCE_DIR) / "content" / "fonts";
        std::filesystem::copy(shipped, fonts.root() / "fonts",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::skip_existing);
        nlohmann::ordered_json styles = nlohmann::ordered_json::object();
        if (!regular.empty()) styles["regular"] = regular;
        if (!bold.empty()) styles["bold"] = bold;
        fonts.Write("fonts/fonts.json", styles.dump());
        ASSERT_TRUE(engine.content().Load(fonts.root(), engine.types()))
            << engine.content().Errors().front();
    }

    // A camera at z = -10 looking along +Z onto a black background.
    Camera* MakeCamera(bool isOrthographic) {
        Camera* camera = engine.CreateObject("Camera")->AddComponent<Camera>();
        camera->isOrthographic = isOrthographic;
        camera->orthographicSize = 1;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        camera->transform().SetPosition({0, 0, -10});
        return camera;
    }

    MeshRenderer* MakeMesh(MeshKind kind, Vec3 position, Color color = {1, 1, 1, 1},
                           const Sprite* sprite = nullptr) {
        MeshRenderer* mesh = engine.CreateObject("Mesh")->AddComponent<MeshRenderer>();
        mesh->mesh = kind;
        mesh->color = color;
        mesh->sprite = sprite;
        mesh->isLit = false;
        mesh->transform().SetPosition(position);
        return mesh;
    }

    // A canvas scaled from the reference resolution, and an element stretched over it.
    Canvas* MakeCanvas(int sortingOrder = 0) {
        GameObject* object = engine.CreateObject("Canvas");
        Canvas* canvas = object->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        object->AddComponent<CanvasScaler>();
        object->AddComponent<RectTransform>();
        return canvas;
    }
    RectTransform* Stretched(Canvas* canvas, Vec2 anchorMin = {0, 0}, Vec2 anchorMax = {1, 1}) {
        GameObject* object = engine.CreateObject("Element", &canvas->transform());
        RectTransform* rect = object->AddComponent<RectTransform>();
        rect->anchorMin = anchorMin;
        rect->anchorMax = anchorMax;
        rect->sizeDelta = {0, 0};
        return rect;
    }

    PixelImage Draw() {
        engine.Frame(1.0f / 30);
        return target->ReadPixels();
    }

    static Rgb At(const PixelImage& image, int x, int y) {
        const uint8_t* p = image.At(x, y);
        return {p[0], p[1], p[2]};
    }
    static void ExpectPixel(const PixelImage& image, int x, int y, Rgb expected,
                            int tolerance = 2) {
        const Rgb actual = At(image, x, y);
        EXPECT_NEAR(actual.r, expected.r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(actual.g, expected.g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(actual.b, expected.b, tolerance) << "at " << x << "," << y;
    }
    // A frame drawn with every mesh instanced, the reference for merged still meshes.
    PixelImage DrawInstanced() {
        renderer->SetStaticBatching(false);
        const PixelImage image = Draw();
        renderer->SetStaticBatching(true);
        return image;
    }
    // The frame after enough still ones for every unchanged mesh to be merged.
    PixelImage DrawSettled() {
        for (int i = 0; i < StaticMeshes::StillFrames; ++i) Draw();
        return Draw();
    }
    // Pixels whose colour differs by more than `tolerance` in a channel.
    static int DifferingPixels(const PixelImage& a, const PixelImage& b, int tolerance = 2) {
        int count = 0;
        for (size_t i = 0; i < a.rgba.size(); i += 4) {
            for (size_t c = i; c < i + 3; ++c) {
                if (std::abs(a.rgba[c] - b.rgba[c]) > tolerance) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }

    // Pixels of `b` that differ from `a` by more than `tolerance` in a channel and show none of the
    // colours of `a` at and around them: a difference that is not a texel or face edge falling
    // on the other side of a pixel's centre.
    static int PixelsOffEdges(const PixelImage& a, const PixelImage& b, int tolerance = 2) {
        auto isNear = [&](size_t i, size_t j) {
            for (size_t c = 0; c < 3; ++c) {
                if (std::abs(a.rgba[i + c] - b.rgba[j + c]) > tolerance) return false;
            }
            return true;
        };
        int count = 0;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                const size_t at = (static_cast<size_t>(y) * a.width + x) * 4;
                bool isShownAround = false;
                for (int dy = -1; dy <= 1 && !isShownAround; ++dy) {
                    for (int dx = -1; dx <= 1 && !isShownAround; ++dx) {
                        const int nx = std::clamp(x + dx, 0, a.width - 1);
                        const int ny = std::clamp(y + dy, 0, a.height - 1);
                        isShownAround = isNear((static_cast<size_t>(ny) * a.width + nx) * 4, at);
                    }
                }
                count += isShownAround ? 0 : 1;
            }
        }
        return count;
    }
    // Sheets address a sprite by the fraction of a coordinate across many faces, separate faces
    // by a coordinate across one: where a texel's edge falls on a pixel's centre the two round to
    // either side. Such pixels take a neighbour's colour and are few (a thousandth of the
    // picture); every other pixel is the same.
    static void ExpectSameButEdges(const PixelImage& expected, const PixelImage& actual,
                                   const std::string& name = "") {
        EXPECT_EQ(PixelsOffEdges(expected, actual), 0) << name;
        EXPECT_LE(DifferingPixels(expected, actual), expected.width * expected.height / 1000)
            << name;
    }

    // The pixel where the main camera shows a world point.
    static void ExpectWorldPixel(const PixelImage& image, Vec3 world, Rgb expected) {
        const Vec3 screen = Camera::main()->WorldToScreenPoint(world);
        ExpectPixel(image, static_cast<int>(screen.x), static_cast<int>(screen.y), expected);
    }

    Engine engine;
    fixtures::ContentFolder fonts;
    std::unique_ptr<Window> window;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RenderTest, CubeFacesShowTheSpriteUprightWithNearestTexels) {
    MakeCamera(true);
    const Sprite sprite = MakeSprite(2, 2, {Red, Green, Blue, White});
    MakeMesh(MeshKind::Cube, {0, 0, 0}, {1, 1, 1, 1}, &sprite);
    const PixelImage image = Draw();
    // Sampled well inside each texel and right next to the middle, where a linear filter blends.
    for (float inset : {0.25f, 0.02f}) {
        ExpectWorldPixel(image, {-inset, inset, -0.5f}, {255, 0, 0});
        ExpectWorldPixel(image, {inset, inset, -0.5f}, {0, 255, 0});
        ExpectWorldPixel(image, {-inset, -inset, -0.5f}, {0, 0, 255});
        ExpectWorldPixel(image, {inset, -inset, -0.5f}, {255, 255, 255});
    }
    ExpectPixel(image, 1, 1, {0, 0, 0});
}

TEST_F(RenderTest, LightingShadesTheFacesTurnedToTheCamera) {
    MakeCamera(true);
    MeshRenderer* cube = MakeMesh(MeshKind::Cube, {0, 0, 0});
    cube->isLit = true;
    RenderSettings::Current().ambientIntensity = 0.25f;
    // Light shining along +Z falls on the face the camera sees; from behind it does not.
    RenderSettings::Current().lightDirection = {0, 0, 1};
    ExpectWorldPixel(Draw(), {0, 0, -0.5f}, {255, 255, 255});
    RenderSettings::Current().lightDirection = {0, 0, -1};
    ExpectWorldPixel(Draw(), {0, 0, -0.5f}, {64, 64, 64});
}

TEST_F(RenderTest, NearerMeshesHideFartherOnesAndSameLookingMeshesShareADrawCall) {
    MakeCamera(false);
    MakeMesh(MeshKind::Cube, {0, 0, 0}, {1, 0, 0, 1});
    MeshRenderer* back = MakeMesh(MeshKind::Cube, {0, 0, 3}, {0, 1, 0, 1});
    back->transform().SetLocalScale({4, 4, 1});
    const PixelImage image = Draw();
    ExpectWorldPixel(image, {0, 0, -0.5f}, {255, 0, 0});
    ExpectWorldPixel(image, {1.5f, 1.5f, 2.5f}, {0, 255, 0});
    EXPECT_EQ(renderer->stats().batches, 1);
    EXPECT_EQ(renderer->stats().instances, 2);
}

TEST_F(RenderTest, AnObjectQueuedForDestructionIsNotDrawnInItsLastFrame) {
    MakeCamera(false);
    MeshRenderer* front = MakeMesh(MeshKind::Cube, {0, 0, 0}, {1, 0, 0, 1});
    MeshRenderer* back = MakeMesh(MeshKind::Cube, {0, 0, 3}, {0, 1, 0, 1});
    back->transform().SetLocalScale({4, 4, 1});
    engine.Destroy(&front->gameObject());
    const PixelImage image = Draw();
    ExpectWorldPixel(image, {0, 0, 2.5f}, {0, 255, 0});
    EXPECT_EQ(renderer->stats().instances, 1);
}

TEST_F(RenderTest, AFieldOfBlocksIsDrawnInOneCallPerMeshAndSprite) {
    MakeCamera(false);
    const Sprite dirt = MakeSprite(1, 1, {0x7A4A2AFF});
    const Sprite stone = MakeSprite(1, 1, {0x808080FF});
    const Sprite* sprites[] = {&dirt, &stone, nullptr};
    for (int i = 0; i < 300; ++i) {
        MakeMesh(MeshKind::Cube, {i % 15 - 7.0f, i / 15 - 10.0f, 20}, {1, 1, 1, 1}, sprites[i % 3]);
    }
    MakeMesh(MeshKind::Sphere, {0, 0, 0});
    MeshRenderer* hidden = MakeMesh(MeshKind::Sphere, {1, 0, 0});
    hidden->gameObject().SetActive(false);
    Draw();
    EXPECT_EQ(renderer->stats().batches, 4);
    EXPECT_EQ(renderer->stats().drawCalls, 4);
    EXPECT_EQ(renderer->stats().instances, 301);
}

TEST_F(RenderTest, FogBlendsMeshesTowardsTheFogColourByDistance) {
    MakeCamera(false);
    MakeMesh(MeshKind::Cube, {0, 0, 0}, {1, 0, 0, 1});
    RenderSettings& settings = RenderSettings::Current();
    settings.fogColor = {0, 0, 1, 1};
    settings.fog = true;
    struct Case {
        FogMode mode;
        float start, end, density;
        Rgb expected;
    } cases[] = {
        {FogMode::Linear, 0, 5, 0, {0, 0, 255}},       // beyond the end: all fog
        {FogMode::Linear, 50, 100, 0, {255, 0, 0}},    // before the start: none
        {FogMode::Linear, 0, 19, 0, {128, 0, 127}},    // distance 9.5: half way
        {FogMode::Exponential, 0, 0, 0, {255, 0, 0}},  // density 0: none
        {FogMode::ExponentialSquared, 0, 0, 1, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        settings.fogMode = c.mode;
        settings.fogStartDistance = c.start;
        settings.fogEndDistance = c.end;
        settings.fogDensity = c.density;
        const PixelImage image = Draw();
        ExpectWorldPixel(image, {0, 0, -0.5f}, c.expected);
        ExpectPixel(image, 1, 1, {0, 0, 0});  // the background is not fogged
    }
    settings.fog = false;
    ExpectWorldPixel(Draw(), {0, 0, -0.5f}, {255, 0, 0});
}

TEST_F(RenderTest, MeshesWhollyOutsideTheViewAreLeftOutAndOnesAcrossItsEdgeAreDrawn) {
    MakeCamera(true);  // sees x within +-0.5625 and y within +-1
    MakeMesh(MeshKind::Cube, {0, 0, 0}, {1, 0, 0, 1});
    MakeMesh(MeshKind::Cube, {0, 1.3f, 0}, {0, 1, 0, 1});  // its lower part shows at the top
    MakeMesh(MeshKind::Cube, {3, 0, 0}, {0, 0, 1, 1});
    MakeMesh(MeshKind::Cube, {0, 0, -20}, {0, 0, 1, 1});  // behind the camera
    const PixelImage image = Draw();
    EXPECT_EQ(renderer->stats().instances, 2);
    ExpectPixel(image, Width / 2, Height - 1, {0, 255, 0});
    ExpectWorldPixel(image, {0, 0, -0.5f}, {255, 0, 0});
}

TEST_F(RenderTest, TheCutOutTakesTheTexelAlphaTimesTheColourAlpha) {
    MakeCamera(true);
    const Sprite solid = MakeSprite(1, 1, {Red});
    const Sprite half = MakeSprite(1, 1, {0xFF000080});  // alpha 128: just over one half
    MeshRenderer* cube = MakeMesh(MeshKind::Cube, {0, 0, 0});
    struct Case {
        const Sprite* sprite;
        float alpha;
        bool isShown;
    } cases[] = {{&solid, 1, true}, {&solid, 0.6f, true}, {&solid, 0.4f, false},
                 {&half, 1, true},  {&half, 0.9f, false}, {nullptr, 0.49f, false}};
    for (const Case& c : cases) {
        cube->sprite = c.sprite;
        cube->color = {1, 1, 1, c.alpha};
        const Rgb expected = !c.isShown ? Rgb{0, 0, 0}
                             : c.sprite ? Rgb{255, 0, 0}
                                        : Rgb{255, 255, 255};
        ExpectWorldPixel(Draw(), {0, 0, -0.5f}, expected);
    }
}

// A field of touching textured cubes with odd ones among them, seen at an angle so that sides show.
class StillSceneTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Off the field's middle, so that the blocks show sides too.
        MakeCamera(false)->transform().SetPosition({-0.5f, 1, -7});
        for (int i = 0; i < 24; ++i) {
            MeshRenderer* block = MakeMesh(MeshKind::Cube, {i % 6 - 3.0f, i / 6 - 2.0f, 4},
                                           {1, 1, 1, 1}, i % 3 ? &checker : &speckle);
            block->isLit = i % 5 != 0;
            blocks.push_back(block);
        }
        // Longer than a block: the faces it shares with its neighbour differ in size.
        MakeMesh(MeshKind::Cube, {3.5f, -1, 4}, {1, 0.5f, 0.5f, 1}, &checker)
            ->transform()
            .SetLocalScale({2, 1, 1});
        MakeMesh(MeshKind::Cube, {-2, 2.5f, 3}, {0.5f, 1, 0.5f, 1}, &speckle)
            ->transform()
            .SetEulerAngles({0, 30, 45});
        MakeMesh(MeshKind::Quad, {0, 2.5f, 2}, {0.3f, 0.3f, 1, 1}, &checker)->isLit = true;
        MakeMesh(MeshKind::ExtrudedSprite, {1.5f, 2.5f, 2}, {1, 1, 1, 1}, &checker);
        MakeMesh(MeshKind::Cube, {-3.5f, 2.5f, 3}, {1, 1, 1, 1}, &holed);  // cut out
        MakeMesh(MeshKind::Sphere, {3, 2.5f, 3})->isLit = true;            // curved
        // A crack stage: a child of a block, switched on later.
        crack = MakeMesh(MeshKind::Cube, {0, 0, 0}, {0.2f, 0.2f, 0.2f, 1});
        crack->transform().SetParent(&blocks[8]->transform(), false);
        crack->transform().SetLocalPosition({0, 0, -0.3f});
        crack->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        crack->gameObject().SetActive(false);
        RenderSettings::Current().ambientIntensity = 0.4f;
    }

    const Sprite checker = MakeSprite(2, 2, {Red, Green, Blue, White});
    const Sprite speckle = MakeSprite(2, 1, {0x7A4A2AFF, 0x402010FF});
    const Sprite holed = MakeSprite(2, 1, {Green, Clear});
    std::vector<MeshRenderer*> blocks;
    MeshRenderer* crack = nullptr;
};

TEST_F(StillSceneTest, LooksTheSameMergedAsDrawnInstancedUnderEveryFog) {
    RenderSettings& settings = RenderSettings::Current();
    settings.fogColor = {0.6f, 0.7f, 0.8f, 1};
    settings.fogStartDistance = 5;
    settings.fogEndDistance = 25;
    settings.fogDensity = 0.08f;
    const PixelImage instanced = DrawInstanced();
    const int64_t instancedTriangles = renderer->stats().triangles;
    const PixelImage merged = DrawSettled();
    EXPECT_LT(renderer->stats().triangles, instancedTriangles);  // the faces between blocks
    ExpectSameButEdges(instanced, merged);
    for (FogMode mode : {FogMode::Linear, FogMode::Exponential, FogMode::ExponentialSquared}) {
        settings.fog = true;
        settings.fogMode = mode;
        const PixelImage fogged = DrawSettled();
        EXPECT_GT(DifferingPixels(fogged, merged), 100) << static_cast<int>(mode);
        ExpectSameButEdges(DrawInstanced(), fogged, std::to_string(static_cast<int>(mode)));
    }
}

// Without fog the mesh programs work out none; a fog that ends far beyond the scene leaves every
// colour as it is, so both draw the same pixels, merged and instanced alike.
TEST_F(StillSceneTest, NoFogLooksAsAFogThatEndsBeyondTheScene) {
    const PixelImage merged = DrawSettled();
    const PixelImage instanced = DrawInstanced();
    RenderSettings& settings = RenderSettings::Current();
    settings.fog = true;
    settings.fogMode = FogMode::Linear;
    settings.fogColor = {0, 0, 1, 1};
    settings.fogStartDistance = 1000;
    settings.fogEndDistance = 2000;
    EXPECT_EQ(DifferingPixels(DrawSettled(), merged, 0), 0);
    EXPECT_EQ(DifferingPixels(DrawInstanced(), instanced, 0), 0);
}

TEST_F(StillSceneTest, ChangesShowInTheFrameTheyAreMadeIn) {
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"deactivated", [&] { blocks[9]->gameObject().SetActive(false); }},
        {"destroyed", [&] { engine.Destroy(&blocks[14]->gameObject()); }},
        {"disabled", [&] { blocks[2]->SetEnabled(false); }},
        {"moved",
         [&] {
             blocks[20]->transform().SetPosition({0, 0, 2});
         }},
        {"recoloured",
         [&] {
             blocks[3]->color = {0, 0, 1, 1};
         }},
        {"new sprite", [&] { blocks[4]->sprite = &speckle; }},
        {"unlit", [&] { blocks[7]->isLit = false; }},
        {"cut out", [&] { blocks[17]->sprite = &holed; }},
        {"child shown", [&] { crack->gameObject().SetActive(true); }},
        {"light turned",
         [&] {
             RenderSettings::Current().lightDirection = {0.5f, -0.2f, 1};
         }},
        {"ambient", [&] { RenderSettings::Current().ambientIntensity = 0.8f; }},
    };
    for (const Case& c : cases) {
        const PixelImage before = DrawSettled();
        c.change();
        const PixelImage after = Draw();
        EXPECT_GT(DifferingPixels(before, after), 0) << c.name;
        ExpectSameButEdges(DrawInstanced(), after, c.name);
    }
}

TEST_F(RenderTest, StillCubesLeaveOutOnlyTheFacesWhereTheyTouch) {
    MakeCamera(false);
    // Faces drawn separately, each two triangles, so that the count tells which are left out.
    renderer->SetSheets(false);
    const Sprite holed = MakeSprite(2, 1, {Green, Clear});
    struct Case {
        const char* name;
        Vec3 position, scale, euler;
        const Sprite* sprite;
        int64_t triangles;  // of both cubes, as drawn
    } cases[] = {
        {"touching", {1, 0, 0}, {1, 1, 1}, {0, 0, 0}, nullptr, 20},
        {"touching, turned a quarter", {1, 0, 0}, {1, 1, 1}, {90, 0, 0}, nullptr, 20},
        {"turned an eighth", {1, 0, 0}, {1, 1, 1}, {45, 0, 0}, nullptr, 24},
        {"a gap between", {1.01f, 0, 0}, {1, 1, 1}, {0, 0, 0}, nullptr, 24},
        {"one deeper", {1.5f, 0, 0}, {2, 1, 1}, {0, 0, 0}, nullptr, 24},
        {"one taller", {1, 0.5f, 0}, {1, 2, 1}, {0, 0, 0}, nullptr, 24},
        {"one cut out", {1, 0, 0}, {1, 1, 1}, {0, 0, 0}, &holed, 24},
    };
    for (const Case& c : cases) {
        MeshRenderer* first = MakeMesh(MeshKind::Cube, {0, 0, 0});
        MeshRenderer* second = MakeMesh(MeshKind::Cube, c.position, {1, 1, 1, 1}, c.sprite);
        second->transform().SetLocalScale(c.scale);
        second->transform().SetEulerAngles(c.euler);
        DrawSettled();
        EXPECT_EQ(renderer->stats().triangles, c.triangles) << c.name;
        engine.Destroy(&first->gameObject());
        engine.Destroy(&second->gameObject());
        Draw();
    }
}

TEST_F(RenderTest, SkyShowsItsGradientByViewDirection) {
    Camera* camera = MakeCamera(false);
    camera->clearFlags = CameraClearFlags::Skybox;
    SkyMaterial sky;
    sky.topColor = {0, 0, 1, 1};
    sky.horizonColor = {0, 1, 0, 1};
    sky.bottomColor = {1, 0, 0, 1};
    sky.exponent = 0.5f;  // the edges of this 60 degree view look 30 degrees up and down
    RenderSettings::Current().skybox = &sky;
    PixelImage image = Draw();
    const Rgb top = At(image, Width / 2, Height - 1);
    const Rgb middle = At(image, Width / 2, Height / 2);
    const Rgb bottom = At(image, Width / 2, 0);
    EXPECT_GT(top.b, top.g);
    EXPECT_EQ(top.r, 0);
    EXPECT_GT(middle.g, 200);
    EXPECT_GT(bottom.r, bottom.g);
    EXPECT_EQ(bottom.b, 0);
    // Meshes stand in front of the sky.
    MeshRenderer* cube = MakeMesh(MeshKind::Cube, {0, 0, 0}, {1, 1, 0, 1});
    image = Draw();
    ExpectWorldPixel(image, {0, 0, -0.5f}, {255, 255, 0});
    EXPECT_GT(At(image, Width / 2, Height - 1).b, top.g);
    cube->gameObject().SetActive(false);
    // Looking straight up shows the zenith colour; without a sky the background colour shows.
    camera->transform().SetEulerAngles({-90, 0, 0});
    image = Draw();
    EXPECT_GT(At(image, Width / 2, Height / 2).b, 250);
    RenderSettings::Current().skybox = nullptr;
    ExpectPixel(Draw(), Width / 2, Height / 2, {0, 0, 0});
}

TEST_F(RenderTest, ExtrudedSpritesAreSolidWhereTheSpriteIsOpaque) {
    MakeCamera(true);
    // A ring: the middle pixel is transparent.
    const Sprite ring = MakeSprite(3, 3, {Red, Red, Red, Red, Clear, Green, Red, Red, Red});
    MeshRenderer* tool = MakeMesh(MeshKind::ExtrudedSprite, {0, 0, 0}, {1, 1, 1, 1}, &ring);
    tool->transform().SetLocalScale({1.5f, 1.5f, 1.5f});  // pixels of half a unit
    PixelImage image = Draw();
    ExpectWorldPixel(image, {0, 0, 0}, {0, 0, 0});
    ExpectWorldPixel(image, {-0.5f, 0.5f, 0}, {255, 0, 0});
    ExpectWorldPixel(image, {0.5f, 0, 0}, {0, 255, 0});
    // Seen edge-on (its right edge turned to the camera) the solid shows its side faces,
    // coloured like the pixels along that edge: red, green, red from the top.
    tool->transform().SetEulerAngles({0, 90, 0});
    image = Draw();
    ExpectPixel(image, Width / 2, Height / 2, {0, 255, 0});
    ExpectWorldPixel(image, {0, 0.5f, 0}, {255, 0, 0});
}

TEST_F(RenderTest, BatchesFollowTheOrderMeshesWereMadeInWhereverTheirMemoryLies) {
    // Made last slot first, so that each mesh lies below the one made before it: an order by
    // address would run against the order they were made in.
    std::array<std::optional<GpuMesh>, 3> meshes;
    for (int m = 2; m >= 0; --m) meshes[m].emplace(MeshData::Quad());
    GpuMesh* first = &*meshes[2];
    GpuMesh* second = &*meshes[1];
    GpuMesh* third = &*meshes[0];
    ASSERT_LT(third, first);
    // Which of two coinciding instances shows depends on which batch is drawn first.
    const std::vector<std::pair<MeshDrawKey, std::string>> expected = {
        {{false, first, 9}, "opaque first 9"},   {{false, second, 2}, "opaque second 2"},
        {{false, second, 5}, "opaque second 5"}, {{false, third, 1}, "opaque third 1"},
        {{true, first, 4}, "cut-out first 4"},   {{true, third, 3}, "cut-out third 3"}};
    std::map<MeshDrawKey, std::string> batches;
    for (auto item = expected.rbegin(); item != expected.rend(); ++item) {
        batches.emplace(item->first, item->second);
    }
    std::vector<std::string> drawn;
    for (const auto& [key, name] : batches) drawn.push_back(name);
    std::vector<std::string> names;
    for (const auto& [key, name] : expected) names.push_back(name);
    EXPECT_EQ(drawn, names);
}

TEST(MeshDataTest, TrianglesFaceOutwardsAndExtrusionAddsOnlyOuterSides) {
    const Sprite one = MakeSprite(1, 1, {Red});
    const Sprite pair = MakeSprite(2, 1, {Red, Red});
    const Sprite holed = MakeSprite(3, 3, {Red, Red, Red, Red, Clear, Red, Red, Red, Red});
    struct Case {
        MeshData mesh;
        int triangles;
    } cases[] = {
        {MeshData::Cube(), 12},
        {MeshData::Quad(), 2},
        {MeshData::ExtrudedSprite(one), 12},            // front, back and four sides
        {MeshData::ExtrudedSprite(pair), 16},           // no face between the two pixels
        {MeshData::ExtrudedSprite(holed), 4 + 24 + 8},  // 12 outer and 4 inner sides
        {MeshData::Sphere(8, 12), 2 * 8 * 12 - 2 * 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mesh.triangleCount(), c.triangles);
        for (size_t i = 0; i < c.mesh.indices.size(); i += 3) {
            const MeshVertex& a = c.mesh.vertices[c.mesh.indices[i]];
            const MeshVertex& b = c.mesh.vertices[c.mesh.indices[i + 1]];
            const MeshVertex& d = c.mesh.vertices[c.mesh.indices[i + 2]];
            // Counter-clockwise on screen for a camera looking along +Z means the cross product
            // points into the surface.
            const Vec3 cross = glm::cross(b.position - a.position, d.position - a.position);
            EXPECT_LT(glm::dot(cross, a.normal), 0) << "triangle " << i / 3;
        }
    }
}

TEST_F(RenderTest, CanvasesDrawOverTheSceneInSortOrder) {
    MakeCamera(false);
    MakeMesh(MeshKind::Cube, {0, 0, 0}, {1, 1, 1, 1});
    Canvas* top = MakeCanvas(1);
    Canvas* bottom = MakeCanvas(0);
    Stretched(top, {0, 0}, {0.5f, 1})->gameObject().AddComponent<Image>()->color = {0, 0, 1, 1};
    Stretched(bottom)->gameObject().AddComponent<Image>()->color = {1, 0, 0, 1};
    // Within a canvas, later siblings cover earlier ones.
    Stretched(bottom, {0, 0}, {1, 0.25f})->gameObject().AddComponent<Image>()->color = {0, 1, 0, 1};
    const PixelImage image = Draw();
    ExpectPixel(image, 10, Height / 2, {0, 0, 255});
    ExpectPixel(image, Width - 10, Height / 2, {255, 0, 0});
    ExpectPixel(image, Width - 10, 10, {0, 255, 0});
    ExpectPixel(image, 10, 10, {0, 0, 255});
}

TEST_F(RenderTest, FilledImagesShowTheirFillAmount) {
    Canvas* canvas = MakeCanvas();
    Image* image = Stretched(canvas)->gameObject().AddComponent<Image>();
    image->imageType = ImageType::Filled;
    struct Probe {
        float x, y;  // as fractions of the screen
        bool isFilled;
    };
    struct Case {
        FillMethod method;
        int origin;
        bool isClockwise;
        float amount;
        std::vector<Probe> probes;
    } cases[] = {
        {FillMethod::Horizontal, 0, true, 0.5f, {{0.2f, 0.5f, true}, {0.8f, 0.5f, false}}},
        {FillMethod::Horizontal, 1, true, 0.25f, {{0.9f, 0.5f, true}, {0.6f, 0.5f, false}}},
        {FillMethod::Vertical, 1, true, 0.25f, {{0.5f, 0.9f, true}, {0.5f, 0.6f, false}}},
        {FillMethod::Vertical, 0, true, 0, {{0.5f, 0.05f, false}}},
        // A quarter turn clockwise from the bottom covers the bottom-left quarter.
        {FillMethod::Radial360,
         0,
         true,
         0.25f,
         {{0.3f, 0.2f, true}, {0.7f, 0.2f, false}, {0.3f, 0.8f, false}}},
        {FillMethod::Radial360, 0, false, 0.25f, {{0.7f, 0.2f, true}, {0.3f, 0.2f, false}}},
        // Three eighths clockwise from the top: the top-right quarter and half the one below.
        {FillMethod::Radial360,
         2,
         true,
         0.375f,
         {{0.7f, 0.8f, true}, {0.9f, 0.4f, true}, {0.6f, 0.1f, false}, {0.3f, 0.8f, false}}},
        {FillMethod::Radial360, 0, true, 1, {{0.1f, 0.9f, true}, {0.9f, 0.1f, true}}},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->isFillClockwise = c.isClockwise;
        image->fillAmount = c.amount;
        const PixelImage pixels = Draw();
        for (const Probe& p : c.probes) {
            const Rgb seen =
                At(pixels, static_cast<int>(p.x * Width), static_cast<int>(p.y * Height));
            EXPECT_EQ(seen.r, p.isFilled ? 255 : 0)
                << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                << c.amount << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(RenderTest, ImagesTurnedHalfAboutAnAxisAreMirrored) {
    Canvas* canvas = MakeCanvas();
    const Sprite leftRight = MakeSprite(2, 1, {Red, Green});
    const Sprite topBottom = MakeSprite(1, 2, {Red, Green});
    Image* image = Stretched(canvas)->gameObject().AddComponent<Image>();
    image->sprite = &leftRight;
    ExpectPixel(Draw(), 10, Height / 2, {255, 0, 0});
    image->transform().SetEulerAngles({0, 180, 0});
    ExpectPixel(Draw(), 10, Height / 2, {0, 255, 0});
    image->sprite = &topBottom;
    image->transform().SetEulerAngles({180, 0, 0});
    const PixelImage pixels = Draw();
    ExpectPixel(pixels, Width / 2, Height - 10, {0, 255, 0});
    ExpectPixel(pixels, Width / 2, 10, {255, 0, 0});
}

// Bounds of the pixels brighter than the background.
struct InkBox {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
};
InkBox FindInk(const PixelImage& image) {
    InkBox box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y)[0] < 128) continue;
            box = {std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x),
                   std::max(box.maxY, y), box.count + 1};
        }
    }
    return box;
}

TEST_F(RenderTest, TextIsDrawnInsideItsRectangleByAlignment) {
    Canvas* canvas = MakeCanvas();
    Text* text = Stretched(canvas)->gameObject().AddComponent<Text>();
    text->text = "Hi";
    text->fontSize = 480;  // 40 pixels: the screen is 1/12 of the reference width
    text->color = {1, 1, 1, 1};
    text->alignment = TextAlignment::UpperLeft;
    InkBox ink = FindInk(Draw());
    ASSERT_GT(ink.count, 50);
    const InkBox upperLeft = ink;
    EXPECT_LT(ink.maxX, Width / 2 + 15);
    EXPECT_GT(ink.minY, Height / 2);
    EXPECT_LT(ink.minX, 12);
    text->alignment = TextAlignment::LowerRight;
    ink = FindInk(Draw());
    EXPECT_GT(ink.minX, Width / 2 - 15);
    EXPECT_LT(ink.maxY, Height / 2);
    EXPECT_GT(ink.maxX, Width - 12);
    // A text too wide for its rectangle wraps onto more lines.
    text->text = "Hi Hi Hi";
    text->alignment = TextAlignment::UpperLeft;
    const InkBox oneLine = upperLeft;
    const InkBox wrapped = FindInk(Draw());
    EXPECT_LT(wrapped.minY, oneLine.minY - 30);
    EXPECT_LT(wrapped.maxX, Width);
}

TEST_F(RenderTest, AnOutlineRingsTheGlyphsAndLiesUnderThem) {
    Canvas* canvas = MakeCanvas();
    Text* text = Stretched(canvas)->gameObject().AddComponent<Text>();
    text->text = "Hi";
    text->fontSize = 480;
    text->color = {1, 1, 1, 1};
    text->alignment = TextAlignment::MiddleCenter;
    const InkBox plain = FindInk(Draw());
    text->outlineColor = {0, 1, 0, 1};
    text->outlineWidth = 36;  // 3 pixels
    const PixelImage outlined = Draw();
    const InkBox white = FindInk(outlined);
    EXPECT_EQ(white.count, plain.count) << "the glyphs are drawn over their outline";
    InkBox green;
    for (int y = 0; y < outlined.height; ++y) {
        for (int x = 0; x < outlined.width; ++x) {
            const Rgb p = At(outlined, x, y);
            if (p.g < 128 || p.r >= 128) continue;
            green = {std::min(green.minX, x), std::min(green.minY, y), std::max(green.maxX, x),
                     std::max(green.maxY, y), green.count + 1};
        }
    }
    EXPECT_GT(green.count, 40);
    for (const auto& [outer, inner] : {std::pair{green.minX, white.minX},
                                       {green.minY, white.minY},
                                       {white.maxX, green.maxX},
                                       {white.maxY, green.maxY}}) {
        EXPECT_NEAR(inner - outer, 3, 1);
    }
}

TEST_F(RenderTest, ABestFitTextShrinksIntoItsRectangleDownToItsMinimum) {
    Canvas* canvas = MakeCanvas();
    // A box of 46 x 32 pixels in the middle of the screen.
    Text* text = Stretched(canvas, {0.25f, 0.4f}, {0.75f, 0.6f})->gameObject().AddComponent<Text>();
    const float left = Width * 0.25f, right = Width * 0.75f;
    const float bottom = Height * 0.4f, top = Height * 0.6f;
    text->text = "8";
    text->fontSize = 300;  // 25 pixels
    text->color = {1, 1, 1, 1};
    text->alignment = TextAlignment::MiddleCenter;
    text->isBestFit = true;
    const InkBox fitting = FindInk(Draw());
    ASSERT_GT(fitting.count, 20);

    text->text = "8888888";
    text->isBestFit = false;
    const InkBox overflowing = FindInk(Draw());
    EXPECT_LT(overflowing.minX, left - 20) << "too wide for its box at its own size";
    EXPECT_GT(overflowing.maxX, right + 20);

    text->isBestFit = true;
    const InkBox shrunk = FindInk(Draw());
    EXPECT_GE(shrunk.minX, left - 1);
    EXPECT_LE(shrunk.maxX, right + 1);
    EXPECT_GE(shrunk.minY, bottom - 1);
    EXPECT_LE(shrunk.maxY, top + 1);
    EXPECT_GT(shrunk.maxX - shrunk.minX, (right - left) * 0.75f) << "as large as fits";
    EXPECT_LT(shrunk.maxY - shrunk.minY, fitting.maxY - fitting.minY);

    text->minFontSize = 240;  // 20 pixels: still too wide
    const InkBox atMinimum = FindInk(Draw());
    EXPECT_LT(atMinimum.minX, left - 10);
    EXPECT_LT(atMinimum.maxY - atMinimum.minY, fitting.maxY - fitting.minY);

    text->minFontSize = 300;  // no room to shrink: the text keeps its own size
    const InkBox unshrunk = FindInk(Draw());
    EXPECT_EQ(unshrunk.maxY - unshrunk.minY, overflowing.maxY - overflowing.minY);

    text->minFontSize = 10;
    text->text = "8";  // fits at its own size again
    const InkBox again = FindInk(Draw());
    EXPECT_EQ(again.maxY - again.minY, fitting.maxY - fitting.minY);
}

// Texts are laid out once and kept between frames: after each change to what decides the layout,
// the frame shows what a renderer that never saw the text before draws.
TEST_F(RenderTest, AKeptTextLayoutFollowsEachChangeToWhatLaysItOut) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = Stretched(canvas, {0.1f, 0.3f}, {0.9f, 0.7f});
    Text* text = rect->gameObject().AddComponent<Text>();
    text->text = "Hi";
    text->fontSize = 240;
    text->color = {1, 1, 1, 1};
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"text", [&] { text->text = "Hi Hi Hi"; }},
        {"font size", [&] { text->fontSize = 300; }},
        {"style", [&] { text->fontStyle = FontStyle::Bold; }},
        {"alignment", [&] { text->alignment = TextAlignment::LowerRight; }},
        {"line spacing", [&] { text->lineSpacing = 1.5f; }},
        {"wrapping", [&] { text->isWrapping = false; }},
        {"best fit", [&] { text->isBestFit = true; }},
        {"minimum size", [&] { text->minFontSize = 280; }},
        {"rectangle",
         [&] {
             rect->anchorMax = {0.7f, 0.8f};
         }},
        {"canvas scale",
         [&] {
             canvas->GetComponent<CanvasScaler>()->referenceResolution = {900, 1600};
         }},
    };
    PixelImage before = Draw();
    for (const auto& [name, change] : changes) {
        change();
        const PixelImage kept = Draw();
        EXPECT_GT(DifferingPixels(before, kept), 0) << name << " shows";
        renderer = std::make_unique<Renderer>(engine);
        const PixelImage fresh = Draw();
        EXPECT_EQ(DifferingPixels(kept, fresh, 0), 0) << name;
        before = fresh;
    }
}

TEST_F(RenderTest, WorldLabelsAreDrawnAtTheirObjects) {
    MakeCamera(false);
    TextLabel* label = engine.CreateObject("Label")->AddComponent<TextLabel>();
    label->text = "+25";
    label->color = {1, 1, 1, 1};
    label->fontSize = 10;  // a line one unit high
    label->transform().SetPosition({0, 2, 0});
    const InkBox ink = FindInk(Draw());
    ASSERT_GT(ink.count, 20);
    const Vec3 at = Camera::main()->WorldToScreenPoint({0, 2, 0});
    EXPECT_LT(ink.minX, at.x);
    EXPECT_GT(ink.maxX, at.x);
    EXPECT_LT(ink.minY, at.y);
    EXPECT_GT(ink.maxY, at.y);
    // One unit high at distance 10 with a 60 degree view of 160 pixels: about 14 pixels.
    EXPECT_NEAR(ink.maxY - ink.minY, 11, 5);
    // A new text shows in the next frame, moved or not.
    label->text = "+25000";
    const InkBox wider = FindInk(Draw());
    EXPECT_GT(wider.maxX - wider.minX, (ink.maxX - ink.minX) * 1.5f);
    label->transform().SetPosition({0, 0, 0});
    EXPECT_LT(FindInk(Draw()).maxY, wider.minY);
    label->gameObject().SetActive(false);
    EXPECT_EQ(FindInk(Draw()).count, 0);
    // Shown again with another text, as a reward text is, it shows that text.
    label->text = "+2";
    label->gameObject().SetActive(true);
    const InkBox again = FindInk(Draw());
    ASSERT_GT(again.count, 10);
    EXPECT_LT(again.maxX - again.minX, (wider.maxX - wider.minX) * 0.6f);
}

// Texts take their fonts from the content, as its fonts/fonts.json names them: regular text set in
// the bold font shows as much ink as bold text; a style the content names no font for draws nothing
// and says so once.
TEST_F(RenderTest, TextsAreDrawnInTheFontsTheContentNames) {
    Canvas* canvas = MakeCanvas();
    Text* text = Stretched(canvas)->gameObject().AddComponent<Text>();
    text->text = "Hi";
    text->fontSize = 480;
    text->color = {1, 1, 1, 1};
    const int regular = FindInk(Draw()).count;
    text->fontStyle = FontStyle::Bold;
    const int bold = FindInk(Draw()).count;
    ASSERT_GT(bold, regular * 1.2);

    text->fontStyle = FontStyle::Normal;
    UseFonts("DejaVuSans-Bold", "");
    renderer = std::make_unique<Renderer>(engine);
    EXPECT_EQ(FindInk(Draw()).count, bold);
    LogCapture log;
    text->fontStyle = FontStyle::Bold;
    EXPECT_EQ(FindInk(Draw()).count, 0);
    text->fontSize = 240;
    EXPECT_EQ(FindInk(Draw()).count, 0);
    EXPECT_EQ(log.Count("no font for bold text: the content's fonts/fonts.json names none"), 1);
}

TEST_F(RenderTest, ScreenEffectDarkensTheCorners) {
    Camera* camera = MakeCamera(false);
    camera->backgroundColor = {1, 1, 1, 1};
    ExpectPixel(Draw(), 0, 0, {255, 255, 255});
    Renderer::SetScreenEffect(true);
    const PixelImage image = Draw();
    EXPECT_LT(At(image, 0, 0).r, 160);
    EXPECT_GT(At(image, Width / 2, Height / 2).r, 250);
}

TEST_F(RenderTest, ScreenshotsAreWrittenTopRowFirst) {
    Canvas* canvas = MakeCanvas();
    Stretched(canvas, {0, 0.5f}, {1, 1})->gameObject().AddComponent<Image>()->color = {1, 0, 0, 1};
    const PixelImage image = Draw();
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("render_test_" + std::to_string(getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(PngWriter::Write(file, image.width, image.height, image.rgba, &error)) << error;
    int width = 0, height = 0, channels = 0;
    uint8_t* png = stbi_load(file.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(width, Width);
    EXPECT_EQ(height, Height);
    EXPECT_EQ(png[0], 255);                                            // first row: the top, red
    EXPECT_EQ(png[(static_cast<size_t>(Height - 1) * Width) * 4], 0);  // last row: black
    stbi_image_free(png);
    std::filesystem::remove(file);
    EXPECT_FALSE(PngWriter::Write("/nonexistent-folder/shot.png", image.width, image.height,
                                  image.rgba, &error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
}

// Records the application notifications it receives.
struct PauseProbe : Component {
    std::vector<bool> pauses;
    void OnApplicationPause(bool isPaused) override { pauses.push_back(isPaused); }
};

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

TEST(EventPumpTest, LifecycleEventsPauseResumeAndQuitOnce) {
    Engine engine;
    PauseProbe* probe = engine.CreateObject("probe")->AddComponent<PauseProbe>();
    EventPump pump(engine, nullptr, nullptr);
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    pump.Handle(background);
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));  // the same pause, from the window
    EXPECT_TRUE(pump.isPaused());
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    pump.Handle(foreground);
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine.isQuitRequested());
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(engine.isQuitRequested());
}

TEST(EventPumpTest, FingerEventsReachTheInputServiceInPixels) {
    Engine engine;
    Input input(engine);
    Screen::SetSize(100, 200);
    EventPump pump(engine, &input, nullptr);
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.fingerId = 7;
    down.tfinger.x = 0.25f;
    down.tfinger.y = 0.25f;  // SDL counts from the top
    pump.Handle(down);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pump.Handle(quit);
    engine.Frame(0.02f);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, 25);
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.y, 150);
    EXPECT_TRUE(engine.isQuitRequested());
    Screen::Reset();
}

// Two layers of touching lit blocks, 16 x 8 each, across the corner where four chunks meet, seen at
// an angle so that the sides of a hole show.
class ChunkedFieldTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        MakeCamera(false)->transform().SetPosition({-4, 3, -24});
        for (int layer = 0; layer < 2; ++layer) {
            for (int i = 0; i < 128; ++i) {
                MeshRenderer* block = MakeMesh(MeshKind::Cube, {i % 16 - 8, i / 16 - 4, layer},
                                               {1, 1, 1, 1}, layer == 0 ? &checker : &speckle);
                block->isLit = true;
                blocks.push_back(block);
            }
        }
    }
    // A block of the front layer.
    GameObject& Front(int x, int y) { return blocks[(y + 4) * 16 + x + 8]->gameObject(); }
    // The chunks built in the frames up to the one in which every unchanged mesh is merged.
    int ChunksBuiltSettling() {
        int built = 0;
        for (int i = 0; i <= StaticMeshes::StillFrames; ++i) {
            Draw();
            built += renderer->stats().chunksBuilt;
        }
        return built;
    }

    const Sprite checker = MakeSprite(2, 2, {Red, Green, Blue, White});
    const Sprite speckle = MakeSprite(2, 1, {0x7A4A2AFF, 0x402010FF});
    std::vector<MeshRenderer*> blocks;
};

TEST_F(ChunkedFieldTest, AChangeBuildsOnlyTheChunksOfTheBlocksItTouches) {
    struct Case {
        const char* name;
        int x, y;
        int chunks;  // the block's, its neighbours' in front, the one behind it
    } cases[] = {
        {"inside a chunk", -5, -2, 2},
        {"beside the edge of a chunk", -1, -2, 3},
        {"at the corner of four chunks", -1, -1, 4},
    };
    DrawSettled();
    for (const Case& c : cases) {
        GameObject& block = Front(c.x, c.y);
        block.SetActive(false);
        Draw();
        EXPECT_EQ(renderer->stats().chunksBuilt, c.chunks) << c.name << ", hidden";
        block.SetActive(true);
        EXPECT_EQ(ChunksBuiltSettling(), c.chunks) << c.name << ", shown again";
    }
    Draw();
    EXPECT_EQ(renderer->stats().chunksBuilt, 0) << "a still frame";
}

// Blocks of many sprites of one size (more than the first room in their array), colours and
// lights, laid into sheets, against the same faces drawn separately.
TEST_F(ChunkedFieldTest, SheetsLookAsTheSeparateFacesInFarFewerTriangles) {
    std::vector<Sprite> sprites;
    for (uint32_t k = 0; k < 6; ++k) {
        sprites.push_back(MakeSprite(2, 2, {Red, 0x203040FF + (k << 16), Blue, White - (k << 8)}));
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        blocks[i]->sprite = &sprites[(i * 7 + i / 16) % sprites.size()];
        blocks[i]->color = {1, 0.6f + 0.1f * static_cast<float>(i % 4), 1, 1};
        blocks[i]->isLit = i % 5 != 0;
    }
    Front(2, 1).SetActive(false);  // a hole, whose sides show
    const PixelImage sheets = DrawSettled();
    const int64_t sheetTriangles = renderer->stats().triangles;
    renderer->SetSheets(false);
    const PixelImage faces = DrawSettled();
    EXPECT_LT(sheetTriangles * 4, renderer->stats().triangles);
    ExpectSameButEdges(faces, sheets);
    renderer->SetSheets(true);
    EXPECT_EQ(DifferingPixels(DrawSettled(), sheets, 0), 0) << "built again";
}

// Cubes far off or nowhere stay out of the sheets and leave the field as it is.
TEST_F(ChunkedFieldTest, CubesFarOffOrNowhereLeaveTheSheetsAsTheyAre) {
    const PixelImage field = DrawSettled();
    const float nowhere = std::numeric_limits<float>::quiet_NaN();
    for (Vec3 position : {Vec3(3e9f, 0, 1), Vec3(-1e30f, 5e8f, 4), Vec3(nowhere, 0, 1),
                          Vec3(4194303.5f, -4194303.5f, 2)}) {
        MakeMesh(MeshKind::Cube, position, {1, 1, 1, 1}, &checker);
    }
    EXPECT_EQ(DifferingPixels(DrawSettled(), field, 0), 0);
}

TEST_F(ChunkedFieldTest, AChangedBlockShowsInTheSheetsOnceItJoinsThemAgain) {
    const Sprite stripes = MakeSprite(2, 2, {Green, Green, Blue, Blue});
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"recoloured",
         [&] {
             blocks[40]->color = {0.3f, 1, 0.3f, 1};
         }},
        {"new sprite", [&] { blocks[70]->sprite = &stripes; }},
        {"unlit", [&] { blocks[90]->isLit = false; }},
        {"taken away", [&] { Front(-3, 2).SetActive(false); }},
        {"put back", [&] { Front(-3, 2).SetActive(true); }},
        {"moved to the back",
         [&] {
             blocks[20]->transform().SetPosition({4, -4, 2});
         }},
    };
    DrawSettled();
    for (const Case& c : cases) {
        const PixelImage before = DrawSettled();
        c.change();
        const PixelImage after = DrawSettled();
        // Both sprite sizes' sheets, and nothing drawn on its own.
        EXPECT_EQ(renderer->stats().batches, 2) << c.name;
        EXPECT_GT(DifferingPixels(before, after), 0) << c.name;
        ExpectSameButEdges(DrawInstanced(), after, c.name);
    }
}

TEST_F(ChunkedFieldTest, AfterManyChangesTheFieldLooksAsBuiltAfresh) {
    for (int k = 0; k < 60; ++k) {
        GameObject& block = blocks[(k * 37) % blocks.size()]->gameObject();
        switch (k % 4) {
            case 0:
            case 1:
                block.SetActive(!block.activeSelf());
                break;
            case 2:  // in front of the field, often into another chunk
                block.transform().SetPosition({k % 16 - 8, k % 8 - 4, -1 - k / 16});
                break;
            case 3:
                blocks[(k * 11) % blocks.size()]->color = {0.5f, 1, 0.5f, 1};
                break;
        }
        // Now and then long enough still for the changed blocks to join again.
        if (k % 10 == 9) {
            DrawSettled();
        } else {
            Draw();
        }
    }
    const PixelImage changed = DrawSettled();
    const int64_t changedTriangles = renderer->stats().triangles;
    renderer->SetStaticBatching(false);
    renderer->SetStaticBatching(true);
    const PixelImage afresh = DrawSettled();
    EXPECT_EQ(renderer->stats().triangles, changedTriangles);
    EXPECT_EQ(DifferingPixels(changed, afresh), 0);
}

}  // namespace
