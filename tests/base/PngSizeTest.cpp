// A PNG's size is read from its first bytes, and pictures above a limit are refused before any
// pixel memory is taken.
#include "base/Base64.h"
#include "base/Png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace bb;

namespace {

// The signature and a header chunk announcing w x h (CRC and data are not needed to read it).
std::vector<std::uint8_t> headerOnly(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

std::vector<std::uint8_t> realPng(int w, int h) {
    Picture p(w, h);
    for (auto& c : p.rgba) c = 200;
    return *png::encode(p);
}

TEST(PngSize, ReadFromBytesAndFromBase64) {
    auto bytes = realPng(7, 3);
    EXPECT_EQ(*png::readSize(bytes), (png::Size{7, 3}));
    EXPECT_EQ(*png::readSizeBase64(base64::encode(bytes)), (png::Size{7, 3}));
    EXPECT_EQ(*png::readSizeBase64(base64::encode(headerOnly(16384, 16384))), (png::Size{16384, 16384}));
}

TEST(PngSize, NotAPngIsAnError) {
    auto good = headerOnly(10, 10);
    auto notPng = good;
    notPng[1] = 'Q';
    auto otherChunk = good;
    otherChunk[12] = 'X';
    auto empty = headerOnly(0, 10);
    auto huge = headerOnly(0x80000000u, 1);
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + 20);
    for (const auto* bytes : {&notPng, &otherChunk, &empty, &huge, &cut}) EXPECT_FALSE(png::readSize(*bytes).ok());
    EXPECT_FALSE(png::readSizeBase64("iVBORw0KGgo").ok());
    EXPECT_FALSE(png::readSizeBase64("!!!!" + base64::encode(good).substr(4)).ok());
}

TEST(PngSize, LimitsAreCheckedOnTheText) {
    std::string giant = base64::encode(headerOnly(16384, 16384));
    EXPECT_FALSE(png::checkBase64(giant, 4096, 4096).ok());
    EXPECT_TRUE(png::checkBase64(giant, 16384, 16384).ok());
    std::string thumb = base64::encode(realPng(296, 296));
    EXPECT_TRUE(png::checkBase64(thumb, 296, 296).ok());
    EXPECT_FALSE(png::checkBase64(thumb, 295, 296).ok());
    EXPECT_FALSE(png::checkBase64(thumb, 296, 295).ok());
}

TEST(PngSize, DecodeRefusesAboveItsLimitBeforeDecoding) {
    // Only the header is real: the refusal must come from the size, not from the missing data.
    auto err = png::decode(headerOnly(16384, 16384), 4096, 4096);
    ASSERT_FALSE(err.ok());
    EXPECT_NE(err.error().message.find("16384 x 16384"), std::string::npos) << err.error().message;
    auto bytes = realPng(40, 20);
    EXPECT_TRUE(png::decode(bytes, 40, 20).ok());
    EXPECT_FALSE(png::decode(bytes, 39, 20).ok());
    EXPECT_FALSE(png::decode(bytes, 40, 19).ok());
}

} // namespace

// Every way of encoding gives back the same pixels, alpha included.
TEST(PngEncode, EveryOptionRoundTripsExactly) {
    Picture p(61, 37);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            auto* px = p.pixel(x, y);
            const bool inside = (x - 30) * (x - 30) + (y - 18) * (y - 18) < 15 * 15;
            px[0] = static_cast<std::uint8_t>(inside ? 230 : 0);
            px[1] = static_cast<std::uint8_t>(inside ? 120 + (x / 10) * 10 : 0);
            px[2] = static_cast<std::uint8_t>(inside ? 40 : 0);
            px[3] = static_cast<std::uint8_t>(inside ? (x % 7 == 0 ? 128 : 255) : 0);
        }
    const png::EncodeOptions options[] = {{}, {.compressionLevel = 4, .filterRows = false}, {.compressionLevel = 0},
                                          {.compressionLevel = 9, .filterRows = false}};
    for (const auto& o : options) {
        auto bytes = png::encode(p, o);
        ASSERT_TRUE(bytes) << o.compressionLevel;
        auto back = png::decode(*bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->rgba, p.rgba) << o.compressionLevel << " " << o.filterRows;
    }
}
