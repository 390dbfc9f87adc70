// The program's options and its stop before play on bad content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fixtures/RunPickfall.h"

namespace {

namespace fs = std::filesystem;
using fixtures::RunPickfall;

TEST(ProgramTest, BadOptionsAreUsageErrors) {
    const char* cases[] = {
        "--bogus",          "--headless --frames",   "--headless --frames -3",
        "--headless --dt 0", "--headless --dt abc",  "--headless --seed -1",
        "--headless",       "--headless --size 10x", "--headless --data-dir",
        "--headless --frames 5 --autoplay --script s.json",
        "--headless --until LevelWin,,LevelFailed", "--headless --until LevelWin,",
    };
    for (const char* args : cases) {
        const auto run = RunPickfall(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.log.find("error: "), std::string::npos) << args;
        EXPECT_NE(run.log.find("usage: pickfall"), std::string::npos) << args;
    }
}

TEST(ProgramTest, ShippedContentPassesTheCheck) {
    const auto run = RunPickfall("--check-content");
    EXPECT_EQ(run.status, 0) << run.log;
}

TEST(ProgramTest, BadContentStopsBeforePlayNamingFileAndPointer) {
    const fs::path root = fs::temp_directory_path() / ("pickfall-bad-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "content" / "scenes");
    fs::copy_file(fs::path(PICKFALL_SOURCE_DIR) / "content" / "project.json",
                  root / "content" / "project.json");
    std::ofstream(root / "content" / "scenes" / "Loading.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})";

    for (const char* mode : {"--check-content", "--headless --frames 5"}) {
        const auto run = RunPickfall(std::string(mode) + " --content '" +
                                     (root / "content").string() + "'");
        EXPECT_EQ(run.status, 1) << mode;
        EXPECT_NE(run.log.find("content/scenes/Loading.json: /objects/0/components/0"),
                  std::string::npos)
            << run.log;
        EXPECT_EQ(run.log.find("scene Loading loaded"), std::string::npos) << run.log;
    }
    fs::remove_all(root);
}

TEST(ProgramTest, UntilStopsAfterTheEventAndFailsWhenItNeverComes) {
    const fs::path data = fs::temp_directory_path() / ("pickfall-until-" + std::to_string(getpid()));
    const std::string common = "--headless --data-dir '" + data.string() + "' ";
    const auto reached = RunPickfall(common + "--until scene:Level1");
    EXPECT_EQ(reached.status, 0) << reached.log;
    EXPECT_NE(reached.log.find("scene Level1 loaded"), std::string::npos);

    // The first of several ids ends the run.
    const auto either = RunPickfall(common + "--until NeverSent,scene:Level1");
    EXPECT_EQ(either.status, 0) << either.log;
    EXPECT_NE(either.log.find("scene Level1 loaded"), std::string::npos);

    const auto missed = RunPickfall(common + "--until NeverSent --frames 20");
    EXPECT_EQ(missed.status, 1);
    EXPECT_NE(missed.log.find("error: --until NeverSent: not seen within 20 frames"),
              std::string::npos)
        << missed.log;
    fs::remove_all(data);
}

}  // namespace
