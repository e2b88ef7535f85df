// Data paths of scene files: they stay inside the data folder, name regular files, and are bounded in
// size, so that no path in a data file or on the command line can make the game read without end or block.

#include "AssetStore.h"
#include "ChildProcess.h"
#include "DataFile.h"
#include "SceneTest.h"
#include "TempFolder.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ec::test {
namespace {

namespace fs = std::filesystem;

class DataPathTest : public SceneTest {
protected:
    DataPathTest() {
        fs::create_directories(root / "sub");
        std::ofstream(root / "ok.json") << R"({"name": "Ok"})";
        std::ofstream(folder / "outside.json") << R"({"name": "Outside"})";
        mkfifo((root / "pipe.json").c_str(), 0600);
        fs::create_symlink("/dev/zero", root / "zero.json");
        std::ofstream(root / "big.json") << std::string(maxDataFileBytes + 1, ' ');
        AssetStore::Install(*engine, root.string());
    }

    TempFolder folder;
    fs::path root = folder / "assets";
};

TEST_F(DataPathTest, PathsThatLeaveTheDataFolderOrNameNoBoundedRegularFileAreRefused) {
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: a data path is relative to the data folder and stays inside it"},
        {"../outside.json",
         "../outside.json: a data path is relative to the data folder and stays inside it"},
        {"sub/../../outside.json", "stays inside it"},
        {"pipe.json", "pipe.json is not a regular file"},
        {"zero.json", "zero.json is not a regular file"},
        {"big.json", "big.json is larger than the limit of 16777216 bytes"},
    };
    // Without the refusals such a read blocks or fills the memory: the child has a few seconds and (where
    // no sanitizer reserves its shadow memory) 1 GiB.
    std::string result = RunInChild([&] {
        alarm(5);
#if !defined(__SANITIZE_ADDRESS__)
        rlimit memory{1u << 30, 1u << 30};
        setrlimit(RLIMIT_AS, &memory);
#endif
        std::string failures;
        for (const Case& c : cases) {
            for (bool inScene : {false, true}) {
                try {
                    if (inScene)
                        AssetStore::Get().LoadSceneInto({{"objects", {{{"template", c.path}}}}}, "scene.json",
                                                        engine->NewScene("Refused"));
                    else
                        AssetStore::Get().LoadTemplate(c.path);
                    failures += fmt::format("{} was loaded; ", c.path);
                } catch (const SceneLoadError& e) {
                    if (std::string(e.what()).find(c.message) == std::string::npos)
                        failures += fmt::format("{}: \"{}\"; ", c.path, e.what());
                }
            }
        }
        return failures;
    });
    EXPECT_EQ(result, "");
    // A ".." that stays inside the folder is an ordinary path.
    EXPECT_EQ(AssetStore::Get().LoadTemplate("sub/../ok.json").name, "Ok");
}

// Whole files up to the limit, also those whose size fstat does not know (/proc gives 0 for its own).
TEST(ReadRegularFileTest, ReadsTheWholeFileUpToTheLimit) {
    TempFolder folder;
    const std::string text(5000, 'x');
    std::ofstream(folder / "full.json") << text;
    std::ofstream(folder / "empty.json");
    struct Case {
        fs::path path;
        size_t limit;
        const char* expected; // the start of the bytes, or of the error
        bool ok;
    };
    const Case cases[] = {
        {folder / "full.json", 5000, "xxxx", true},
        {folder / "full.json", 4999, "is larger than the limit of 4999 bytes", false},
        {folder / "empty.json", 10, "", true},
        {"/proc/self/status", 1u << 20, "Name:", true},
        {"/proc/self/status", 10, "is larger than the limit of 10 bytes", false},
    };
    for (const auto& c : cases) {
        std::string error;
        std::optional<std::string> bytes = ReadRegularFile(c.path, error, c.limit);
        ASSERT_EQ(bytes.has_value(), c.ok) << c.path << " " << error;
        if (c.ok)
            EXPECT_TRUE(bytes->starts_with(c.expected)) << c.path;
        else
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(ReadRegularFile(folder / "full.json", error, 1u << 20), text);

    // One string read into again and again holds each file's bytes alone, after a longer one or a refusal.
    std::ofstream(folder / "short.json") << "ab";
    std::string bytes;
    const std::pair<fs::path, std::string> turns[] = {{folder / "full.json", text},
                                                      {folder / "short.json", "ab"},
                                                      {folder / "empty.json", ""},
                                                      {folder / "full.json", text},
                                                      {folder / "short.json", "ab"}};
    for (const auto& [path, expected] : turns) {
        ASSERT_TRUE(ReadRegularFileInto(path, bytes, error)) << path << " " << error;
        EXPECT_EQ(bytes, expected) << path;
        EXPECT_FALSE(ReadRegularFileInto(folder / "missing.json", bytes, error));
    }
}

TEST(StaysInsideTest, OnlyRelativePathsThatNeverClimbAboveTheirStart) {
    const std::pair<const char*, bool> cases[] = {
        {"a.json", true},       {"a/b/c.json", true},    {"./a.json", true},
        {"a/../b.json", true},  {"/etc/passwd", false},  {"../a.json", false},
        {"a/../../b", false},   {"..", false},           {"", false},
        {"a/./../../b", false}, {"a//b.json", true},     {"a/b/", true},
        {"a/..", true},         {"a/b/../../..", false}, {"//a", false},
    };
    for (const auto& [path, inside] : cases)
        EXPECT_EQ(StaysInside(path), inside) << path;
}

} // namespace
} // namespace ec::test
