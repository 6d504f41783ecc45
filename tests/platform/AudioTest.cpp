/*
 * Plays generated tones through the SDL mixer without a visible window and checks volumes,
 * loudness and the platform's event log. Volume is tested twice: as the number handed to the
 * mixer, and as the peak of the samples it really sends out. The log tests compare whole lists of
 * lines, so an extra or missing entry fails as surely as a wrong one.
 */
#include "Headless.h"
#include "base/Files.h"
#include "platform/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

/// A short square wave as a 16-bit mono WAV file.
void writeWav(const std::filesystem::path& file, double seconds) {
    // At 22050 samples a second, 0.1 seconds gives 2205 samples, or 4410 bytes of sound.
    const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds);
    std::vector<std::uint8_t> out;
    // WAV numbers are little-endian; shifting out the lowest byte first gives that order on any
    // machine.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { out.push_back(v & 0xff); out.push_back(v >> 8); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i])); };
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    tag("RIFF"); u32(36 + samples * 2); tag("WAVE");
    // In order: chunk size, PCM, one channel, sample rate, bytes per second, bytes per sample
    // frame, bits per sample.
    tag("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    tag("data"); u32(samples * 2);
    // The sign flips every 50 samples, so a full wave takes 100 and the tone is about 220 Hz.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 50) % 2 ? 12000 : -12000));
    ASSERT_TRUE(bb::files::writeAtomic(file, out));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeWav(dir / "tone.wav", 0.1);
        writeWav(dir / "long.wav", 3.0);
    }
    // The order of these three matters: the platform is built with the folder, and audio refers
    // into the platform. Destruction runs in reverse.
    bb::test::TempDir dir;
    std::unique_ptr<bb::platform::Platform> platform = bb::test::headless(dir);
    // The cast reaches the mixer readings that the general audio interface is not used for here.
    // The reference is valid only as long as the platform lives.
    bb::platform::sdl::SdlAudio& audio = static_cast<bb::platform::sdl::SdlAudio&>(platform->audio());
};

TEST_F(AudioTest, OffScreenTheMixerReallyRuns) {
    EXPECT_TRUE(audio.opened());
    auto sound = audio.loadSound(dir / "tone.wav");
    ASSERT_TRUE(sound) << sound.error().message;
    EXPECT_FALSE(audio.loadSound(dir / "absent.ogg"));
}

TEST_F(AudioTest, MasterAndMusicVolumesAreIndependent) {
    ASSERT_TRUE(audio.playMusic(dir / "tone.wav", "Music/Main"));
    audio.setMusicVolume(1.0f);
    audio.setMasterVolume(0.0f);
    EXPECT_EQ(audio.mixerMasterVolume(), 0);
    // SDL_mixer's volumes run from 0 to 128, so 1.0 becomes 128 and 0.5 becomes 64.
    EXPECT_EQ(audio.mixerMusicVolume(), 128); // music still at full volume

    audio.setMasterVolume(1.0f);
    audio.setMusicVolume(0.0f);
    EXPECT_EQ(audio.mixerMusicVolume(), 0);
    EXPECT_EQ(audio.mixerMasterVolume(), 128); // effects still at full volume

    // A new clip keeps the music volume that was set before it.
    audio.setMusicVolume(0.5f);
    ASSERT_TRUE(audio.playMusic(dir / "tone.wav", "Music/Scene"));
    EXPECT_EQ(audio.mixerMusicVolume(), 64);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
}

TEST_F(AudioTest, WhatIsHeardFollowsEachVolumeOnItsOwn) {
    using Level = bb::platform::sdl::SdlAudio::OutputLevel;
    // Waits for the mixer to send a few fresh buffers and reports how loud they were. The wait has
    // a generous bound only so that a broken device cannot hang the test.
    auto listen = [&] {
        // Drops what was measured before the volumes changed, which would otherwise count as heard
        // now.
        audio.takeOutputLevel();
        Level heard;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (heard.buffers < 4 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Level more = audio.takeOutputLevel();
            // Each call returns only what came since the one before, so buffers are added up and
            // the loudest peak is kept.
            heard.buffers += more.buffers;
            heard.peak = std::max(heard.peak, more.peak);
        }
        EXPECT_GE(heard.buffers, 4) << "the mixer stopped sending audio";
        return heard.peak;
    };
    // The three second clip is still running when silence is checked, so that silence comes from
    // the volume and not from a sound that has ended.
    auto effect = audio.loadSound(dir / "long.wav");
    ASSERT_TRUE(effect);
    ASSERT_TRUE(audio.playMusic(dir / "long.wav", "Music/Main"));

    audio.setMusicVolume(1);
    audio.setMasterVolume(0);
    audio.playSound(**effect, "click");
    // The wave swings to 12000, so 1000 is far below a playing tone and far above silence.
    EXPECT_GT(listen(), 1000) << "music must play on with the effects muted";

    audio.setMusicVolume(0);
    EXPECT_EQ(listen(), 0) << "with both at zero nothing is heard";

    audio.setMasterVolume(1);
    audio.playSound(**effect, "click");
    EXPECT_GT(listen(), 1000) << "effects must play on with the music muted";
}

TEST_F(AudioTest, EveryDeviceCallIsLoggedInOrder) {
    auto sound = audio.loadSound(dir / "tone.wav");
    ASSERT_TRUE(sound);
    audio.playSound(**sound, "click");
    ASSERT_TRUE(audio.playMusic(dir / "tone.wav", "Music/Main"));
    EXPECT_TRUE(audio.musicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.musicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.playMusic(dir / "absent.ogg", "Music/Avatar")); // nothing starts, nothing logged
    platform->device().openUrl("https://example.org/privacy");
    platform->device().quit();

    // Loading a sound and asking whether music plays leave no line; only calls that act on the
    // device do.
    const std::vector<std::string> want = {"sound click", "music Music/Main", "music pause", "music stop",
                                           "url https://example.org/privacy", "quit"};
    EXPECT_EQ(platform->log().lines(), want);
}

TEST_F(AudioTest, TheLogFileGetsEveryLineAsItComes) {
    // Ends the fixture's platform before a second one is opened. The audio member refers into the
    // old one, so this test goes through p from here on.
    platform.reset();
    bb::platform::PlatformOptions options;
    options.headless = true;
    options.dataDir = dir / "data";
    options.logFile = dir / "events.log";
    std::string error;
    auto p = bb::platform::createSdlPlatform(options, error);
    ASSERT_TRUE(p) << error;
    auto sound = p->audio().loadSound(dir / "tone.wav");
    ASSERT_TRUE(sound);
    p->audio().playSound(**sound, "play");
    // Logged although no music was playing.
    p->audio().stopMusic();
    // Read while the platform is still alive, so lines held back until shutdown would be missing.
    EXPECT_EQ(*bb::files::readText(dir / "events.log"), "sound play\nmusic stop\n");
}

} // namespace
