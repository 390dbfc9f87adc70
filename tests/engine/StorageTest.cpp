#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFile.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / ("pickfall-storage-" + std::string(info->name()) +
                                              "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        Storage::KeepInMemory(false);
        Storage::InjectWriteFaultForTest({});
        Storage::SetDataFolder({});
        fs::remove_all(folder);
    }

    static void WriteRaw(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    // Every name in a folder, to show that no temporary file is left behind.
    static std::vector<std::string> Names(const fs::path& where) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(where)) {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

TEST_F(StorageTest, MissingFileReadsAsNothingWithoutComplaint) {
    LogCapture log;
    EXPECT_FALSE(Storage::ReadText(folder / "none.json"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StorageTest, UnreadableFileIsLogged) {
    LogCapture log;
    EXPECT_FALSE(Storage::ReadText(folder));  // a folder, not a file
    EXPECT_EQ(log.Count("cannot read " + folder.string()), 1);
}

// Only regular files are read, and only up to the limit: nothing in the data folder can block
// start-up or make it read without end.
TEST_F(StorageTest, ReadsRefuseWhatIsNotARegularFileOfSaneSize) {
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero");
    fs::create_directories(folder / "folder");
    { std::ofstream big(folder / "big"); }
    fs::resize_file(folder / "big", Storage::MaxReadBytes + 1);  // sparse: costs no disk
    WriteRaw(folder / "real", "{}");
    fs::create_symlink(folder / "real", folder / "link");
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"pipe", "named pipe"},
        {"zero", "device"},
        {"folder", "is a folder"},
        {"big", "larger than 64 MiB"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Storage::ReadFile(folder / c.name, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    std::string error = "untouched";
    EXPECT_EQ(Storage::ReadFile(folder / "link", &error), "{}") << "links to files are followed";
    EXPECT_EQ(error, "");
    EXPECT_FALSE(Storage::ReadFile(folder / "none", &error));
    EXPECT_EQ(error, "") << "a missing file is no error";
}

TEST_F(StorageTest, WriteThenReadGivesTheSameBytes) {
    const std::string text("line 1\r\nline 2\n\0binary\xff", 22);
    const fs::path file = folder / "a" / "b" / "data.json";  // parent folders are created
    ASSERT_TRUE(Storage::WriteTextAtomic(file, text));
    EXPECT_EQ(Storage::ReadText(file), text);

    ASSERT_TRUE(
        Storage::WriteTextAtomic(file, "short"));  // replaces, does not append or leave a tail
    EXPECT_EQ(Storage::ReadText(file), "short");
    ASSERT_TRUE(Storage::WriteTextAtomic(file, ""));
    EXPECT_EQ(Storage::ReadText(file), "");
    EXPECT_EQ(Names(folder / "a" / "b"), std::vector<std::string>{"data.json"});
}

// A write that dies part-way (a crash, a full disk) must leave the earlier file whole.
TEST_F(StorageTest, InMemoryFilesAreReadBackAndNeverReachTheDisk) {
    Storage::KeepInMemory(true);
    const fs::path file = folder / "sub" / "save.json";
    EXPECT_EQ(Storage::Look(file, nullptr), Storage::Presence::Missing);
    ASSERT_TRUE(Storage::WriteTextAtomic(file, "{\"a\":1}"));
    EXPECT_EQ(Storage::Look(file, nullptr), Storage::Presence::Present);
    EXPECT_EQ(Storage::ReadText(file), std::optional<std::string>("{\"a\":1}"));
    const fs::path kept = Storage::KeepDamaged(file);
    EXPECT_EQ(kept.filename(), "save.json.bad");
    EXPECT_EQ(Storage::Look(file, nullptr), Storage::Presence::Missing);
    EXPECT_EQ(Storage::ReadText(kept), std::optional<std::string>("{\"a\":1}"));
    EXPECT_FALSE(fs::exists(folder / "sub"));
    // Turning it off and on again starts from an empty store, and the disk is used again.
    Storage::KeepInMemory(false);
    EXPECT_EQ(Storage::Look(kept, nullptr), Storage::Presence::Missing);
    ASSERT_TRUE(Storage::WriteTextAtomic(file, "x"));
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(StorageTest, InterruptedWriteLeavesTheOldFileWhole) {
    const fs::path file = folder / "save.json";
    const std::string old = R"({"Coins":150})";
    ASSERT_TRUE(Storage::WriteTextAtomic(file, old));

    const Storage::WriteFault faults[] = {
        {Storage::WriteFault::Point::AfterBytes, 0},
        {Storage::WriteFault::Point::AfterBytes, 5},
        {Storage::WriteFault::Point::BeforeRename, 0},
    };
    for (const auto& fault : faults) {
        LogCapture log;
        Storage::InjectWriteFaultForTest(fault);
        EXPECT_FALSE(Storage::WriteTextAtomic(file, R"({"Coins":99999,"Money":1})"));
        EXPECT_EQ(Storage::ReadText(file), old);
        EXPECT_EQ(Names(folder), std::vector<std::string>{"save.json"});
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("cannot write " + file.string()), std::string::npos);
    }
    // The fault fires once; the next write goes through.
    EXPECT_TRUE(Storage::WriteTextAtomic(file, "new"));
    EXPECT_EQ(Storage::ReadText(file), "new");
}

ino_t InodeOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info.st_ino;
}

// Writing what the file already holds from the last write does nothing: the file stays the same
// file and a fault set for the next write is still pending. A write that failed, or any change
// of data folder or storage mode, makes the next one write again.
TEST_F(StorageTest, AWriteOfTheBytesTheFileHoldsWritesNothingUntilItsMemoryIsLost) {
    const fs::path file = folder / "save.json";
    const Storage::WriteFault stop{Storage::WriteFault::Point::BeforeRename, 0};
    ASSERT_TRUE(Storage::WriteTextAtomic(file, "same"));
    const ino_t first = InodeOf(file);
    Storage::InjectWriteFaultForTest(stop);
    EXPECT_TRUE(Storage::WriteTextAtomic(file, "same"));
    EXPECT_EQ(InodeOf(file), first);
    EXPECT_TRUE(Storage::FilesNotSaved().empty());
    {
        LogCapture log;
        EXPECT_FALSE(Storage::WriteTextAtomic(file, "changed")) << "the fault was still pending";
    }
    EXPECT_EQ(Storage::ReadText(file), "same");
    EXPECT_EQ(Storage::FilesNotSaved(), std::vector<fs::path>{file});
    // After the failure the file holds "same" still, but that is no longer known: it is written.
    ASSERT_TRUE(Storage::WriteTextAtomic(file, "same"));
    EXPECT_NE(InodeOf(file), first);
    EXPECT_TRUE(Storage::FilesNotSaved().empty());

    const std::function<void()> forgets[] = {
        [&] { Storage::SetDataFolder(folder); },
        [&] {
            Storage::KeepInMemory(true);
            Storage::KeepInMemory(false);
        },
    };
    for (const auto& forget : forgets) {
        ASSERT_TRUE(Storage::WriteTextAtomic(file, "same"));
        forget();
        Storage::InjectWriteFaultForTest(stop);
        LogCapture log;
        EXPECT_FALSE(Storage::WriteTextAtomic(file, "same")) << "written again, and stopped";
    }
}

// A file changed behind the game's back since its last write no longer counts as holding what
// was written: the same bytes are written again, over whatever took its place.
TEST_F(StorageTest, AFileChangedSinceItsWriteIsWrittenAgain) {
    const fs::path file = folder / "save.json";
    const fs::path outside = folder / "outside.txt";
    const fs::path other = folder / "other.txt";
    const std::function<void()> changes[] = {
        [&] { fs::remove(file); },
        [&] { WriteRaw(file, "edited in place"); },
        [&] {
            WriteRaw(other, "same");
            fs::rename(other, file);
        },
        [&] {
            WriteRaw(outside, "same");
            fs::remove(file);
            fs::create_symlink(outside, file);
        },
        [&] { fs::permissions(file, fs::perms::owner_all); },
        [&] { Storage::KeepDamaged(file); },
    };
    int round = 0;
    for (const auto& change : changes) {
        ASSERT_TRUE(Storage::WriteTextAtomic(file, "same"));
        change();
        struct stat changed {};
        const bool isThere = ::lstat(file.c_str(), &changed) == 0;
        ASSERT_TRUE(Storage::WriteTextAtomic(file, "same")) << round;
        struct stat info {};
        ASSERT_EQ(::lstat(file.c_str(), &info), 0) << round;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << round;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << round;
        if (isThere) {
            EXPECT_NE(info.st_ino, changed.st_ino) << round;
        }
        EXPECT_EQ(Storage::ReadText(file), "same") << round;
        ++round;
    }
    EXPECT_EQ(Storage::ReadText(outside), "same") << "nothing was written through the link";
}

// The folder of a file is made once; removed behind the game's back, the next write makes it
// again rather than failing.
TEST_F(StorageTest, AFolderRemovedSinceTheLastWriteIsMadeAgain) {
    const fs::path file = folder / "a" / "b" / "save.json";
    ASSERT_TRUE(Storage::WriteTextAtomic(file, "first"));
    fs::remove_all(folder / "a");
    LogCapture log;
    EXPECT_TRUE(Storage::WriteTextAtomic(file, "second"));
    EXPECT_EQ(Storage::ReadText(file), "second");
    EXPECT_TRUE(log.Lines().empty());
}

// An in-memory store holds what was written to it; the same bytes again change nothing there
// either, and a changed text replaces them.
TEST_F(StorageTest, InMemoryWritesOfTheSameOrChangedBytes) {
    Storage::KeepInMemory(true);
    const fs::path file = folder / "save.json";
    ASSERT_TRUE(Storage::WriteTextAtomic(file, "same"));
    EXPECT_TRUE(Storage::Holds(file, "same"));
    EXPECT_TRUE(Storage::WriteTextAtomic(file, "same"));
    ASSERT_TRUE(Storage::WriteTextAtomic(file, "other"));
    EXPECT_FALSE(Storage::Holds(file, "same"));
    EXPECT_EQ(Storage::ReadText(file), "other");
    Storage::KeepDamaged(file);
    EXPECT_FALSE(Storage::Holds(file, "other"));
}

TEST_F(StorageTest, WriteThatCannotHappenFailsCleanly) {
    WriteRaw(folder / "plain", "x");
    fs::create_directories(folder / "taken" / "inner");
    struct Case {
        fs::path file;
        const char* why;
    };
    const Case cases[] = {
        {folder / "plain" / "save.json", "parent is a file"},
        {folder / "taken", "target is a folder"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(Storage::WriteTextAtomic(c.file, "text")) << c.why;
        EXPECT_EQ(log.Count("cannot write " + c.file.string()), 1) << c.why;
        EXPECT_FALSE(fs::exists(fs::path(c.file) += ".tmp")) << c.why;
    }
    EXPECT_EQ(Storage::ReadText(folder / "plain"), "x");
    EXPECT_TRUE(fs::is_directory(folder / "taken" / "inner"));
}

TEST_F(StorageTest, KeepDamagedNeverOverwritesAnEarlierCopy) {
    const fs::path file = folder / "prefs.json";
    const char* expected[] = {"prefs.json.bad", "prefs.json.bad.1", "prefs.json.bad.2"};
    for (int i = 0; i < 3; ++i) {
        WriteRaw(file, "damaged " + std::to_string(i));
        fs::path kept = Storage::KeepDamaged(file);
        EXPECT_EQ(kept, folder / expected[i]);
        EXPECT_FALSE(fs::exists(file));
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Storage::ReadText(folder / expected[i]), "damaged " + std::to_string(i));
    }
    // A dangling link under the next name is taken too.
    fs::create_symlink(folder / "nowhere", folder / "prefs.json.bad.3");
    WriteRaw(file, "damaged 4");
    EXPECT_EQ(Storage::KeepDamaged(file), folder / "prefs.json.bad.4");
}

TEST_F(StorageTest, KeepDamagedOfAMissingFileFails) {
    LogCapture log;
    EXPECT_TRUE(Storage::KeepDamaged(folder / "none.json").empty());
    EXPECT_EQ(log.Count("cannot keep damaged file " + (folder / "none.json").string()), 1);
}

// Two processes saving one file at once (two copies of the game on one folder) each write a
// temporary file of their own, so every write succeeds and the file is always one of the texts
// whole, never a mix of both.
TEST_F(StorageTest, ConcurrentWritersNeitherFailNorMix) {
    const fs::path file = folder / "PlayerData.json";
    const std::string texts[] = {std::string(200000, 'a'), std::string(100000, 'b')};
    constexpr int Rounds = 40;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int failures = 0;
            for (int round = 0; round < Rounds; ++round) {
                failures += Storage::WriteTextAtomic(file, texts[w]) ? 0 : 1;
            }
            ::_exit(failures);
        }
    }
    for (pid_t writer : writers) {
        int status = 0;
        ::waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes";
    }
    const std::optional<std::string> text = Storage::ReadText(file);
    ASSERT_TRUE(text);
    EXPECT_TRUE(*text == texts[0] || *text == texts[1]) << "a mixed file of " << text->size();
    EXPECT_EQ(Names(folder), std::vector<std::string>{"PlayerData.json"});
}

// Whatever lies under a name a save once used for its temporary file (a folder, a link, a file
// left read-only) does not block the save, and nothing is written through a link.
TEST_F(StorageTest, LeftoversBesideAFileDoNotBlockItsSave) {
    const fs::path file = folder / "PlayerData.json";
    const fs::path stale = fs::path(file) += ".tmp";
    const fs::path outside = folder / "outside.txt";
    WriteRaw(outside, "elsewhere");
    const std::function<void()> plants[] = {
        [&] { fs::create_directories(stale / "inner"); },
        [&] { fs::create_symlink(outside, stale); },
        [&] {
            WriteRaw(stale, "old");
            fs::permissions(stale, fs::perms::owner_read);
        },
    };
    for (const auto& plant : plants) {
        plant();
        for (int round = 0; round < 2; ++round) {
            LogCapture log;
            EXPECT_TRUE(Storage::WriteTextAtomic(file, "saved " + std::to_string(round)));
            EXPECT_EQ(Storage::ReadText(file), "saved " + std::to_string(round));
            EXPECT_TRUE(log.Lines().empty());
        }
        EXPECT_EQ(Storage::ReadText(outside), "elsewhere");
        fs::remove_all(stale);
    }
}

// Every name for a damaged copy is taken: the oldest copy goes, the others move up one name and
// the new one takes the last, so the damaged file is kept and the next save cannot destroy it.
TEST_F(StorageTest, KeepDamagedRotatesTheOldestCopyOutWhenEveryNameIsTaken) {
    const fs::path file = folder / "PlayerData.json";
    const auto copyName = [&](int n) {
        return fs::path(file) += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
    };
    for (int n = 0; n < 1000; ++n) WriteRaw(copyName(n), "copy " + std::to_string(n));
    WriteRaw(file, "newest damage");
    LogCapture log;
    EXPECT_EQ(Storage::KeepDamaged(file), copyName(999));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Storage::ReadText(copyName(999)), "newest damage");
    EXPECT_EQ(Storage::ReadText(copyName(998)), "copy 999");
    EXPECT_EQ(Storage::ReadText(copyName(0)), "copy 1") << "the oldest copy went";
    EXPECT_EQ(log.Count("dropped the oldest kept copy " + copyName(0).string()), 1);
}

// A file that cannot even be looked for is not "damaged": the real fault is named.
TEST_F(StorageTest, KeepDamagedNamesWhatReallyFailed) {
    fs::create_symlink(folder / "loop", folder / "loop");
    struct Case {
        fs::path file;
        const char* fault;
    };
    const Case cases[] = {
        {folder / "loop" / "PlayerData.json", "Too many levels of symbolic links"},
        {folder / std::string(300, 'n'), "File name too long"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_TRUE(Storage::KeepDamaged(c.file).empty());
        EXPECT_EQ(log.Count("cannot keep damaged file " + c.file.string() + ": " + c.fault), 1)
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_FALSE(log.Contains("too many earlier copies"));
    }
}

// One holder at a time: a second lock on the folder is refused, naming the holder, until the
// first is let go. Taking the lock clears what interrupted writes left, and only that.
TEST_F(StorageTest, TheDataFolderLockHasOneHolderAndClearsLeftovers) {
    WriteRaw(folder / "PlayerData.json.a1B2c3.tmp", "cut short");
    WriteRaw(folder / "PlayerData.json.tmp", "not ours to remove");
    WriteRaw(folder / "PlayerData.json", "{}");
    std::string error;
    auto first = DataFolderLock::Acquire(folder, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"PlayerData.json", "PlayerData.json.tmp",
                                                       "pickfall.lock"}));
    EXPECT_FALSE(DataFolderLock::Acquire(folder, &error));
    EXPECT_EQ(error, "the game is already running on the data folder " + folder.string() +
                         " (process " + std::to_string(::getpid()) + ")");
    first.reset();
    EXPECT_TRUE(DataFolderLock::Acquire(folder, &error));
}

TEST_F(StorageTest, DataFolderIsASettingWithTheUsersFolderAsDefault) {
    Storage::SetDataFolder(folder / "custom");
    EXPECT_EQ(Storage::DataFolder(), folder / "custom");

    // SDL puts the per-user folder under XDG_DATA_HOME and creates it.
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    Storage::SetDataFolder({});
    const fs::path byDefault = Storage::DataFolder();
    previous ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(byDefault, folder / "pickfall" / "pickfall");
    EXPECT_TRUE(fs::is_directory(byDefault));
}

// A data file's kept path follows every change of the data folder, to the default and back too.
TEST_F(StorageTest, ADataFilesPathFollowsTheDataFolder) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    DataFile file("sub/Data.json");
    for (const fs::path& set : {folder / "a", folder / "longer-name", folder / "a", fs::path(),
                                folder / "a", folder / "a"}) {
        Storage::SetDataFolder(set);
        const fs::path expected =
            (set.empty() ? folder / "pickfall" / "pickfall" : set) / "sub" / "Data.json";
        EXPECT_EQ(file.Path(), expected);
        EXPECT_EQ(file.Path().native(), expected.native());
    }
    previous ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace engine
