// The content formatter: what it lays on one line and what it breaks, that its output reads back
// as the same JSON, that formatting its output again changes nothing, and the program's check.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/format-content/ContentFormat.h"

namespace tools {
namespace {

using Json = nlohmann::ordered_json;

std::string Formatted(const std::string& text) {
    return ContentFormat::Format(Json::parse(text));
}

TEST(ContentFormatTest, ShortValuesStayOnOneLineAndLongOnesBreak) {
    struct Case {
        const char* name;
        const char* input;
        const char* output;
    };
    const Case cases[] = {
        {"a small object on one line, keys in their order",
         R"({"name": "Slot1",
             "template": "slot_tool", "position": [-2,
             7, 0]})",
         "{\"name\": \"Slot1\", \"template\": \"slot_tool\", \"position\": [-2, 7, 0]}\n"},
        {"empty containers and text as it is", R"({"a": [], "b": {}, "c": "é\"x"})",
         "{\"a\": [], \"b\": {}, \"c\": \"é\\\"x\"}\n"},
        {"picture rows one a line even when they would fit", R"({"rows": ["W?W", "WFW"]})",
         "{\n  \"rows\": [\n    \"W?W\",\n    \"WFW\"\n  ]\n}\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Formatted(c.input), c.output) << c.name;
    }
    // {"list": ["a..."]} of exactly 100 columns stays; one column more breaks it, and the item
    // too when its own line does not fit.
    const std::string fits(100 - std::string(R"({"list": [""]})").size(), 'a');
    EXPECT_EQ(Formatted(R"({"list": [")" + fits + R"("]})"), R"({"list": [")" + fits + "\"]}\n");
    EXPECT_EQ(Formatted(R"({"list": [")" + fits + R"(a"]})"),
              "{\n  \"list\": [\n    \"" + fits + "a\"\n  ]\n}\n");
}

TEST(ContentFormatTest, ALongListOfNumbersFillsItsLinesAndTheCommaCountsInTheFit) {
    Json numbers = Json::array();
    for (int i = 0; i < 40; ++i) numbers.push_back(1000 + i);
    const std::string text = ContentFormat::Format(Json{{"values", numbers}});
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "  \"values\": [");
    for (const std::string& line : lines) EXPECT_LE(line.size(), ContentFormat::Columns) << line;
    EXPECT_EQ(lines[2].substr(0, 16), "    1000, 1001, ");
    EXPECT_EQ(lines.size(), 7u);  // 40 numbers of 6 columns: 16 a line

    // Short words (a level's block kinds) pack the same way; a list with a longer string does not.
    Json kinds = Json::array();
    for (int i = 0; i < 12; ++i) kinds.push_back(i % 2 ? "coal_ore" : "granite");
    EXPECT_EQ(ContentFormat::Format(Json{{"kinds", kinds}}),
              "{\n  \"kinds\": [\n    \"granite\", \"coal_ore\", \"granite\", \"coal_ore\", "
              "\"granite\", \"coal_ore\", \"granite\", \"coal_ore\",\n    \"granite\", "
              "\"coal_ore\", \"granite\", \"coal_ore\"\n  ]\n}\n");
    kinds.back() = "./Crash/Stage5/Crack";
    const std::string oneALine = ContentFormat::Format(Json{{"kinds", kinds}});
    EXPECT_EQ(std::count(oneALine.begin(), oneALine.end(), '\n'), 16) << oneALine;

    // A nested object that fits only without the comma after it breaks.
    const std::string key(100 - std::string(R"(  "a": {"": 1})").size(), 'k');
    const Json nested = Json::parse(R"({"a": {")" + key + R"(": 1}, "b": 2})");
    EXPECT_EQ(ContentFormat::Format(nested),
              "{\n  \"a\": {\n    \"" + key + "\": 1\n  },\n  \"b\": 2\n}\n");
}

TEST(ContentFormatTest, EveryShippedContentFileReadsBackEqualAndFormatsToItself) {
    const std::filesystem::path root = std::filesystem::path(PICKFALL_SOURCE_DIR) / "content";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::ifstream in(entry.path());
        const Json original = Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
        const std::string once = ContentFormat::Format(original);
        EXPECT_EQ(Json::parse(once), original) << entry.path();
        EXPECT_EQ(ContentFormat::Format(Json::parse(once)), once) << entry.path();
    }
    EXPECT_GT(files, 50);
}

// The program itself: --check names each file not in form and changes nothing; without it the
// files are laid out; a file that is not JSON is named and left as it is.
TEST(FormatContentProgramTest, CheckNamesFilesOutOfFormAndFormattingLaysThemOut) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("format-content-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(root / name) << text;
    };
    const auto read = [&](const std::string& name) {
        std::ifstream in(root / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto run = [&](const std::string& args, std::string& output) {
        const std::string command =
            std::string(PICKFALL_BIN_DIR) + "/format-content " + args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[512];
        output.clear();
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        return WEXITSTATUS(pclose(pipe));
    };
    write("good.json", "{\"a\": [1, 2]}\n");
    write("loose.json", "{\n \"a\": [\n  1,\n  2\n ]\n}");
    write("broken.json", "{\"a\": ");
    const std::string files = (root / "good.json").string() + " " + (root / "loose.json").string();
    std::string output;

    EXPECT_EQ(run("--check " + files, output), 1);
    EXPECT_EQ(output, (root / "loose.json").string() +
                          ": not in form (scripts/format-content lays it out)\n");
    EXPECT_EQ(read("loose.json"), "{\n \"a\": [\n  1,\n  2\n ]\n}");

    EXPECT_EQ(run(files, output), 0) << output;
    EXPECT_EQ(read("loose.json"), "{\"a\": [1, 2]}\n");
    EXPECT_EQ(run("--check " + files, output), 0) << output;

    EXPECT_EQ(run((root / "broken.json").string(), output), 1);
    EXPECT_NE(output.find("broken.json: not valid JSON"), std::string::npos) << output;
    EXPECT_EQ(read("broken.json"), "{\"a\": ");
    fs::remove_all(root);
}

}  // namespace
}  // namespace tools
