// Saves of the player's progress and the leaderboard that change nothing write nothing, and a
// save after anything that could make the file differ from the last write writes it again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "fixtures/GameTest.h"
#include "game/data/HighScoresData.h"
#include "game/data/PlayerData.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Fault = engine::Storage::WriteFault;

ino_t InodeOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info.st_ino;
}

class UnchangedSaveTest : public fixtures::GameTest {
  protected:
    struct SaveCase {
        const char* fileName;
        std::function<bool()> save;
        std::function<void()> change;
    };
    SaveCase Cases(int index) {
        const SaveCase cases[] = {
            {PlayerData::FileName, [this] { return player.Save(); },
             [this] { player.SetCoins(player.GetCoins() + 1); }},
            {HighScoresData::FileName, [this] { return board.Save(); },
             [this] { board.AddScore(static_cast<int>(board.items.size()) * 7); }},
        };
        return cases[index];
    }
    static constexpr int CaseCount = 2;

    PlayerData player;
    HighScoresData board;
};

TEST_F(UnchangedSaveTest, AnUnchangedSaveWritesNothingAndAChangedOneWrites) {
    for (int index = 0; index < CaseCount; ++index) {
        const SaveCase c = Cases(index);
        c.change();
        ASSERT_TRUE(c.save()) << c.fileName;
        const std::optional<std::string> first = ReadDataFile(c.fileName);
        const ino_t inode = InodeOf(DataFile(c.fileName));
        engine::Storage::InjectWriteFaultForTest({Fault::Point::BeforeRename, 0});
        EXPECT_TRUE(c.save()) << c.fileName;
        EXPECT_EQ(InodeOf(DataFile(c.fileName)), inode) << c.fileName;
        c.change();
        {
            engine::LogCapture log;
            EXPECT_FALSE(c.save()) << c.fileName << ": the fault was still pending";
        }
        EXPECT_EQ(ReadDataFile(c.fileName), first) << c.fileName;
        // The failed save is made again, though nothing changed since it was tried.
        ASSERT_TRUE(c.save()) << c.fileName;
        EXPECT_NE(ReadDataFile(c.fileName), first) << c.fileName;
        EXPECT_TRUE(engine::Storage::FilesNotSaved().empty()) << c.fileName;
    }
}

// The file removed behind the game's back, or a new data folder: the unchanged save writes it.
TEST_F(UnchangedSaveTest, AnUnchangedSaveWritesAFileThatIsNoLongerThere) {
    const fs::path otherFolder = dataFolder / "other";
    fs::create_directories(otherFolder);
    for (int index = 0; index < CaseCount; ++index) {
        const SaveCase c = Cases(index);
        engine::Storage::SetDataFolder(dataFolder);
        ASSERT_TRUE(c.save()) << c.fileName;
        const std::optional<std::string> text = ReadDataFile(c.fileName);
        fs::remove(DataFile(c.fileName));
        ASSERT_TRUE(c.save()) << c.fileName;
        EXPECT_EQ(ReadDataFile(c.fileName), text) << c.fileName;

        engine::Storage::SetDataFolder(otherFolder);
        ASSERT_TRUE(c.save()) << c.fileName;
        EXPECT_EQ(engine::Storage::ReadText(otherFolder / c.fileName), text) << c.fileName;
    }
}

// Another holder of the same save writing the file in between: the first one's unchanged save
// still puts its own record back.
TEST_F(UnchangedSaveTest, AnUnchangedSaveAfterAnotherWriterOfTheFileWritesItAgain) {
    player.SetCoins(5);
    ASSERT_TRUE(player.Save());
    const std::optional<std::string> five = ReadDataFile(PlayerData::FileName);
    PlayerData other;
    other.SetCoins(6);
    ASSERT_TRUE(other.Save());
    ASSERT_TRUE(player.Save());
    EXPECT_EQ(ReadDataFile(PlayerData::FileName), five);
}

}  // namespace
}  // namespace game
