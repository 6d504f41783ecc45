/*
 * Encodes drawn pictures to MP4 files in the temp folder, reads them back through readVideo and
 * compares codecs, sizes, times, pixels and sound with what went in. The encoder is used in a
 * fixed order: open, addFrame for each picture, then finish, and its block closes before the file
 * is read. The last test writes no file and checks the numbers that videoSteps and
 * uniformLengthsMs return.
 */
#include "capture/VideoEncoder.h"
#include "capture/VideoExport.h"

#include "VideoReadBack.h"

#include <gtest/gtest.h>

#include <numeric>
#include <unistd.h>

namespace bb::capture {
namespace {

using video::test::loudness;
using video::test::psnr;
using video::test::readVideo;

const std::filesystem::path kMusic = std::filesystem::path(BB_ASSET_DIR) / "Music" / "Scene.ogg";

// The process id keeps test processes that run at once from writing the same file, and `name`
// keeps the tests of one process apart.
std::filesystem::path scratch(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("bb-video-" + std::to_string(getpid()) + "-" + name + ".mp4");
}

/// A picture like a scene: a soft sky, a sun that moves with `k`, a ground band and some edges.
Picture scenePicture(int w, int h, int k) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = p.pixel(x, y);
            const bool ground = y > h * 2 / 3;
            px[0] = static_cast<std::uint8_t>(ground ? 60 + x * 40 / w : 120 + y * 100 / h);
            px[1] = static_cast<std::uint8_t>(ground ? 160 : 180 + y * 50 / h);
            px[2] = static_cast<std::uint8_t>(ground ? 70 : 250);
            // Each step of `k` moves the sun by an eighth of the width, its own radius: at a width
            // of 270 the centre goes from x = 67 to 100, so neighbouring pictures differ clearly.
            const int dx = x - (w / 4 + k * w / 8), dy = y - h / 4;
            if (dx * dx + dy * dy < (w / 8) * (w / 8)) {
                px[0] = 255;
                px[1] = static_cast<std::uint8_t>(200 + k * 10);
                px[2] = 40;
            }
            px[3] = 255;
        }
    return p;
}

TEST(VideoEncoder, TheFileIsH264AndAacInAnMp4ThatHoldsEveryPictureForItsLengthWithTheMusicFadingOut) {
    const int w = 270, h = 480;
    const std::vector<int> lengths = {1000, 2000, 33, 3000};
    VideoOptions options;
    options.width = w;
    options.height = h;
    options.music = kMusic;
    options.totalMs = std::accumulate(lengths.begin(), lengths.end(), 0);
    const auto file = scratch("whole");
    std::vector<Picture> pictures;
    {
        auto encoder = VideoEncoder::open(file, options);
        ASSERT_TRUE(encoder) << encoder.error().message;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            pictures.push_back(scenePicture(w, h, static_cast<int>(i)));
            ASSERT_TRUE((*encoder)->addFrame(pictures.back(), lengths[i]));
        }
        ASSERT_TRUE((*encoder)->finish());
    }
    auto v = readVideo(file);
    // Removed before the checks, so a failed ASSERT leaves no file behind; setting BB_KEEP_VIDEO
    // keeps it for viewing.
    if (!std::getenv("BB_KEEP_VIDEO")) std::filesystem::remove(file);
    ASSERT_EQ(v.error, "");
    EXPECT_EQ(v.videoCodec, "h264");
    EXPECT_EQ(v.pixelFormat, "yuv420p");
    EXPECT_EQ(v.width, w);
    EXPECT_EQ(v.height, h);
    EXPECT_TRUE(v.indexFirst) << "the index goes at the front, so playing starts while loading";
    EXPECT_EQ(v.audioCodec, "aac");
    EXPECT_EQ(v.sampleRate, 44100);
    EXPECT_EQ(v.channels, 2);
    ASSERT_EQ(v.pictures.size(), lengths.size());
    long long at = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        EXPECT_EQ(v.startsMs[i], at) << "picture " << i;
        EXPECT_EQ(v.lengthsMs[i], lengths[i]) << "picture " << i;
        at += lengths[i];
        // H.264 is lossy here, so pixels are held to a limit: 34 dB is a mean squared error of
        // about 26, or some 5 levels per channel.
        EXPECT_GT(psnr(v.pictures[i], pictures[i]), 34.0) << "picture " << i;
    }
    EXPECT_EQ(v.videoMs, options.totalMs);
    // AAC comes in blocks of 1024 samples, about 23 ms at 44100 Hz, so the sound need not end on
    // the exact millisecond.
    EXPECT_NEAR(static_cast<double>(v.audioMs), static_cast<double>(options.totalMs), 30.0);
    // The music plays, and fades to nothing at the end.
    const double middle = loudness(v, 500, 4000);
    EXPECT_GT(middle, 0.01);
    // Both limits are relative to the middle, so they do not depend on how loud the music is. With
    // a total of 6033 ms the windows are 5883 to 6033 and 5283 to 5433.
    EXPECT_LT(loudness(v, options.totalMs - 150, options.totalMs), middle * 0.05);
    EXPECT_LT(loudness(v, options.totalMs - 750, options.totalMs - 600), middle * 0.5);
}

TEST(VideoEncoder, AMissingMusicGivesASilentTrackAndAnOddSizeLosesItsLastRowAndColumn) {
    VideoOptions options;
    options.width = 101;
    options.height = 75;
    options.music = "no-such-music.ogg";
    options.totalMs = 500;
    const auto file = scratch("silent");
    {
        auto encoder = VideoEncoder::open(file, options);
        ASSERT_TRUE(encoder) << encoder.error().message;
        // The refused picture must leave the encoder usable and add no time: the next addFrame
        // succeeds and the video is still 500 ms long.
        EXPECT_FALSE((*encoder)->addFrame(scenePicture(100, 74, 0), 500)) << "a picture of another size";
        ASSERT_TRUE((*encoder)->addFrame(scenePicture(101, 75, 0), 500));
        ASSERT_TRUE((*encoder)->finish());
        EXPECT_FALSE((*encoder)->addFrame(scenePicture(101, 75, 0), 500)) << "nothing after the end";
    }
    auto v = readVideo(file, false);
    std::filesystem::remove(file);
    // 4:2:0 colour is shared by blocks of two by two pixels, so 101 x 75 is cut to 100 x 74.
    EXPECT_EQ(v.width, 100);
    EXPECT_EQ(v.height, 74);
    EXPECT_EQ(v.audioCodec, "aac");
    EXPECT_EQ(v.videoMs, 500);
    EXPECT_LT(loudness(v, 0, 500), 1e-4);
}

TEST(VideoEncoder, AFileThatCannotBeMadeIsAnError) {
    VideoOptions options;
    options.width = 64;
    options.height = 64;
    auto encoder = VideoEncoder::open("/nonexistent-folder/x.mp4", options);
    EXPECT_FALSE(encoder);
}

struct StepCase {
    std::vector<int> lengths;
    bool fade;
    // Pictures per frame, and the curtain of the first and last pictures.
    std::vector<int> picturesPerFrame;
    // 1 is closed and 0 is open.
    float firstCurtain, lastCurtain;
};

TEST(VideoSteps, EveryFrameLastsItsLengthAndTheCurtainOpensAndClosesAsPlaybackShowsIt) {
    const std::vector<StepCase> cases = {
        // Without fade: opening on the first frame, closing on the last, plain frames between.
        {{2000, 2000, 2000}, false, {7, 1, 7}, 1.0f, 1.0f},
        // With fade: every frame opens, every one but the last closes short of closed.
        {{1000, 3000, 6000}, true, {12, 12, 13}, 1.0f, 1.0f},
        // A frame too short for its curtain is one open picture.
        {{100, 2000}, true, {1, 13}, 0.0f, 1.0f},
        {{2000}, false, {13}, 1.0f, 1.0f},
    };
    for (const StepCase& c : cases) {
        const auto steps = videoSteps(c.lengths, c.fade);
        std::vector<int> per(c.lengths.size(), 0), total(c.lengths.size(), 0);
        // Steps are summed per source frame, since splitting a frame into pictures must neither
        // lose nor add a millisecond.
        for (const VideoStep& s : steps) {
            ++per[static_cast<std::size_t>(s.frame)];
            total[static_cast<std::size_t>(s.frame)] += s.ms;
            EXPECT_GT(s.ms, 0);
        }
        EXPECT_EQ(per, c.picturesPerFrame) << "fade " << c.fade;
        EXPECT_EQ(total, c.lengths) << "fade " << c.fade;
        ASSERT_FALSE(steps.empty());
        EXPECT_FLOAT_EQ(steps.front().curtain, c.firstCurtain);
        EXPECT_FLOAT_EQ(steps.back().curtain, c.lastCurtain);
    }
    // The first argument is the number of frames, the second picks the length: 2 gives 3000 ms and
    // 0 gives 2000 ms.
    EXPECT_EQ(uniformLengthsMs(3, 2), (std::vector<int>{3000, 3000, 3000}));
    EXPECT_EQ(uniformLengthsMs(1, 0), (std::vector<int>{2000}));
}

} // namespace
} // namespace bb::capture
