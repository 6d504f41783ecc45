#include "platform/sdl/PictureBake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using bb::Picture;
using bb::platform::sdl::BakeRequest;
using bb::platform::sdl::bakePicture;

namespace {

using Rgba = std::array<int, 4>;

Rgba at(const Picture& p, int x, int y) {
    const auto* px = p.pixel(x, y);
    return {px[0], px[1], px[2], px[3]};
}

Picture picture(int w, int h, std::initializer_list<Rgba> pixels) {
    Picture p(w, h);
    int i = 0;
    for (const Rgba& c : pixels) {
        for (int k = 0; k < 4; ++k) p.rgba[static_cast<std::size_t>(i) * 4 + k] = static_cast<std::uint8_t>(c[k]);
        ++i;
    }
    return p;
}

constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

TEST(PictureBake, ShrinkingAveragesAndATransparentNeighbourDoesNotDarkenTheColour) {
    // Two columns of red and blue halve to one pixel each way; red beside transparent black
    // keeps its colour at half strength instead of turning dark red.
    Picture src = picture(4, 1, {kRed, kBlue, kRed, kClear});
    BakeRequest q;
    q.src = {0, 0, 4, 1};
    q.width = 2;
    q.height = 1;
    Picture out = bakePicture(src.rgba.data(), src.width * 4, q);
    ASSERT_EQ(out.width, 2);
    EXPECT_EQ(at(out, 0, 0), (Rgba{128, 0, 128, 255}));
    Rgba right = at(out, 1, 0);
    EXPECT_EQ(right[0], 255);
    EXPECT_NEAR(right[3], 128, 1);
}

TEST(PictureBake, ColourAndMirrorAreBakedIn) {
    Picture src = picture(2, 2, {kRed, kBlue, kBlue, kBlue});
    BakeRequest q;
    q.src = {0, 0, 2, 2};
    q.width = 2;
    q.height = 2;
    q.g = 0;
    q.r = 128;
    q.flipX = true;
    q.flipY = true;
    Picture out = bakePicture(src.rgba.data(), src.width * 4, q);
    // The red corner moves from the top left to the bottom right, at half red.
    EXPECT_EQ(at(out, 1, 1), (Rgba{128, 0, 0, 255}));
    EXPECT_EQ(at(out, 0, 0), kBlue);
}

TEST(PictureBake, APartNeverTakesColourFromOutsideIt) {
    // Enlarging the blue middle column of red | blue | red stays blue up to its edges, so baked
    // nine-slice pieces cannot bleed into each other.
    Picture src = picture(3, 1, {kRed, kBlue, kRed});
    BakeRequest q;
    q.src = {1, 0, 1, 1};
    q.width = 7;
    q.height = 3;
    Picture out = bakePicture(src.rgba.data(), src.width * 4, q);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(at(out, x, y), kBlue) << x << "," << y;
}

} // namespace

namespace {

TEST(PictureBake, OneScratchReusedForBakesOfOtherSizesGivesWhatAFreshBakeGives) {
    // A picture of every pixel different, baked in turn larger, smaller and at its own size
    // through one scratch into one buffer full of an older bake: nothing of the last one shows.
    Picture src(24, 16);
    for (std::size_t i = 0; i < src.rgba.size(); ++i) src.rgba[i] = static_cast<std::uint8_t>(i * 37 + i / 5);
    const struct {
        bb::RectI part;
        int w, h;
        bool flipX;
    } cases[] = {
        {{0, 0, 24, 16}, 60, 40, false}, {{3, 2, 10, 9}, 4, 3, true},  {{0, 0, 24, 16}, 24, 16, true},
        {{5, 5, 7, 11}, 7, 30, false},   {{0, 0, 24, 16}, 9, 16, false}, {{1, 0, 20, 16}, 80, 7, true},
    };
    bb::platform::sdl::BakeScratch scratch;
    std::vector<std::uint8_t> out;
    for (const auto& c : cases) {
        BakeRequest q;
        q.src = c.part;
        q.width = c.w;
        q.height = c.h;
        q.r = 200;
        q.flipX = c.flipX;
        const Picture fresh = bakePicture(src.rgba.data(), src.width * 4, q);
        out.assign(out.size() > fresh.rgba.size() ? out.size() : fresh.rgba.size(), 0x5A);
        ASSERT_TRUE(bb::platform::sdl::bakeInto(src.rgba.data(), src.width * 4, q, scratch, out.data(), c.w * 4));
        EXPECT_TRUE(std::equal(fresh.rgba.begin(), fresh.rgba.end(), out.begin())) << c.w << "x" << c.h;
    }
}

} // namespace
