// The save files against whatever may lie in the data folder: nesting deep enough to exhaust the
// stack, something other than a regular file in a save's place, and the ends of the float range.
// Each start goes on with a new player or board, and the file is kept aside, never lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/RandomNameGenerator.h"
#include "fixtures/GameTest.h"
#include "game/data/HighScoresData.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveFile.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class SaveFileTest : public fixtures::GameTest {
  protected:
    // Loads both files as a start-up does; true when both came out as new.
    bool LoadBoth() {
        PlayerData player;
        player.SetCoins(7);
        player.Load();
        HighScoresData board;
        board.Load(engine.CreateObject("Names")->AddComponent<engine::RandomNameGenerator>());
        return player.GetCoins() == 0 && board.items.size() == 10;
    }
};

TEST_F(SaveFileTest, WhatCannotBeReadSafelyIsKeptAsideAndTheGameStartsAnew) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"nested arrays",
         [](const fs::path& file) {
             std::ofstream(file) << std::string(100000, '[') << std::string(100000, ']');
         },
         "nested deeper than 256"},
        {"nested objects",
         [](const fs::path& file) {
             std::ofstream out(file);
             for (int i = 0; i < 100000; ++i) out << R"({"items":)";
             out << std::string(100000, '}');
         },
         "nested deeper than 256"},
        {"a named pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "named pipe"},
        {"a link to an endless device",
         [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, "device"},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }, "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {PlayerData::FileName, HighScoresData::FileName}) {
            c.make(DataFile(name));
        }
        engine::LogCapture log;
        EXPECT_TRUE(LoadBoth());
        ASSERT_EQ(log.Lines().size(), 2u);
        for (const char* name : {PlayerData::FileName, HighScoresData::FileName}) {
            const std::string bad = std::string(name) + ".bad";
            EXPECT_EQ(log.Count(DataFile(name).string() + " is damaged"), 1) << name;
            EXPECT_EQ(log.Count(c.fault), 2) << log.Lines()[0].text;
            EXPECT_EQ(log.Count("kept as " + DataFile(bad).string()), 1) << name;
            EXPECT_FALSE(fs::exists(fs::symlink_status(DataFile(name)))) << name;
            EXPECT_TRUE(fs::exists(fs::symlink_status(DataFile(bad)))) << name;
            fs::remove_all(DataFile(bad));
        }
    }
}

// The game reads back every value it writes, at the ends of the float range too: the largest
// float's shortest text lies just above it, and infinity is saved as the largest float.
TEST_F(SaveFileTest, CoinsAtTheEndsOfTheFloatRangeSurviveSaveAndLoad) {
    const float largest = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float coins;
        float loaded;
    };
    const Case cases[] = {{largest, largest}, {inf, largest}, {-inf, -largest}, {1e-45f, 1e-45f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        PlayerData player;
        player.SetCoins(c.coins);
        player.SetMoney(c.coins);
        ASSERT_TRUE(player.Save());
        PlayerData loaded;
        engine::LogCapture log;
        loaded.Load();
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        EXPECT_EQ(loaded.GetCoins(), c.loaded);
        EXPECT_EQ(loaded.GetMoney(), c.loaded);
    }
    // The text a player's file holds after the largest coins were written by an earlier version.
    WriteDataFile(PlayerData::FileName, R"({"Coins":3.4028234e38,"CurrentLevel":4})");
    PlayerData player;
    player.Load();
    EXPECT_EQ(player.GetCoins(), largest);
    EXPECT_EQ(player.GetCurrentLevel(), 4);
}

// The save records are written straight from their fields, as the dump of their documents, over
// whatever the text held before.
TEST_F(SaveFileTest, TheSaveRecordsTextIsTheDumpOfTheirDocuments) {
    const float inf = std::numeric_limits<float>::infinity();
    for (const SavePlayerData& save :
         {SavePlayerData{}, SavePlayerData{-0.0f, 0.1f, 3.4028235e38f, 1e20f, {0, -1, 2147483647}},
          SavePlayerData{inf, -inf, NAN, 1e-45f, {}}}) {
        std::string text = "an earlier, longer text than the new one";
        SaveFile::Serialise(save, text);
        EXPECT_EQ(text, engine::DumpCompact(engine::ToJson(save)));
    }
    for (const SaveHighScoresData& save :
         {SaveHighScoresData{}, SaveHighScoresData{{{1, "Your", 2147483647},
                                                    {-2147483647 - 1, "", 0},
                                                    {3, "\"q\" \\ \n\x01\xc3\xa9", -5},
                                                    {4, "bad \xff \xc3", 7}}}}) {
        std::string text = "{}";
        SaveFile::Serialise(save, text);
        EXPECT_EQ(text, engine::DumpCompact(engine::ToJson(save)));
    }
}

// A save that cannot even be looked for (a link loop or an over-long name in its path, a folder
// without permission) is not damaged and not missing: the real fault is named, nothing is moved,
// and the game goes on with a new player whose saves fail with the same fault.
TEST_F(SaveFileTest, AFileThatCannotBeLookedForIsNotCalledDamaged) {
    fs::create_symlink(dataFolder / "loop", dataFolder / "loop");
    struct Case {
        fs::path folder;
        const char* fault;
    };
    std::vector<Case> cases = {
        {dataFolder / "loop", "Too many levels of symbolic links"},
        {dataFolder / std::string(300, 'n'), "File name too long"},
    };
    // Permissions do not hold back the superuser.
    if (::geteuid() != 0) {
        fs::create_directories(dataFolder / "closed");
        WriteDataFile("closed/PlayerData.json", R"({"Coins":5})");
        fs::permissions(dataFolder / "closed", fs::perms::owner_write);
        cases.push_back({dataFolder / "closed", "Permission denied"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        engine::Storage::SetDataFolder(c.folder);
        engine::LogCapture log;
        EXPECT_TRUE(LoadBoth());
        EXPECT_EQ(log.Count(c.fault), 2) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(log.Count((c.folder / PlayerData::FileName).string() + " cannot be looked for"),
                  1);
        EXPECT_FALSE(log.Contains("damaged"));
        EXPECT_FALSE(log.Contains("too many earlier copies"));
    }
    std::error_code ignored;
    fs::permissions(dataFolder / "closed", fs::perms::owner_all, ignored);
}

// With every name for a damaged copy taken, a damaged save is still kept aside (the oldest copy
// makes room), so the save that follows cannot destroy it.
TEST_F(SaveFileTest, ADamagedSaveIsKeptWhenEveryNameForACopyIsTaken) {
    const std::string name = PlayerData::FileName;
    WriteDataFile(name + ".bad", "oldest");
    for (int n = 1; n < 1000; ++n) WriteDataFile(name + ".bad." + std::to_string(n), "older");
    WriteDataFile(name, R"({"Coins":1234,"CurrentLevel")");
    PlayerData player;
    engine::LogCapture log;
    player.Load();
    EXPECT_EQ(log.Count("kept as " + DataFile(name + ".bad.999").string()), 1)
        << log.Lines()[0].text;
    ASSERT_TRUE(player.Save());
    EXPECT_EQ(ReadDataFile(name + ".bad.999"), R"({"Coins":1234,"CurrentLevel")");
}

}  // namespace
}  // namespace game
