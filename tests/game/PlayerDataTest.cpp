// The player's progress and the level purse: clamped changes and their events, the save file's
// round trip and missing keys, and recovery from a damaged file.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/storage/Storage.h"
#include "fixtures/GameTest.h"
#include "game/core/EventManager.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"

namespace game {
namespace {

// The fixture listens to the EventManager and records what arrives in order, so a test can check
// both the events a change sends and the silence of calls that send none. Progress goes to disk
// and back through PlayerData's Save and Load, on files that the tests also write and read
// directly. Where the file's content matters apart from the state in memory, a second PlayerData
// loads it.
struct Sent {
    std::string id;
    float total;
    float change;
};

class PlayerDataTest : public fixtures::GameTest {
  protected:
    PlayerDataTest() {
        EventManager::Subscribe(
            nullptr, [this](std::string_view id, const std::any& obj, const std::any& obj2) {
                // The casts demand that both payloads are exactly floats; an int or a double
                // inside would throw std::bad_any_cast.
                sent.push_back(
                    {std::string(id), std::any_cast<float>(obj), std::any_cast<float>(obj2)});
            });
    }
    // The handler holds `this`, so it is removed under the same null key before the members it
    // writes to are destroyed.
    ~PlayerDataTest() override { EventManager::Unsubscribe(nullptr); }

    std::vector<Sent> sent;
    PlayerData player;
};

TEST_F(PlayerDataTest, ModifyClampsAtZeroAndAlwaysAnnouncesTotalAndChange) {
    // Setting sends nothing, so the three coins only prepare the clamp: 3 - 5 = -2 becomes 0. The
    // four Modify calls then account for all four events.
    player.SetCoins(3);
    player.ModifyCoins(-5);
    player.ModifyCoins(0);
    player.ModifyMoney(2.5f);
    player.ModifyCrystal(-1);
    EXPECT_EQ(player.GetCoins(), 0);
    EXPECT_EQ(player.GetMoney(), 2.5f);
    EXPECT_EQ(player.GetCrystal(), 0);
    ASSERT_EQ(sent.size(), 4u);
    // The change is announced as asked for, not as applied: -5 although only 3 coins were there to
    // take. A change of 0 is announced too.
    const std::vector<std::tuple<std::string, float, float>> expected = {
        {"ChangedCoins", 0, -5},
        {"ChangedCoins", 0, 0},
        {"ChangedMoney", 2.5f, 2.5f},
        {"ChangedCrystal", 0, -1}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sent[i].id, std::get<0>(expected[i])) << i;
        EXPECT_EQ(sent[i].total, std::get<1>(expected[i])) << i;
        EXPECT_EQ(sent[i].change, std::get<2>(expected[i])) << i;
    }
}

TEST_F(PlayerDataTest, SetStoresUnclampedWithoutEventAndTheNextModifyClamps) {
    player.SetCoins(-5);
    EXPECT_EQ(player.GetCoins(), -5);
    EXPECT_TRUE(sent.empty());
    // The clamp applies to the sum: -5 + 1 = -4, which becomes 0.
    player.ModifyCoins(1);
    EXPECT_EQ(player.GetCoins(), 0);
}

TEST_F(PlayerDataTest, LevelPurseClampsWithoutEvents) {
    LevelData purse;
    purse.ModifyCoins(4);
    purse.ModifyCoins(-10);
    EXPECT_EQ(purse.GetCoins(), 0);
    purse.SetCoins(-2);
    EXPECT_EQ(purse.GetCoins(), -2);
    // Filled in beforehand so that the empty name below shows a reset and not just the initial
    // state.
    purse.PriorityNextScene = "LevelART";
    purse.NewGameLevelData();
    EXPECT_EQ(purse.GetCoins(), 0);
    EXPECT_EQ(purse.PriorityNextScene, "");
    EXPECT_TRUE(sent.empty());
}

TEST_F(PlayerDataTest, CurrentAndLastFinishedLevel) {
    struct Case {
        float stored;
        int current;
        int lastFinished;
    };
    // The stored float is cut toward zero, 7.9 to 7, and 1e20 stops at the largest int. The last
    // finished level is one less but not below 0, so levels 0 and -3 both give 0.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{7, 7, 6}, Case{7.9f, 7, 6},
                          Case{-3, -3, 0}, Case{1e20f, 2147483647, 2147483646}}) {
        WriteDataFile(PlayerData::FileName,
                      R"({"CurrentLevel": )" + engine::ShortestFloat(c.stored) + "}");
        player.Load();
        EXPECT_EQ(player.GetCurrentLevel(), c.current) << c.stored;
        EXPECT_EQ(player.GetLastFinishedLevel(), c.lastFinished) << c.stored;
    }
}

TEST_F(PlayerDataTest, ShownToolsKeepDuplicatesAndOrder) {
    EXPECT_FALSE(player.CheckShowTool(5));
    player.AddShowTool(4);
    player.AddShowTool(4);
    EXPECT_TRUE(player.CheckShowTool(4));
    EXPECT_EQ(player.GetShowTools(), (std::vector<int>{4, 4}));
}

TEST_F(PlayerDataTest, SaveWritesCompactKeysInFileOrderAndLoadGivesThemBack) {
    // The values probe the number format: 0.1f must not appear as 0.100000001, and whole floats
    // carry no decimal point or exponent. The tools go in as 2, 0 to show that they are not
    // sorted.
    player.SetCurrentLevel(3);
    player.SetCoins(12.5f);
    player.SetMoney(0.1f);
    player.SetCrystal(20000);
    player.AddShowTool(2);
    player.AddShowTool(0);
    ASSERT_TRUE(player.Save());
    EXPECT_EQ(ReadDataFile("PlayerData.json"),
              R"({"Coins":12.5,"Money":0.1,"Crystal":20000,"CurrentLevel":3,"ShowTools":[2,0]})");

    PlayerData loaded;
    loaded.Load();
    EXPECT_EQ(loaded.GetCurrentLevel(), 3);
    EXPECT_EQ(loaded.GetCoins(), 12.5f);
    EXPECT_EQ(loaded.GetMoney(), 0.1f);
    EXPECT_EQ(loaded.GetCrystal(), 20000);
    EXPECT_EQ(loaded.GetShowTools(), (std::vector<int>{2, 0}));
}

// The tools of a level in play are saved as paid back, clamped as a loss's refund is, and only
// until the refund is dropped, paid in, or replaced by a load or a new game.
TEST_F(PlayerDataTest, AHeldRefundIsSavedPaidBackUntilItIsSettled) {
    // Saves and reads the file back through another object, so looking at the saved coins leaves
    // the player's own coins and held refund as they were. Each call overwrites the file.
    const auto savedCoins = [&] {
        EXPECT_TRUE(player.Save());
        PlayerData loaded;
        loaded.Load();
        return loaded.GetCoins();
    };
    player.SetCoins(17);
    player.HoldRefund(3);
    EXPECT_EQ(savedCoins(), 20);
    EXPECT_EQ(player.GetCoins(), 17) << "the coins themselves stay spent";
    EXPECT_TRUE(sent.empty());
    player.DropHeldRefund();
    EXPECT_EQ(savedCoins(), 17);

    // Here the refund does not cover the debt: -5 + 3 = -2 is saved as 0, and paying it in leaves
    // 0 as well. A second payment would show as 3 coins, so 0 proves that the first one used the
    // refund up.
    player.SetCoins(-5);
    player.HoldRefund(3);
    EXPECT_EQ(savedCoins(), 0);
    player.PayHeldRefund();
    EXPECT_EQ(player.GetCoins(), 0);
    player.PayHeldRefund();
    EXPECT_EQ(player.GetCoins(), 0) << "paid once";
    EXPECT_TRUE(sent.empty()) << "paid in silently";

    player.SetCoins(17);
    player.HoldRefund(3);
    // A refund that survived the load would make the next save 0 + 3 = 3.
    player.Load();  // the file's 0 coins already hold what was held when it was written
    EXPECT_EQ(savedCoins(), 0);
    player.HoldRefund(3);
    player.NewGamePlayerData();
    EXPECT_EQ(savedCoins(), 0);
}

TEST_F(PlayerDataTest, MissingKeysKeepTheSaveRecordDefaultsAndUnknownKeysAreIgnored) {
    WriteDataFile("PlayerData.json", R"({"Coins": 42, "Gems": [1, 2]})");
    player.AddShowTool(9);
    player.Load();
    EXPECT_EQ(player.GetCoins(), 42);
    // A file without the key gives level 5, unlike a missing or damaged file, which gives level 0.
    EXPECT_EQ(player.GetCurrentLevel(), 5);
    EXPECT_EQ(player.GetMoney(), 0);
    EXPECT_TRUE(player.GetShowTools().empty());
}

TEST_F(PlayerDataTest, NoFileGivesANewPlayerAndWritesNothing) {
    // Load must replace all of this; the values differ from a new player's so that leftovers would
    // show.
    player.SetCoins(9);
    player.SetCurrentLevel(4);
    player.AddShowTool(1);
    player.Load();
    EXPECT_EQ(player.GetCoins(), 0);
    EXPECT_EQ(player.GetCurrentLevel(), 0);
    EXPECT_TRUE(player.GetShowTools().empty());
    EXPECT_FALSE(std::filesystem::exists(DataFile("PlayerData.json")));
}

TEST_F(PlayerDataTest, DamagedFileIsKeptAsideWithAWarningAndGivesANewPlayer) {
    struct Case {
        const char* what;
        std::string text;
        const char* fault;  // part of the warning
    };
    // One bad value rejects the whole file: in the "wrong type" row CurrentLevel 4 is valid by
    // itself, yet the player still ends at level 0.
    const std::vector<Case> cases = {
        {"empty", "", "not JSON"},
        {"truncated", R"({"Coins":12.5,"Money":0,"Cry)", "not JSON"},
        {"not JSON", "coins=3", "not JSON"},
        {"not an object", "[1, 2]", "expected an object"},
        {"wrong type", R"({"Coins": "lots", "CurrentLevel": 4})", "/Coins: expected a float"},
        {"fraction in a list of ints", R"({"ShowTools": [1.5]})", "/ShowTools/0"},
        {"null", R"({"CurrentLevel": null})", "/CurrentLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a copy from the previous row still there, this row's copy would get a numbered name
        // instead.
        std::filesystem::remove(DataFile("PlayerData.json.bad"));
        WriteDataFile("PlayerData.json", c.text);
        player.SetCoins(7);
        engine::LogCapture log;
        player.Load();
        EXPECT_EQ(player.GetCoins(), 0);
        EXPECT_EQ(player.GetCurrentLevel(), 0);
        EXPECT_FALSE(std::filesystem::exists(DataFile("PlayerData.json")));
        EXPECT_EQ(ReadDataFile("PlayerData.json.bad"), c.text);
        // Asserted, not just expected, because the checks below index the first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find(DataFile("PlayerData.json").string()), std::string::npos)
            << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.fault), std::string::npos) << log.Lines()[0].text;
    }
}

TEST_F(PlayerDataTest, EarlierDamagedCopiesAreNeverOverwritten) {
    WriteDataFile("PlayerData.json", "first");
    player.Load();
    // The first load moved the damaged file away, so this creates a new one, and its copy takes
    // the next free name.
    WriteDataFile("PlayerData.json", "second");
    player.Load();
    EXPECT_EQ(ReadDataFile("PlayerData.json.bad"), "first");
    EXPECT_EQ(ReadDataFile("PlayerData.json.bad.1"), "second");
}

TEST_F(PlayerDataTest, AnInterruptedSaveLeavesTheOldFileWhole) {
    player.SetCoins(10);
    ASSERT_TRUE(player.Save());
    const auto before = ReadDataFile("PlayerData.json");
    player.SetCoins(99);
    using Fault = engine::Storage::WriteFault;
    // The two faults stop the save at different stages: after 5 bytes, with the new text
    // incomplete, and just before the rename that would put it in the old file's place. The old
    // bytes must survive both.
    for (Fault fault : {Fault{Fault::Point::AfterBytes, 5}, Fault{Fault::Point::BeforeRename, 0}}) {
        engine::LogCapture log;
        engine::Storage::InjectWriteFaultForTest(fault);
        EXPECT_FALSE(player.Save());
        EXPECT_EQ(ReadDataFile("PlayerData.json"), before);
    }
    // `player` still holds 99 in memory, so only a separate object can show that the file kept 10.
    PlayerData loaded;
    loaded.Load();
    EXPECT_EQ(loaded.GetCoins(), 10);
}

}  // namespace
}  // namespace game
