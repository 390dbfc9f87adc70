#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() /
                 ("pickfall-prefs-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        Storage::SetDataFolder(folder);
    }
    void TearDown() override {
        Storage::SetDataFolder({});
        fs::remove_all(folder);
    }

    void WritePrefsFile(const std::string& text) const {
        std::ofstream(folder / "prefs.json", std::ios::binary) << text;
    }

    fs::path folder;
};

TEST_F(PrefsTest, AKeyHoldsOneTypedValue) {
    Prefs prefs;
    EXPECT_FALSE(prefs.HasKey("count"));
    EXPECT_EQ(prefs.GetInt("count", 7), 7);
    EXPECT_EQ(prefs.GetInt("count"), 0);
    EXPECT_EQ(prefs.GetString("count", "none"), "none");
    EXPECT_EQ(prefs.GetFloat("count", 1.5f), 1.5f);

    prefs.SetInt("count", 3);
    EXPECT_TRUE(prefs.HasKey("count"));
    EXPECT_EQ(prefs.GetInt("count", 7), 3);
    EXPECT_EQ(prefs.GetFloat("count", 1.5f), 1.5f);  // another type reads as the default
    EXPECT_EQ(prefs.GetString("count", "none"), "none");

    prefs.SetString("count", "three");  // a setter replaces the value and its type
    EXPECT_EQ(prefs.GetString("count"), "three");
    EXPECT_EQ(prefs.GetInt("count", 7), 7);

    prefs.SetFloat("count", 2.5f);
    EXPECT_EQ(prefs.GetFloat("count"), 2.5f);
    EXPECT_EQ(prefs.GetString("count", "none"), "none");

    prefs.DeleteKey("count");
    prefs.DeleteKey("never there");
    EXPECT_FALSE(prefs.HasKey("count"));
    EXPECT_EQ(prefs.GetFloat("count", 4.f), 4.f);
}

TEST_F(PrefsTest, SaveAndLoadGiveBackEveryValueExactly) {
    const float floats[] = {0.1f,   20000.f,       12.5f,       -3.75f,
                            1e-45f, 3.4028235e38f, 1.0f / 3.0f, 1e10f};
    Prefs saved;
    for (int i = 0; i < static_cast<int>(std::size(floats)); ++i) {
        saved.SetFloat("float" + std::to_string(i), floats[i]);
    }
    saved.SetInt("aa_sessions_count", 12);
    saved.SetInt("min", INT_MIN);
    saved.SetInt("max", INT_MAX);
    saved.SetString("aa_reg_date", "2024-05-01T10:20:30.1234567Z");
    saved.SetString("LevelStartTotalSeconds", "1714558830");
    saved.SetString("tricky", "quote \" backslash \\ newline \n tab \t \xC3\xA9");
    saved.SetString("", "empty key");
    saved.SetString("empty", "");
    ASSERT_TRUE(saved.Save());
    ASSERT_TRUE(fs::exists(folder / "prefs.json"));

    Prefs loaded;
    LogCapture log;
    loaded.Load();
    EXPECT_TRUE(log.Lines().empty());
    for (int i = 0; i < static_cast<int>(std::size(floats)); ++i) {
        const std::string key = "float" + std::to_string(i);
        EXPECT_EQ(std::bit_cast<uint32_t>(loaded.GetFloat(key, -1)),
                  std::bit_cast<uint32_t>(floats[i]))
            << key;
        EXPECT_EQ(loaded.GetInt(key, -1), -1) << key;  // a whole float is still a float
    }
    EXPECT_EQ(loaded.GetInt("aa_sessions_count"), 12);
    EXPECT_EQ(loaded.GetInt("min"), INT_MIN);
    EXPECT_EQ(loaded.GetInt("max"), INT_MAX);
    EXPECT_EQ(loaded.GetFloat("max", -1), -1);
    EXPECT_EQ(loaded.GetString("aa_reg_date"), "2024-05-01T10:20:30.1234567Z");
    EXPECT_EQ(loaded.GetString("LevelStartTotalSeconds"), "1714558830");
    EXPECT_EQ(loaded.GetString("tricky"), "quote \" backslash \\ newline \n tab \t \xC3\xA9");
    EXPECT_EQ(loaded.GetString(""), "empty key");
    EXPECT_TRUE(loaded.HasKey("empty"));
    EXPECT_EQ(loaded.GetString("empty", "default"), "");
}

// The file's text is the compact dump of the document of its entries ({"key":{"int":3},...} in
// key order), for every kind of value and any key or text, so files written before read and
// compare alike.
TEST_F(PrefsTest, TheFileIsTheDumpOfItsEntries) {
    using Json = nlohmann::ordered_json;
    const std::string odd[] = {
        "",
        "plain",
        "quote \" backslash \\ slash /",
        std::string("controls \b\f\n\r\t \x01\x1f\x7f and a nul \0 inside", 37),
        "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",  // two-, three- and four-byte UTF-8
        "bad \xff utf8 \xC3",                               // replaced as the dump replaces it
        std::string(300, 'x'),
    };
    const float floats[] = {0.f,
                            -0.f,
                            0.1f,
                            -3.75f,
                            20000.f,
                            1e-45f,
                            1.0f / 3.0f,
                            3.4028235e38f,
                            9223372036854775808.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const int ints[] = {0, -1, 7, INT_MIN, INT_MAX};
    std::map<std::string, Json> entries;  // the document's entries, in the store's key order
    Prefs prefs;
    for (size_t i = 0; i < std::size(odd); ++i) {
        prefs.SetString(odd[i], odd[(i + 1) % std::size(odd)]);
        entries[odd[i]] = Json{{"string", odd[(i + 1) % std::size(odd)]}};
    }
    for (size_t i = 0; i < std::size(floats); ++i) {
        const std::string key = "float " + std::to_string(i);
        prefs.SetFloat(key, floats[i]);
        entries[key] = Json{{"float", FloatToJson(floats[i])}};
    }
    for (size_t i = 0; i < std::size(ints); ++i) {
        const std::string key = "int " + std::to_string(i);
        prefs.SetInt(key, ints[i]);
        entries[key] = Json{{"int", ints[i]}};
    }
    // A key set again, to another type, holds only its last value.
    prefs.SetInt("plain", 5);
    prefs.SetString("plain", "after");
    entries["plain"] = Json{{"string", "after"}};
    const auto expectedText = [&] {
        Json document = Json::object();
        for (const auto& [key, entry] : entries) document[key] = entry;
        return DumpCompact(document);
    };
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Storage::ReadText(Prefs::FilePath()), expectedText());

    // Values changed in place, longer and shorter, write the text of what they hold now.
    prefs.SetString("plain", std::string(100, 'y'));
    prefs.SetString("", "short");
    prefs.DeleteKey("int 0");
    entries["plain"] = Json{{"string", std::string(100, 'y')}};
    entries[""] = Json{{"string", "short"}};
    entries.erase("int 0");
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Storage::ReadText(Prefs::FilePath()), expectedText());

    Prefs empty;
    ASSERT_TRUE(empty.Save());
    EXPECT_EQ(Storage::ReadText(Prefs::FilePath()), "{}");
}

// A text set again where one was held is written into the buffer it had: the level timer and
// the like are stored during play with no new allocation.
TEST_F(PrefsTest, ATextSetAgainKeepsItsBuffer) {
    Prefs prefs;
    prefs.SetString("start", std::string(40, 'a'));
    const char* buffer = prefs.GetStringView("start").data();
    prefs.SetString("start", std::string(40, 'b'));
    prefs.SetString("start", "short");
    EXPECT_EQ(prefs.GetStringView("start"), "short");
    EXPECT_EQ(prefs.GetStringView("start").data(), buffer);
    EXPECT_EQ(prefs.GetStringView("missing", "default"), "default");
}

// Keys first set after a load (the level timer's, in play) are stored as in a store never
// loaded, whatever their type and length and however many: the room a load readies for them is
// no key of its own and never reaches the file.
TEST_F(PrefsTest, KeysFirstSetAfterALoadAreStoredAsAnyOther) {
    // An empty text alone after a save, then keys of every type and length, more than a few;
    // gives what the file held after each save.
    const auto setKeys = [](Prefs& prefs) {
        std::vector<std::optional<std::string>> texts;
        const auto save = [&] {
            EXPECT_TRUE(prefs.Save());
            texts.push_back(Storage::ReadText(Prefs::FilePath()));
        };
        save();
        prefs.SetString("empty first", "");
        save();
        prefs.SetInt("number", 4);
        prefs.SetString("LevelStartTotalSeconds", "1798274111");
        prefs.SetFloat("float", 0.5f);
        prefs.SetString(std::string(80, 'k'), std::string(200, 't'));
        prefs.SetString("sixth", "six");
        prefs.SetInt("seventh", 7);
        save();
        return texts;
    };
    WritePrefsFile(R"({"old":{"int":1}})");
    Prefs loaded;
    loaded.Load();
    EXPECT_FALSE(loaded.HasKey(""));
    const auto texts = setKeys(loaded);

    fs::remove(Prefs::FilePath());
    Prefs fresh;
    fresh.SetInt("old", 1);
    EXPECT_EQ(setKeys(fresh), texts);
    Prefs reloaded;
    reloaded.Load();
    EXPECT_TRUE(reloaded.HasKey("empty first"));
    EXPECT_EQ(reloaded.GetString(std::string(80, 'k')), std::string(200, 't'));
    EXPECT_EQ(reloaded.GetInt("seventh"), 7);
}

TEST_F(PrefsTest, NotANumberSurvivesTheFile) {
    Prefs saved;
    saved.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(saved.Save());
    Prefs loaded;
    loaded.Load();
    EXPECT_TRUE(std::isnan(loaded.GetFloat("nan", 1)));
}

TEST_F(PrefsTest, LoadReplacesUnsavedChanges) {
    Prefs prefs;
    prefs.SetInt("kept", 1);
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("kept", 2);
    prefs.SetInt("unsaved", 3);
    prefs.Load();
    EXPECT_EQ(prefs.GetInt("kept"), 1);
    EXPECT_FALSE(prefs.HasKey("unsaved"));
}

TEST_F(PrefsTest, MissingFileGivesAnEmptyStoreQuietly) {
    Prefs prefs;
    prefs.SetInt("old", 1);
    LogCapture log;
    prefs.Load();
    EXPECT_FALSE(prefs.HasKey("old"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* text;
        const char* fault;  // part of the warning
    };
    const Case cases[] = {
        {"", "byte 1"},
        {R"({"aa_sessions_count":{"int":3})", "byte"},  // cut short
        {"not json", "byte 2"},
        {"[1]", "expected an object of entries"},
        {R"({"a":5})", "entry \"a\""},
        {R"({"ok":{"int":1},"a":{"int":"x"}})", "entry \"a\": expected a 32-bit integer"},
        {R"({"a":{"int":1.5}})", "expected a 32-bit integer"},
        {R"({"a":{"int":3000000000}})", "expected a 32-bit integer"},
        {R"({"a":{"int":-3000000000}})", "expected a 32-bit integer"},
        {R"({"a":{"float":"1"}})", "expected a single-precision number"},
        {R"({"a":{"float":1e39}})", "expected a single-precision number"},
        {R"({"a":{"string":5}})", "expected a string"},
        {R"({"a":{"bool":true}})", "unknown type \"bool\""},
        {R"({"a":{"int":1,"float":2}})", "entry \"a\""},
        {R"({"a":{}})", "entry \"a\""},
    };
    const fs::path file = folder / "prefs.json";
    for (const Case& c : cases) {
        WritePrefsFile(c.text);
        Prefs prefs;
        prefs.SetInt("earlier", 1);
        LogCapture log;
        prefs.Load();
        EXPECT_FALSE(prefs.HasKey("earlier")) << c.text;
        EXPECT_FALSE(prefs.HasKey("ok")) << c.text;
        EXPECT_FALSE(prefs.HasKey("a")) << c.text;
        ASSERT_EQ(log.Lines().size(), 1u) << c.text;
        const std::string& warning = log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(warning.find(file.string() + " is damaged"), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.fault), std::string::npos) << warning;
        EXPECT_NE(warning.find("kept it as " + file.string() + ".bad"), std::string::npos)
            << warning;
        EXPECT_FALSE(fs::exists(file)) << c.text;
        EXPECT_EQ(Storage::ReadText(folder / "prefs.json.bad"), c.text);
        fs::remove(folder / "prefs.json.bad");
    }
}

// A preference file that is there but cannot be read is set aside like a damaged one, so the next
// save cannot silently replace it (and the registration date in it).
TEST_F(PrefsTest, AFileThatCannotBeReadIsKeptAsideAndNotReplaced) {
    const fs::path file = folder / "prefs.json";
    const auto makeFolder = [&] { fs::create_directories(file / "inner"); };
    const auto makePipe = [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); };
    const auto makeLocked = [&] {
        WritePrefsFile(R"({"aa_reg_date":{"string":"2024-01-01"}})");
        fs::permissions(file, fs::perms::none);
    };
    const auto makeNested = [&] { WritePrefsFile(std::string(100000, '[')); };
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* fault;
    };
    std::vector<Case> cases = {
        {"a folder", makeFolder, "is a folder"},
        {"a named pipe", makePipe, "named pipe"},
        {"nested too deep", makeNested, "nested deeper"},
    };
    // Permissions do not hold back the superuser, who reads the file as any other.
    if (::geteuid() != 0) cases.push_back({"no read permission", makeLocked, "ermission"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        Prefs prefs;
        LogCapture log;
        prefs.Load();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find(file.string() + " is damaged"), std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find(c.fault), std::string::npos) << log.Lines()[0].text;
        EXPECT_TRUE(fs::exists(folder / "prefs.json.bad"));
        prefs.SetInt("aa_sessions_count", 1);
        ASSERT_TRUE(prefs.Save());
        EXPECT_TRUE(fs::exists(folder / "prefs.json.bad")) << "the old file is still there";
        fs::remove_all(folder / "prefs.json.bad");
        fs::remove(file);
    }
}

TEST_F(PrefsTest, SaveAfterADamagedFileWritesAFreshOne) {
    WritePrefsFile("{broken");
    Prefs prefs;
    prefs.Load();
    prefs.SetInt("aa_sessions_count", 1);
    ASSERT_TRUE(prefs.Save());
    Prefs loaded;
    loaded.Load();
    EXPECT_EQ(loaded.GetInt("aa_sessions_count"), 1);
    EXPECT_EQ(Storage::ReadText(folder / "prefs.json.bad"), "{broken");
}

// A Save with no change since the last one writes nothing (a fault set for the next write stays
// pending); setting a value it already holds, or deleting a key it lacks, is no change.
TEST_F(PrefsTest, ASaveWithNothingChangedWritesNothing) {
    Prefs prefs;
    prefs.SetInt("count", 1);
    prefs.SetString("name", "a long enough text to need its own buffer");
    ASSERT_TRUE(prefs.Save());
    const std::optional<std::string> first = Storage::ReadText(Prefs::FilePath());
    Storage::InjectWriteFaultForTest({Storage::WriteFault::Point::BeforeRename, 0});
    prefs.SetInt("count", 1);
    prefs.SetString("name", "a long enough text to need its own buffer");
    prefs.DeleteKey("missing");
    EXPECT_TRUE(prefs.Save());
    const std::function<void()> changes[] = {
        [&] { prefs.SetInt("count", 2); },
        [&] { prefs.SetFloat("count", 2); },
        [&] { prefs.DeleteKey("name"); },
        [&] { prefs.Load(); },
    };
    for (const auto& change : changes) {
        Storage::InjectWriteFaultForTest({Storage::WriteFault::Point::BeforeRename, 0});
        change();
        LogCapture log;
        EXPECT_FALSE(prefs.Save()) << "the change was written, and stopped";
        EXPECT_EQ(Storage::ReadText(Prefs::FilePath()), first);
    }
    Storage::InjectWriteFaultForTest({});
    // A file removed since the last save is written again, though nothing changed.
    ASSERT_TRUE(prefs.Save());
    fs::remove(Prefs::FilePath());
    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(Storage::ReadText(Prefs::FilePath()));
}

TEST_F(PrefsTest, SaveReportsAFailedWrite) {
    fs::create_directories(folder / "prefs.json" /
                           "inner");  // the file's place is taken by a folder
    Prefs prefs;
    prefs.SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.Count("cannot write " + (folder / "prefs.json").string()), 1);
}

// Saves asked for while held are one write, made by the outermost release; a write that fails
// there is reported by the release, logged and remembered as a Save's would be.
TEST_F(PrefsTest, HeldSavesAreWrittenOnceByTheOutermostRelease) {
    Prefs prefs;
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    prefs.HoldSaves();
    prefs.HoldSaves();
    prefs.SetInt("a", 2);
    EXPECT_TRUE(prefs.Save());
    prefs.SetInt("b", 3);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Storage::ReadText(Prefs::FilePath()), R"({"a":{"int":1}})") << "not yet written";
    EXPECT_TRUE(prefs.ReleaseSaves());
    EXPECT_EQ(Storage::ReadText(Prefs::FilePath()), R"({"a":{"int":1}})") << "still held";
    EXPECT_TRUE(prefs.ReleaseSaves());
    EXPECT_EQ(Storage::ReadText(Prefs::FilePath()), R"({"a":{"int":2},"b":{"int":3}})");
    EXPECT_TRUE(prefs.ReleaseSaves()) << "nothing held, nothing due";

    // A hold with no save asked for writes nothing at its release, even with a change made.
    prefs.HoldSaves();
    prefs.SetInt("a", 4);
    Storage::InjectWriteFaultForTest({Storage::WriteFault::Point::BeforeRename, 0});
    EXPECT_TRUE(prefs.ReleaseSaves());
    Storage::InjectWriteFaultForTest({});

    fs::remove(Prefs::FilePath());
    fs::create_directories(folder / "prefs.json" / "inner");  // the file's place is taken
    prefs.HoldSaves();
    EXPECT_TRUE(prefs.Save());
    LogCapture log;
    EXPECT_FALSE(prefs.ReleaseSaves());
    EXPECT_EQ(log.Count("cannot write " + (folder / "prefs.json").string()), 1);
    EXPECT_EQ(Storage::FilesNotSaved(), std::vector<fs::path>{folder / "prefs.json"});
    fs::remove_all(folder / "prefs.json");
    EXPECT_TRUE(prefs.Save()) << "the change is still due after the failed release";
    EXPECT_EQ(Storage::ReadText(Prefs::FilePath()), R"({"a":{"int":4},"b":{"int":3}})");
}

// A store that cannot even be looked for (a link loop in its path) is not called damaged: the
// real fault is named and the store starts empty.
TEST_F(PrefsTest, AFileThatCannotBeLookedForIsNotCalledDamaged) {
    fs::create_symlink(folder / "loop", folder / "loop");
    Storage::SetDataFolder(folder / "loop");
    Prefs prefs;
    LogCapture log;
    prefs.Load();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find(Prefs::FilePath().string() +
                                       " cannot be looked for (Too many levels of symbolic links)"),
              std::string::npos)
        << log.Lines()[0].text;
    EXPECT_FALSE(log.Contains("damaged"));
}

}  // namespace
}  // namespace engine
