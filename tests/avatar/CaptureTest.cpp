// The capture's pixel work: alpha and colour come back from a figure drawn over black and over
// white, the picture is cut to the figure with its margins, and it is encoded for the record.
#include "avatar/AvatarCapture.h"
#include "base/Base64.h"
#include "base/Png.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace bb::avatar {
namespace {

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); }

// Draws one straight-alpha colour over an opaque background, as the renderer's blend does.
void composite(Picture& target, int x, int y, Color c, float background) {
    auto* p = target.pixel(x, y);
    p[0] = byte(c.r * c.a + background * (1 - c.a));
    p[1] = byte(c.g * c.a + background * (1 - c.a));
    p[2] = byte(c.b * c.a + background * (1 - c.a));
    p[3] = 255;
}

Picture filled(int w, int h, float v) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) composite(p, x, y, Color::clear(), v);
    return p;
}

TEST(AvatarCapture, Formulas) {
    EXPECT_FLOAT_EQ(alphaFrom(0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(alphaFrom(0.3f, 0.3f), 1.0f);
    EXPECT_FLOAT_EQ(alphaFrom(0.25f, 0.75f), 0.5f);
    const Color c = colourFrom({0.25f, 0.1f, 0.4f, 1}, {0.75f, 0.6f, 0.9f, 1});
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    EXPECT_FLOAT_EQ(c.b, 0.8f);
    EXPECT_EQ(colourFrom({0, 0, 0, 1}, {1, 1, 1, 1}), Color::clear());
}

TEST(AvatarCapture, AlphaAndColourComeBack) {
    const Color cases[] = {
        {1, 1, 1, 1},          // opaque white
        {0, 0, 0, 1},          // opaque black
        {0.9f, 0.3f, 0.5f, 1}, // a tinted layer
        {0.9f, 0.3f, 0.5f, 0.5f},
        {0.2f, 0.6f, 1.0f, 0.25f},
        {0, 0, 0, 0.5f}, // a black shadow, half see-through
    };
    const int n = static_cast<int>(std::size(cases));
    Picture black = filled(n + 1, 1, 0), white = filled(n + 1, 1, 1);
    for (int i = 0; i < n; ++i) {
        composite(black, i, 0, cases[i], 0);
        composite(white, i, 0, cases[i], 1);
    }
    Picture out = recoverTransparency(black, white);
    for (int i = 0; i < n; ++i) {
        const auto* p = out.pixel(i, 0);
        SCOPED_TRACE(i);
        EXPECT_NEAR(p[3], cases[i].a * 255, 1.5);
        // The colour is divided by alpha, so the rounding of the read-back grows as alpha shrinks.
        const double tolerance = 1.5 / cases[i].a;
        EXPECT_NEAR(p[0], cases[i].r * 255, tolerance);
        EXPECT_NEAR(p[1], cases[i].g * 255, tolerance);
        EXPECT_NEAR(p[2], cases[i].b * 255, tolerance);
    }
    // The background is fully transparent and written as transparent black.
    const auto* bg = out.pixel(n, 0);
    EXPECT_EQ(bg[0] + bg[1] + bg[2] + bg[3], 0);
}

TEST(AvatarCapture, ReadBackOfTransparentBlackStaysEmpty) {
    Picture black(1, 1), white(1, 1);
    composite(white, 0, 0, Color::clear(), 1);
    Picture out = recoverTransparency(black, white);
    EXPECT_EQ(out.pixel(0, 0)[3], 0);
    EXPECT_TRUE(recoverTransparency(Picture(2, 2), Picture(3, 2)).empty());
}

// A screen of 400 x 500 whose visible pixels span columns 100 … 299 and rows 50 … 449, rows
// counted from the bottom.
Picture figure(int w, int h, int x0, int x1, int row0, int row1) {
    Picture p(w, h);
    for (int row = row0; row <= row1; ++row)
        for (int x = x0; x <= x1; ++x) {
            auto* px = p.pixel(x, h - 1 - row);
            px[0] = 200;
            px[3] = (x == x0 || row == row1) ? 1 : 255; // the edges are barely visible
        }
    return p;
}

TEST(AvatarCapture, CropKeepsTwoBeforeAndOneAfter) {
    Picture screen = figure(400, 500, 100, 299, 50, 449);
    CroppedPicture c = cropToVisible(screen);
    EXPECT_EQ(c.picture.width, 203);
    EXPECT_EQ(c.picture.height, 403);
    EXPECT_EQ(c.column, 98);
    EXPECT_EQ(c.row, 48);
    // The bottom-left visible pixel lands at (2, 2) counted from the picture's bottom-left, the
    // top-right one a pixel in from the top and right edges.
    const int h = c.picture.height;
    EXPECT_EQ(c.picture.pixel(2, h - 1 - 2)[3], 1);
    EXPECT_EQ(c.picture.pixel(1, h - 1 - 2)[3], 0);
    EXPECT_EQ(c.picture.pixel(2, h - 1 - 1)[3], 0);
    EXPECT_EQ(c.picture.pixel(c.picture.width - 2, 1)[3], 1);
    EXPECT_EQ(c.picture.pixel(c.picture.width - 1, 1)[3], 0);
    EXPECT_EQ(c.picture.pixel(c.picture.width - 2, 0)[3], 0);
}

TEST(AvatarCapture, MarginOutsideTheScreenIsTransparent) {
    // The figure touches every edge of the screen.
    Picture screen = figure(10, 8, 0, 9, 0, 7);
    CroppedPicture c = cropToVisible(screen);
    EXPECT_EQ(c.picture.width, 13);
    EXPECT_EQ(c.picture.height, 11);
    EXPECT_EQ(c.column, -2);
    EXPECT_EQ(c.row, -2);
    int opaque = 0;
    for (int y = 0; y < c.picture.height; ++y)
        for (int x = 0; x < c.picture.width; ++x) opaque += c.picture.pixel(x, y)[3] != 0;
    EXPECT_EQ(opaque, 10 * 8);
    EXPECT_TRUE(cropToVisible(Picture(5, 5)).picture.empty());
}

TEST(AvatarCapture, EncodesAsBase64Png) {
    Picture p(3, 2);
    p.pixel(1, 1)[0] = 10;
    p.pixel(1, 1)[3] = 128;
    auto text = encodeAvatarPicture(p);
    ASSERT_TRUE(text.ok()) << text.error().message;
    EXPECT_EQ(text->find('\n'), std::string::npos);
    auto bytes = base64::decode(*text);
    ASSERT_TRUE(bytes.ok());
    auto back = png::decode(*bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->rgba, p.rgba);
}

} // namespace
} // namespace bb::avatar
