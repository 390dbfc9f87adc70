// Headless runs of the program that draw: a small scene of its own (two cubes, one with a
// pixel-art sprite, and an interface bar) written to a PNG with --screenshot at --size, probed at
// known pixels; the size option's limits; and plain headless runs that need no display at all.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/RunPickfall.h"

namespace {

namespace fs = std::filesystem;

using fixtures::ProgramRun;

struct Png {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The pixel at (x, y) with y from the bottom, as screen points count.
    std::array<int, 3> At(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

// An orthographic camera of size 2 on a 108 x 192 screen: 48 pixels per unit, the origin at the
// centre (54, 96). A red cube on the left, a cube with a 2 x 2 sprite on the right, a blue bar
// over the bottom fifth of the screen.
constexpr const char* Scene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "isOrthographic": true, "orthographicSize": 2,
                   "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}]},
  {"name": "RedBlock", "position": [-0.6, 0.8, 0], "scale": [0.8, 0.8, 0.8],
   "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [1, 0, 0], "isLit": false}]},
  {"name": "SpriteBlock", "position": [0.6, 0.8, 0], "scale": [0.8, 0.8, 0.8],
   "components": [{"type": "MeshRenderer", "mesh": "Cube", "sprite": "quarters", "isLit": false}]},
  {"name": "Canvas",
   "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}, {"type": "RectTransform"}],
   "children": [
     {"name": "Bar", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.2], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0, 0, 1]}]}]}
]})";

constexpr const char* QuartersSprite = R"({"palette": {"r": "#ff0000", "g": "#00ff00",
  "b": "#0000ff", "w": "#ffffff"}, "rows": ["rg", "bw"]})";

class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               ("pickfall-shot-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "content" / "scenes");
        fs::create_directories(root / "content" / "sprites");
        fs::create_directories(root / "data");
        const fs::path project = fs::path(PICKFALL_SOURCE_DIR) / "content" / "project.json";
        if (fs::exists(project)) {
            fs::copy_file(project, root / "content" / "project.json");
        } else {
            Write("content/project.json", R"({"layers": ["Default"], "tags": ["Untagged"]})");
        }
        Write("content/scenes/Shot.json", Scene);
        Write("content/sprites/quarters.json", QuartersSprite);
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(root / name, std::ios::binary) << text;
    }

    // Runs the program headless on the test content with `args`; standard error is the log.
    ProgramRun Pickfall(const std::string& args, const std::string& environment = "",
                        bool isHeadless = true) const {
        return fixtures::RunPickfall((isHeadless ? "--headless" : "") +
                                         std::string(" --content '") + (root / "content").string() +
                                         "' --data-dir '" + (root / "data").string() +
                                         "' --scene Shot " + args,
                                     environment);
    }

    Png Load(const fs::path& file) const {
        Png png;
        int channels = 0;
        uint8_t* pixels = stbi_load(file.c_str(), &png.width, &png.height, &channels, 4);
        if (!pixels) return png;
        png.rgba.assign(pixels, pixels + static_cast<size_t>(png.width) * png.height * 4);
        stbi_image_free(pixels);
        return png;
    }

    fs::path root;
};

TEST_F(ScreenshotTest, TheScreenshotShowsTheScenesObjectsWhereTheCameraSeesThem) {
    const fs::path shot = root / "shot.png";
    const ProgramRun run =
        Pickfall("--frames 3 --size 108x192 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(run.status, 0) << run.log;
    const Png png = Load(shot);
    ASSERT_EQ(png.width, 108) << run.log;
    ASSERT_EQ(png.height, 192);
    using Rgb = std::array<int, 3>;
    struct Probe {
        int x, y;
        Rgb color;
        const char* what;
    } probes[] = {
        {25, 134, {255, 0, 0}, "the red block"},
        {73, 144, {255, 0, 0}, "the sprite's top-left quarter"},
        {92, 144, {0, 255, 0}, "the sprite's top-right quarter"},
        {73, 125, {0, 0, 255}, "the sprite's bottom-left quarter"},
        {92, 125, {255, 255, 255}, "the sprite's bottom-right quarter"},
        {54, 80, {0, 0, 0}, "the background"},
        {54, 10, {0, 0, 255}, "the interface bar"},
        {2, 36, {0, 0, 255}, "the bar's top-left end"},
    };
    for (const Probe& p : probes) EXPECT_EQ(png.At(p.x, p.y), p.color) << p.what;
}

TEST_F(ScreenshotTest, ALandscapeSizeDrawsTheGameInACentredPortraitAreaWithBars) {
    const fs::path shot = root / "wide.png";
    const ProgramRun run =
        Pickfall("--frames 3 --size 384x192 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(run.status, 0) << run.log;
    const Png png = Load(shot);
    ASSERT_EQ(png.width, 384) << run.log;
    ASSERT_EQ(png.height, 192);
    // The 108 x 192 layout of the portrait run, moved right by the 138-pixel bar.
    using Rgb = std::array<int, 3>;
    EXPECT_EQ(png.At(138 + 25, 134), (Rgb{255, 0, 0})) << "the red block";
    EXPECT_EQ(png.At(138 + 92, 144), (Rgb{0, 255, 0})) << "the sprite's top-right quarter";
    for (int x : {138, 138 + 54, 138 + 107}) {
        EXPECT_EQ(png.At(x, 10), (Rgb{0, 0, 255})) << "the interface bar spans the area at " << x;
    }
    for (int x : {0, 137, 246, 383}) {
        EXPECT_EQ(png.At(x, 10), (Rgb{0, 0, 0})) << "the bars beside the area at " << x;
    }
}

TEST_F(ScreenshotTest, TheDefaultSizeIsPortraitFullHd) {
    const fs::path shot = root / "big.png";
    const ProgramRun run = Pickfall("--frames 1 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(run.status, 0) << run.log;
    const Png png = Load(shot);
    EXPECT_EQ(png.width, 1080);
    EXPECT_EQ(png.height, 1920);
    // Ten times the pixels of the small run: the red block's middle scales with them.
    EXPECT_EQ(png.At(250, 1340), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(ScreenshotTest, AnUnwritableScreenshotFailsTheRun) {
    const ProgramRun run = Pickfall("--frames 1 --size 16x16 --screenshot '" +
                                    (root / "missing/shot.png").string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.log.find("error: cannot write"), std::string::npos) << run.log;
}

TEST_F(ScreenshotTest, SizesOutsideOneTo8192AreUsageErrors) {
    for (const char* size : {"0x100", "100x0", "8193x100", "100x8193", "-5x10", "100", "x100",
                             "100x", "10x10x10", "axb", "1.5x2"}) {
        const ProgramRun run = Pickfall(std::string("--frames 1 --size ") + size);
        EXPECT_EQ(run.status, 2) << size << "\n" << run.log;
        EXPECT_NE(run.log.find("error: --size"), std::string::npos) << size << "\n" << run.log;
    }
    EXPECT_EQ(Pickfall("--frames 1 --size 8192x1").status, 0);
    EXPECT_EQ(Pickfall("--frames 1 --screenshot").status, 2);
}

TEST_F(ScreenshotTest, HeadlessRunsWithoutAScreenshotNeedNoDisplay) {
    // With a video driver that does not exist any use of SDL's video would fail the run.
    const ProgramRun run = Pickfall("--frames 5", "SDL_VIDEODRIVER=no-such-driver");
    EXPECT_EQ(run.status, 0) << run.log;
    // A screenshot run draws offscreen whatever the environment names.
    const fs::path shot = root / "shot.png";
    const ProgramRun drawn = Pickfall(
        "--frames 1 --size 108x192 --screenshot '" + shot.string() + "'", "SDL_VIDEODRIVER=x11");
    EXPECT_EQ(drawn.status, 0) << drawn.log;
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(ScreenshotTest, AWindowRunWithoutADisplayFailsWithAnError) {
    struct Case {
        const char* what;
        std::string environment;
        const char* reason;
    };
    const Case cases[] = {
        // SDL's dummy driver, asked for, has windows but no OpenGL.
        {"the dummy driver", "SDL_VIDEODRIVER=dummy", ""},
        // A display that does not answer: SDL would go on to its offscreen driver and the game
        // would play, frame limit or not, in a window no one sees.
        {"no display answering", "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:64999",
         "no display could be reached (DISPLAY=:64999)"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Pickfall("--frames 30", c.environment, false);
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.log;
        EXPECT_NE(run.log.find("error: cannot open a window"), std::string::npos) << c.what << "\n"
                                                                                  << run.log;
        EXPECT_NE(run.log.find(c.reason), std::string::npos) << c.what << "\n" << run.log;
    }
}

// A screenshot the disk refuses is a failed run with an error naming the file: a device that
// is always full, and a disk that fills part-way, which leaves an earlier screenshot as it was
// and no cut-short or temporary file beside it.
TEST_F(ScreenshotTest, AScreenshotTheDiskRefusesFailsTheRun) {
    const ProgramRun full = Pickfall("--frames 1 --size 16x16 --screenshot /dev/full");
    EXPECT_EQ(full.status, 1) << full.log;
    EXPECT_NE(full.log.find("error: cannot write /dev/full"), std::string::npos) << full.log;

    const fs::path shots = root / "shots";
    fs::create_directories(shots);
    Write("shots/shot.png", "the earlier screenshot");
    // The shell lets no file grow past a block, and the program is not stopped by the signal
    // that comes with it: writes past the limit fail as on a full disk.
    const ProgramRun cut =
        Pickfall("--frames 1 --screenshot '" + (shots / "shot.png").string() + "'",
                 "ulimit -f 1; trap '' XFSZ;");
    EXPECT_EQ(cut.status, 1) << cut.log;
    EXPECT_NE(cut.log.find("error: cannot write " + (shots / "shot.png").string()),
              std::string::npos)
        << cut.log;
    std::ifstream in(shots / "shot.png", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the earlier screenshot");
    EXPECT_EQ(std::distance(fs::directory_iterator(shots), fs::directory_iterator()), 1);
}

}  // namespace
