#include "base/Png.h"
#include "engine/AssetStore.h"

#include <gtest/gtest.h>

#include <cstdint>

using bb::Picture;

namespace {

TEST(PictureDecode, ALargePictureIsDecodedIntoABufferOfItsSizeClassWithExactlyItsPixels) {
    const struct {
        int w, h;
        std::size_t capacity; // 0: the picture's own size, too small for a class
    } cases[] = {
        {40, 30, 0},
        {256, 256, 256 * 1024},       // a class exactly
        {300, 301, 384 * 1024},       // 361 200 bytes, up to the next step of 32 KiB
        {1080, 1920, 8 * 1024 * 1024},
    };
    for (const auto& c : cases) {
        Picture picture(c.w, c.h);
        for (std::size_t i = 0; i < picture.rgba.size(); ++i) picture.rgba[i] = static_cast<std::uint8_t>(i * 13 + i / 7);
        auto png = bb::png::encode(picture);
        ASSERT_TRUE(png);
        auto decoded = bb::engine::AssetStore::decodePng(png->data(), png->size(), 4096, 4096);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, c.w);
        EXPECT_EQ(decoded->height, c.h);
        EXPECT_TRUE(decoded->rgba == picture.rgba) << c.w << "x" << c.h;
        EXPECT_EQ(decoded->rgba.capacity(), c.capacity ? c.capacity : picture.rgba.size()) << c.w << "x" << c.h;
    }
    // The limits hold as for png::decode: a picture too wide is refused before anything is made.
    Picture wide(64, 2);
    auto png = bb::png::encode(wide);
    ASSERT_TRUE(png);
    EXPECT_FALSE(bb::engine::AssetStore::decodePng(png->data(), png->size(), 32, 32));
}

} // namespace
