// The guided first level as the program shows it: headless screenshots of its three steps on a
// fresh data folder, probed where the buy and play buttons and the field are, and the same start
// screen without the guide once a run has pressed play and the program starts again.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/RunPickfall.h"

namespace {

namespace fs = std::filesystem;

using Rgb = std::array<int, 3>;

// Probes on a 1080 x 1920 screen (from the bottom-left), clear of texts, icons and the hand: the
// left end of the buy button, the left end of the play button, and the first level's fixed
// block in the middle of its top row (a random block would differ between runs).
constexpr int BuyX = 65, PlayX = 575, ButtonY = 295;
constexpr int FieldX = 540, FieldY = 1470;

// A level-1 start screen: the level is set up and shown.
constexpr const char* StartScript = R"([{"wait": "LevelInit"}, {"frames": 10}])";
// Two tools bought: the second step. Seed 1 puts them into slots 4 and 5.
constexpr const char* BoughtScript =
    R"([{"wait": "LevelInit"}, {"tap": "ButtonBuyTool"}, {"tap": "ButtonBuyTool"},
        {"frames": 18}])";
constexpr const char* MergedScript =
    R"([{"wait": "LevelInit"}, {"tap": "ButtonBuyTool"}, {"tap": "ButtonBuyTool"}, {"frames": 3},
        {"drag": ["Slot4", "Slot5"], "frames": 10}, {"frames": 45},
        {"tap": "ButtonCloseToolUnlock"}, {"frames": 12}])";
constexpr const char* PlayedScript =
    R"([{"wait": "LevelInit"}, {"tap": "ButtonBuyTool"}, {"tap": "ButtonPlay"},
        {"wait": "LevelStart"}, {"frames": 2}])";

class GuideScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               ("pickfall-guide-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the script on the data folder `data` and returns the probes of its last frame: buy,
    // play, field.
    std::array<Rgb, 3> Shot(const std::string& data, const std::string& name,
                            const std::string& script) {
        const fs::path scriptFile = root / (name + ".json");
        const fs::path shot = root / (name + ".png");
        std::ofstream(scriptFile) << script;
        const fixtures::ProgramRun run = fixtures::RunPickfall(
            "--headless --seed 1 --data-dir '" + (root / data).string() + "' --script '" +
            scriptFile.string() + "' --frames 400 --screenshot '" + shot.string() + "'");
        EXPECT_EQ(run.status, 0) << run.log;
        int width = 0, height = 0, channels = 0;
        uint8_t* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
        if (!pixels) {
            ADD_FAILURE() << "no screenshot " << shot << "\n" << run.log;
            return {};
        }
        auto at = [&](int x, int y) {
            const uint8_t* p = pixels + (static_cast<size_t>(height - 1 - y) * width + x) * 3;
            return Rgb{p[0], p[1], p[2]};
        };
        const std::array<Rgb, 3> probes = {at(BuyX, ButtonY), at(PlayX, ButtonY),
                                           at(FieldX, FieldY)};
        stbi_image_free(pixels);
        return probes;
    }

    static int Brightness(const Rgb& rgb) { return rgb[0] + rgb[1] + rgb[2]; }

    fs::path root;
};

TEST_F(GuideScenarioTest, EachStepKeepsItsControlBrightAndTheGuideIsGoneAfterPlay) {
    // The start screen of a player the guide is done with, for reference.
    const std::array<Rgb, 3> plain = [&] {
        fs::create_directories(root / "done");
        std::ofstream(root / "done" / "prefs.json") << R"({"guide done": {"int": 1}})";
        return Shot("done", "plain", StartScript);
    }();
    const auto [plainBuy, plainPlay, plainField] = plain;

    const auto [buyBuy, buyPlay, buyField] = Shot("buy", "buy", StartScript);
    EXPECT_EQ(buyBuy, plainBuy) << "the buy button stays bright";
    EXPECT_LT(Brightness(buyPlay) * 2, Brightness(plainPlay)) << "the play button is dimmed";
    EXPECT_LT(Brightness(buyField) * 2, Brightness(plainField)) << "the field is dimmed";

    const auto [dragBuy, dragPlay, dragField] = Shot("drag", "drag", BoughtScript);
    EXPECT_LT(Brightness(dragBuy) * 2, Brightness(plainBuy));
    EXPECT_LT(Brightness(dragField) * 2, Brightness(plainField));

    const auto [playBuy, playPlay, playField] = Shot("play", "play", MergedScript);
    EXPECT_LT(Brightness(playBuy) * 2, Brightness(plainBuy));
    EXPECT_GT(playPlay[1], 150) << "the play button is bright and available (green)";
    EXPECT_GT(Brightness(playPlay), Brightness(dragPlay) * 2);

    // Play pressed in the guide's level; the program starts again on the same data.
    Shot("buy", "played", PlayedScript);
    EXPECT_EQ(Shot("buy", "again", StartScript), plain) << "the guide never shows again";
}

}  // namespace
