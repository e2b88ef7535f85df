/*
 * Tests three static device services: haptic impacts, the publisher's event recorder and the
 * screen. An event call such as MissionStarted adds to a list in memory and appends one JSON line
 * to a file, and the tests read back both. When the file cannot be written, an error is logged and
 * the event still stays in the list. The services keep their state between tests, so the tests and
 * fixtures reset what they touch.
 */
#include "ChildProcess.h"
#include "Clock.h"
#include "ExpectedErrors.h"
#include "Haptics.h"
#include "KeyValueStore.h"
#include "LogCapture.h"
#include "PublisherSdk.h"
#include "Screen.h"
#include "TempFolder.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ec {
namespace {

using test::ExpectError;
using test::LogCapture;
using test::TempFolder;

TEST(HapticsTest, ImpactsAreLoggedAndCounted) {
    LogCapture log;
    // The counts are static, so impacts from earlier in the process would otherwise be included.
    Haptics::ResetCounts();
    Haptics::LightImpact();
    Haptics::MediumImpact();
    Haptics::MediumImpact();
    EXPECT_EQ(Haptics::LightCount(), 1);
    EXPECT_EQ(Haptics::MediumCount(), 2);
    EXPECT_EQ(log.Lines(LogLevel::Info),
              (std::vector<std::string>{"Haptic: light", "Haptic: medium", "Haptic: medium"}));
    Haptics::ResetCounts();
    EXPECT_EQ(Haptics::LightCount(), 0);
    EXPECT_EQ(Haptics::MediumCount(), 0);
}

class PublisherSdkTest : public ::testing::Test {
protected:
    PublisherSdkTest() {
        PublisherSdk::Reset();
        // A fixed time makes the unixMillis field predictable: 15:00 on this day is 1797519600000.
        Clock::SetFake(DateTime::FromCivil(2026, 12, 17, 15, 0, 0));
    }
    // This body runs before the members are destroyed, so the shared store is closed while the
    // folder object that holds its file still exists.
    ~PublisherSdkTest() override {
        PublisherSdk::Reset();
        PublisherSdk::SetEventsPath(std::nullopt);
        KeyValueStore::CloseShared();
        Clock::UseSystem();
    }

    // Each line is parsed by itself. The parser throws on a line that is not complete JSON, blank
    // ones included, and that fails the test.
    std::vector<nlohmann::json> FileLines(const std::filesystem::path& path) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    static std::string ReadAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempFolder dir;
    LogCapture log;
};

TEST_F(PublisherSdkTest, EventsAreKeptAndAppendedAsJsonLinesBesideTheStore) {
    KeyValueStore::OpenShared(dir / "store.db");
    // No path was set, so the events file takes its place from the folder of the shared store
    // opened just before.
    EXPECT_EQ(PublisherSdk::EventsPath(), dir / "events.jsonl");
    PublisherSdk::Initialize();
    // The types are written out so that each value lands in the intended alternative of the
    // parameter variant; the text is read back below with std::get.
    PublisherSdk::MissionStarted(3, {{"mode", std::string("x3")}, {"reward", 1500.5}, {"tries", int64_t{2}}});
    PublisherSdk::MissionComplete();
    PublisherSdk::MissionFailed({{"why", std::string("fell")}});

    EXPECT_TRUE(PublisherSdk::IsInitialized());
    const auto& events = PublisherSdk::Events();
    // Three mission calls make four events because Initialize records one of its own, named setup,
    // at the front.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].name, "mission_started");
    EXPECT_EQ(events[1].missionNumber, 3);
    EXPECT_EQ(std::get<std::string>(events[1].parameters.at("mode")), "x3");

    std::vector<nlohmann::json> lines = FileLines(dir / "events.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              nlohmann::json::parse(R"({"event":"setup","parameters":{},"unixMillis":1797519600000})"));
    // Parsed values are compared, so the order of the keys and the spacing in the file do not
    // matter.
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"event":"mission_started","mission":3,
        "parameters":{"mode":"x3","reward":1500.5,"tries":2},"unixMillis":1797519600000})"));
    EXPECT_EQ(lines[2]["event"], "mission_complete");
    EXPECT_EQ(lines[2]["parameters"], nlohmann::json::object());
    EXPECT_EQ(lines[3]["parameters"]["why"], "fell");
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());
}

TEST_F(PublisherSdkTest, AFailingWriteIsLoggedAndChangesNothingElse) {
    ExpectError("PublisherSdk: could not record setup in ");
    ExpectError("PublisherSdk: could not record mission_started in ");
    // A folder where the file should be makes every append fail, even for root.
    std::filesystem::create_directories(dir / "events.jsonl");
    PublisherSdk::SetEventsPath(dir / "events.jsonl");
    PublisherSdk::Initialize();
    PublisherSdk::MissionStarted(1);
    EXPECT_EQ(PublisherSdk::Events().size(), 2u);
    // Each event makes its own attempt and its own error line; the first failure does not silence
    // the second.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[1].find((dir / "events.jsonl").string()), std::string::npos) << log.Errors()[1];
}

TEST_F(PublisherSdkTest, ALinkOrAFifoAsTheEventsFileIsRefusedAndNeverWrittenThrough) {
    ExpectError("events.jsonl: it is a symbolic link, which is not followed");
    const auto events = dir / "events.jsonl";
    const auto target = dir / "elsewhere.txt";
    std::ofstream(target) << "someone else's file\n";
    std::filesystem::create_symlink(target, events);
    PublisherSdk::SetEventsPath(events);
    PublisherSdk::Initialize();
    EXPECT_EQ(ReadAll(target), "someone else's file\n");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("symbolic link"), std::string::npos) << log.Errors()[0];

    // Removing a symbolic link deletes the link itself and leaves its target, which frees the name
    // for the FIFO.
    std::filesystem::remove(events);
    ASSERT_EQ(mkfifo(events.c_str(), 0600), 0);
    // With a reader on the FIFO, opening it for writing succeeds: the file type still refuses it. The
    // child is stopped after a few seconds if a write blocks.
    int reader = open(events.c_str(), O_RDONLY | O_NONBLOCK);
    // The child reports by text: an empty string means success, anything else is the reason for
    // the failure.
    std::string result = test::RunInChild([] {
        alarm(5);
        // A capture opened inside the child holds only lines logged there, so the earlier error
        // about the link does not add to the count of one.
        LogCapture childLog;
        PublisherSdk::MissionStarted(1);
        if (childLog.Errors().size() != 1 ||
            childLog.Errors()[0].find("not a regular file") == std::string::npos)
            return std::string("the FIFO was not refused with an error line");
        return std::string();
    });
    char byte;
    // The non-blocking read gives 0 when no writer is left and -1 when a writer is there but no
    // data is, so only a positive result means that bytes arrived.
    EXPECT_LE(read(reader, &byte, 1), 0) << "a line was written into the FIFO";
    close(reader);
    EXPECT_EQ(result, "");
}

TEST_F(PublisherSdkTest, TheEventsFileIsRotatedBeforeItPassesItsLimit) {
    const auto events = dir / "events.jsonl";
    // Ten bytes below the limit leave too little room for the setup line, so the very first event
    // forces a rotation.
    const std::string full(PublisherSdk::maxEventsFileBytes - 10, 'x');
    std::ofstream(events) << full;
    std::ofstream(dir / "events.jsonl.1") << "the oldest lines\n";
    PublisherSdk::SetEventsPath(events);
    PublisherSdk::Initialize();
    // Only one older file is kept under this name: the full file replaces the oldest lines, and
    // the new file starts with the setup event.
    EXPECT_EQ(ReadAll(dir / "events.jsonl.1"), full) << "the full file is kept as the older one";
    std::vector<nlohmann::json> lines = FileLines(events);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "setup");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PublisherSdkTest, TextThatIsNotUtf8StillMakesAValidLine) {
    PublisherSdk::SetEventsPath(dir / "events.jsonl");
    PublisherSdk::Initialize();
    // These two bytes never occur in UTF-8, and the JSON library by default throws when asked to
    // write such text. The test requires only a line that parses, not a particular replacement for
    // the bytes.
    PublisherSdk::MissionFailed({{"bad", std::string("\xFF\xFE")}});
    std::vector<nlohmann::json> lines = FileLines(dir / "events.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "mission_failed");
}

TEST_F(PublisherSdkTest, AnEventBeforeSetUpIsWarnedAboutOnce) {
    PublisherSdk::SetEventsPath(dir / "events.jsonl");
    PublisherSdk::MissionStarted(1);
    PublisherSdk::MissionStarted(2);
    // Both events are kept although set-up never ran; only the warning is limited to one.
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(PublisherSdk::Events().size(), 2u);
}

class ScreenTest : public ::testing::Test {
protected:
    ~ScreenTest() override { Screen::UseHeadless(); }
};

TEST_F(ScreenTest, HeadlessIsAPortraitScreenWithAFullSafeArea) {
    Screen::UseHeadless();
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_EQ(Screen::Dpi(), 160.0f);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 540, 960}));
}

TEST_F(ScreenTest, TheWindowCanSetSizeDensityAndSafeArea) {
    Screen::Set(1080, 1920, 320);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 1080, 1920}));
    // The rectangle is x, y, width, height. Here 48 + 1800 = 1848 fits into a height of 1920,
    // while 200 + 1800 = 2000 further down does not and is refused.
    Screen::SetSafeArea({0, 48, 1080, 1800});
    EXPECT_EQ(Screen::SafeArea().y, 48);
    EXPECT_THROW(Screen::Set(0, 1920, 320), std::invalid_argument);
    EXPECT_THROW(Screen::Set(1080, 1920, 0), std::invalid_argument);
    EXPECT_THROW(Screen::SetSafeArea({0, 200, 1080, 1800}), std::invalid_argument);
    // The refused calls must leave the earlier size in place.
    EXPECT_EQ(Screen::Width(), 1080);
}

} // namespace
} // namespace ec
