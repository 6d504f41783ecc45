// The thumbnail's centre crop and resample: where the window sits on landscape and portrait
// screens, and how channel values round.
#include "storage/Thumbnail.h"

#include "base/Png.h"

#include <gtest/gtest.h>

namespace bb {
namespace {

/// A screen whose pixels are green inside the rectangle [x0, x1) x [y0, y1) (rows counted from
/// the bottom, as the crop counts them) and red elsewhere.
Picture greenWindow(int w, int h, int x0, int x1, int y0, int y1) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = p.pixel(x, h - 1 - y);
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            px[0] = inside ? 0 : 255;
            px[1] = inside ? 255 : 0;
        }
    return p;
}

bool allGreen(const Picture& p) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.pixel(x, y)[0] != 0 || p.pixel(x, y)[1] != 255) return false;
    return true;
}

TEST(Thumbnail, TheCropWindowOfLandscapeAndPortraitScreens) {
    struct Case {
        int w, h;
        int x0, x1, y0, y1;  // the part the thumbnail shows, and nothing else
    };
    // Landscape: the centre square, 660 pixels in. Portrait: the square starting 720 pixels above
    // the bottom edge (the centre, moved 300 toward the top).
    for (const Case& c : {Case{2400, 1080, 660, 1740, 0, 1080}, Case{1080, 1920, 0, 1080, 720, 1800}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Picture out = storage::resampleAndCrop(greenWindow(c.w, c.h, c.x0, c.x1, c.y0, c.y1), 296, 296);
        ASSERT_EQ(out.width, 296);
        ASSERT_EQ(out.height, 296);
        EXPECT_TRUE(allGreen(out));
        // One pixel less on either side and red bleeds in.
        EXPECT_FALSE(allGreen(storage::resampleAndCrop(greenWindow(c.w, c.h, c.x0 + 1, c.x1, c.y0 + 1, c.y1), 296, 296)));
    }
}

TEST(Thumbnail, BlendedHalvesRoundToEven) {
    // 148 x 148 doubles to 296: odd output columns fall halfway between two source columns. The
    // portrait rule's +300 takes every row to the top one.
    Picture src(148, 148);
    for (int x = 0; x < 148; ++x) {
        std::uint8_t* px = src.pixel(x, 0);
        px[0] = static_cast<std::uint8_t>(x % 2 == 0 ? 0 : 1);    // halfway 0.5 -> 0
        px[1] = static_cast<std::uint8_t>(x % 2 == 0 ? 2 : 3);    // 2.5 -> 2
        px[2] = static_cast<std::uint8_t>(x % 2 == 0 ? 100 : 200); // 150
    }
    const Picture out = storage::resampleAndCrop(src, 296, 296);
    const std::uint8_t* half = out.pixel(1, 295);
    EXPECT_EQ(half[0], 0);
    EXPECT_EQ(half[1], 2);
    EXPECT_EQ(half[2], 150);
    const std::uint8_t* whole = out.pixel(2, 0);
    EXPECT_EQ(whole[0], 1);
    EXPECT_EQ(whole[2], 200);
}

TEST(Thumbnail, TheScreensTopStaysOnTopAndThePngHasNoAlpha) {
    // The crop counts rows from the bottom; the thumbnail and its PNG still start at the top.
    Picture screen(4, 2);  // landscape, so the centre square with no offset; transparent
    for (int x = 0; x < 4; ++x) {
        screen.pixel(x, 0)[0] = 10;  // top
        screen.pixel(x, 1)[0] = 20;  // bottom
    }
    const Picture thumb = storage::resampleAndCrop(screen, 2, 2);
    EXPECT_EQ(thumb.pixel(0, 0)[0], 10);
    EXPECT_EQ(thumb.pixel(0, 0)[3], 255);  // opaque
    auto png = storage::encodeThumbnailPng(thumb);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ((*png)[25], 2);  // colour type: RGB
    auto back = png::decode(*png);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->pixel(0, 0)[0], 10);  // the PNG's first row is the top
    EXPECT_EQ(back->pixel(0, 1)[0], 20);
}

} // namespace
} // namespace bb
