// The file watcher reports each change of a watched file once: a rewrite of the same size, a new
// file renamed over it (as editors save), its removal and its coming back; files it does not
// watch, and files that did not change, are never reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/FileWatcher.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

class FileWatcherTest : public ::testing::Test {
  protected:
    fs::path folder =
        fs::temp_directory_path() / ("pickfall-file-watcher-" + std::to_string(getpid()));
    fs::path a = folder / "a.json";
    fs::path b = folder / "b.json";

    FileWatcherTest() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write(a, "[1]");
        Write(b, "[2]");
    }
    ~FileWatcherTest() override { fs::remove_all(folder); }
    // Writes the file with a modification time a step later than any before, so that no two
    // writes share a time even on a coarse clock.
    void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::trunc) << text;
        fs::last_write_time(file, start + std::chrono::seconds(++writes));
    }

    fs::file_time_type start = fs::file_time_type::clock::now();
    int writes = 0;
};

TEST_F(FileWatcherTest, EachChangeOfAWatchedFileIsReportedOnce) {
    FileWatcher watcher;
    const fs::path later = folder / "later.json";
    watcher.Watch({a, b, later});
    EXPECT_EQ(watcher.TakeChanged(), Paths{});

    Write(a, "[3]");  // the same size
    EXPECT_EQ(watcher.TakeChanged(), Paths{a});
    EXPECT_EQ(watcher.TakeChanged(), Paths{});

    const fs::path saved = folder / "b.json.tmp";
    Write(saved, "[4, 5]");
    fs::rename(saved, b);
    Write(later, "[]");
    EXPECT_EQ(watcher.TakeChanged(), (Paths{b, later}));

    fs::remove(a);
    EXPECT_EQ(watcher.TakeChanged(), Paths{a});
    Write(a, "[6]");
    EXPECT_EQ(watcher.TakeChanged(), Paths{a});
}

TEST_F(FileWatcherTest, WatchingAnotherSetKeepsWhatWasSeenOfTheFilesStillWatched) {
    FileWatcher watcher;
    watcher.Watch({a});
    Write(a, "[7]");
    Write(b, "[8]");
    // `a` changed before the new set: still reported; `b` is new and counts from now.
    watcher.Watch({a, b});
    EXPECT_EQ(watcher.watchedCount(), 2u);
    EXPECT_EQ(watcher.TakeChanged(), Paths{a});
    watcher.Watch({b});
    Write(a, "[9]");
    EXPECT_EQ(watcher.TakeChanged(), Paths{});
}

}  // namespace
}  // namespace engine
