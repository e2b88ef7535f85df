// The audio service through SDL's file-writing driver: what it would have played lands in a raw file of
// float samples, read back once the device is closed.
#include "Audio.h"

#include "AssetStore.h"
#include "ExpectedErrors.h"
#include "SceneTest.h"
#include "TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace ec {
namespace {

// Sends SDL's sound output to a file in a folder of the test's own, and gives the engine an asset
// store on the real data folder.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL looks at these variables when the audio opens, so they must be set before a test
        // makes its Audio.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output().c_str(), 1);
        AssetStore::Install(engine, test::AssetsDir());
    }
    std::string output() const { return (folder / "out.raw").string(); }

    // The loudest sample the device wrote.
    float Peak() const {
        // Call this only after the Audio is gone; until then the file may lack samples that are
        // still buffered.
        std::ifstream in(output(), std::ios::binary);
        // The file is bare 32-bit floats without a header, so its size divided by four is the
        // number of samples.
        std::vector<float> samples(std::filesystem::file_size(output()) / sizeof(float));
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4));
        float peak = 0;
        for (float s : samples)
            peak = std::max(peak, std::abs(s));
        return peak;
    }

    test::TempFolder folder;
    Engine engine;
};

TEST_F(AudioTest, APlayedEffectReachesTheDeviceAndMuteSilencesIt) {
    // Both rounds write to the same path, the audible one first: if its samples stayed in the
    // file, the muted round's peak would not be zero.
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "heard");
        {
            // The inner block destroys the Audio, and with it closes the device, before the file
            // is read.
            Audio audio(true);
            ASSERT_TRUE(audio.DeviceOpen());
            ASSERT_TRUE(audio.Load(AssetStore::Get(), "push", "audio/push.wav"));
            audio.SetMuted(muted);
            audio.Play("push");
            // The device runs in real time on its own thread, so the test has to wait for it to
            // take some sound.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        // An empty file would give a peak of 0 and let the muted round pass without any output.
        ASSERT_GT(std::filesystem::file_size(output()), 0u);
        if (muted)
            EXPECT_EQ(Peak(), 0.0f);
        else
            EXPECT_GT(Peak(), 0.1f);
    }
}

TEST_F(AudioTest, AMissingOrDamagedSoundIsReportedAndTheRestPlaysOn) {
    std::vector<uint8_t> wav = AssetStore::Get().ReadBytes("audio/push.wav");
    std::vector<uint8_t> cut(wav.begin(), wav.begin() + 30); // the format chunk broken off
    // In the plain WAV layout the headers take 12 + 24 + 8 = 44 bytes, so this cut keeps them and
    // leaves no samples.
    std::vector<uint8_t> noData(wav.begin(), wav.begin() + 44);
    std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    AssetStore::Get().AddVirtualBytes("audio/cut.wav", cut);
    AssetStore::Get().AddVirtualBytes("audio/nodata.wav", noData);
    AssetStore::Get().AddVirtualBytes("audio/text.wav", text);
    AssetStore::Get().AddVirtualBytes("audio/empty.wav", {});
    struct Case {
        const char* file;
        const char* error;
    };
    // The optional lets the test close the device before its end, which reading the file requires.
    std::optional<Audio> audio(std::in_place, true);
    ASSERT_TRUE(audio->Load(AssetStore::Get(), "push", "audio/push.wav"));
    // Each file is loaded under the same name, and each load must leave that name unknown. The
    // last path leads out of the data folder; only the start of its message is compared.
    for (Case c :
         {Case{"audio/missing.wav", "Audio: sound 'bad' is not loaded: audio/missing.wav"},
          Case{"audio/cut.wav", "Audio: sound 'bad' is not loaded: audio/cut.wav: not a readable WAV"},
          Case{"audio/nodata.wav", "Audio: sound 'bad' is not loaded: audio/nodata.wav"},
          Case{"audio/text.wav", "Audio: sound 'bad' is not loaded: audio/text.wav: not a readable WAV"},
          Case{"audio/empty.wav", "Audio: sound 'bad' is not loaded: audio/empty.wav: the file is empty"},
          Case{"../outside.wav", "Audio: sound 'bad' is not loaded: "}}) {
        SCOPED_TRACE(c.file);
        test::ExpectError(c.error);
        EXPECT_FALSE(audio->Load(AssetStore::Get(), "bad", c.file));
        EXPECT_FALSE(audio->Has("bad"));
        // Each way to play or stop a sound is tried with the name that failed to load; the device
        // must still play "push" afterwards.
        audio->Play("bad");
        audio->StartLoop("bad");
        audio->PlayMusic("bad");
        audio->StopLoop("bad");
    }
    audio->Play("push");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    audio.reset(); // closes the device, so the file is complete
    EXPECT_GT(Peak(), 0.1f) << "the sound that loaded still plays";
}

TEST_F(AudioTest, ASoundWhoseFileIsGoneByItsFirstPlayIsReportedThenAndStaysSilent) {
    AssetStore::Get().AddVirtualBytes("audio/late.wav", AssetStore::Get().ReadBytes("audio/push.wav"));
    Audio audio(false);
    // Load accepts the sound without decoding it; decoding waits for the first play, which is why
    // the file can vanish in between.
    ASSERT_TRUE(audio.Load(AssetStore::Get(), "late", "audio/late.wav"));
    ASSERT_TRUE(audio.Load(AssetStore::Get(), "push", "audio/push.wav"));
    AssetStore::Install(engine, test::AssetsDir()); // a store without the file
    test::ExpectError("Audio: sound 'late' is not loaded: audio/late.wav");
    audio.Play("late");
    // The failed first play drops the name, so the next request for it finds nothing to decode and
    // logs no second error.
    EXPECT_FALSE(audio.Has("late"));
    audio.StartLoop("late"); // reported once
    // "push" was loaded before the store was replaced, but its file is in the data folder and so
    // can still be decoded.
    audio.StartLoop("push");
    EXPECT_TRUE(audio.IsPlaying("push")) << "the sound decoded on its first play";
    EXPECT_FALSE(audio.IsPlaying("late"));
}

TEST_F(AudioTest, WithoutADeviceEverySoundStillLoadsAndNothingIsWritten) {
    Audio audio(false);
    EXPECT_FALSE(audio.DeviceOpen());
    // Every file in the folder is loaded under its name without the extension, so a new sound is
    // covered as soon as it is added.
    for (const auto& entry : std::filesystem::directory_iterator(test::AssetsDir() + "/audio")) {
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        EXPECT_TRUE(audio.Load(AssetStore::Get(), name, "audio/" + entry.path().filename().string()));
        audio.Play(name);
    }
    audio.PlayMusic("music_loop");
    audio.StartLoop("brake_loop");
    // The file-writing driver would create this file on opening, so its absence shows that no
    // device was opened.
    EXPECT_FALSE(std::filesystem::exists(output()));
}

} // namespace
} // namespace ec
