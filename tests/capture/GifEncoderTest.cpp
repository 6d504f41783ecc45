// The GIF encoder on small synthetic frames, read back by giflib: frame count, timing, loop,
// exact colours where the frame has few, only the changed rectangle stored, and refusals.
#include "capture/GifEncoder.h"
#include "GifReadBack.h"

#include <gtest/gtest.h>

namespace bb::capture {
namespace {

// A sky-to-grass backdrop of a few flat bands with a red square at `x`.
Picture sceneFrame(int w, int h, int squareX) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = p.pixel(x, y);
            bool sky = y < h / 2;
            px[0] = sky ? 120 : 60;
            px[1] = sky ? 190 : 170;
            px[2] = sky ? 250 : 70;
            px[3] = 255;
            if (x >= squareX && x < squareX + 8 && y >= 10 && y < 18) {
                px[0] = 230, px[1] = 40, px[2] = 50;
            }
        }
    return p;
}

bool samePixels(const Picture& a, const Picture& b, RectI r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (std::memcmp(a.pixel(x, y), b.pixel(x, y), 3) != 0) return false;
    return true;
}

TEST(GifEncoder, FramesReadBackWithTheirTimingLoopAndColours) {
    const int w = 64, h = 40, count = 12;
    GifEncoder encoder(w, h);
    std::vector<Picture> sources;
    for (int i = 0; i < count; ++i) {
        sources.push_back(sceneFrame(w, h, 4 * i));
        ASSERT_TRUE(encoder.addFrame(sources.back()).ok());
    }
    auto bytes = encoder.finish();
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    test::ReadGif gif = test::readGif(*bytes);
    ASSERT_TRUE(gif.error.empty()) << gif.error;
    EXPECT_EQ(gif.width, w);
    EXPECT_EQ(gif.height, h);
    EXPECT_TRUE(gif.loops);
    ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(gif.delays[i], 10);
        // Three colours fit any palette exactly, so every composed frame is its source.
        EXPECT_TRUE(samePixels(gif.frames[i], sources[i], RectI{0, 0, w, h})) << "frame " << i;
    }
}

TEST(GifEncoder, AStillFrameCostsAlmostNothingAndAMovedOneOnlyItsRectangle) {
    const int w = 200, h = 120;
    GifEncoder once(w, h);
    ASSERT_TRUE(once.addFrame(sceneFrame(w, h, 10)).ok());
    auto one = once.finish();

    GifEncoder still(w, h);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(still.addFrame(sceneFrame(w, h, 10)).ok());
    auto ten = still.finish();
    ASSERT_TRUE(one.ok() && ten.ok());
    // Nine unchanged frames are a pixel each: a few dozen bytes, not nine pictures.
    EXPECT_LT(ten->size(), one->size() + 9 * 64);

    GifEncoder moving(w, h);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(moving.addFrame(sceneFrame(w, h, 10 + i)).ok());
    auto moved = moving.finish();
    ASSERT_TRUE(moved.ok());
    test::ReadGif gif = test::readGif(*moved);
    ASSERT_EQ(gif.frames.size(), 10u);
    // A moved square is its small rectangle, not the whole frame again.
    EXPECT_LT(moved->size(), one->size() + 9 * 96);
}

TEST(GifEncoder, ManyShadesFitAPaletteAndStayClose) {
    // A smooth two-way gradient holds far more than 256 colours.
    const int w = 160, h = 90;
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = p.pixel(x, y);
            px[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            px[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            px[2] = static_cast<std::uint8_t>(255 - x * 255 / (w - 1));
            px[3] = 255;
        }
    GifEncoder encoder(w, h);
    ASSERT_TRUE(encoder.addFrame(p).ok());
    auto bytes = encoder.finish();
    ASSERT_TRUE(bytes.ok());
    test::ReadGif gif = test::readGif(*bytes);
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_GT(test::psnr(gif.frames[0], p), 30.0);
}

TEST(GifEncoder, RefusesFramesOfAnotherSizeAndAnEmptyFile) {
    GifEncoder encoder(32, 32);
    EXPECT_FALSE(encoder.finish().ok());
    GifEncoder sized(32, 32);
    EXPECT_FALSE(sized.addFrame(Picture(16, 32)).ok());
    ASSERT_TRUE(sized.addFrame(Picture(32, 32)).ok());
    EXPECT_TRUE(sized.finish().ok());
    EXPECT_FALSE(sized.addFrame(Picture(32, 32)).ok());
}

} // namespace
} // namespace bb::capture
