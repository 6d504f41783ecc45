#include "Headless.h"
#include "platform/sdl/PixelPool.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

using bb::Color;
using bb::Picture;
using bb::platform::DrawParams;

namespace {

using Rgba = std::array<int, 4>;

Rgba at(const Picture& p, int x, int y) {
    const auto* px = p.pixel(x, y);
    return {px[0], px[1], px[2], px[3]};
}

void set(Picture& p, int x, int y, Rgba c) {
    auto* px = p.pixel(x, y);
    for (int i = 0; i < 4; ++i) px[i] = static_cast<std::uint8_t>(c[i]);
}

// Translucent blending rounds differently per renderer; a step or two is not a fault.
void expectNear(Rgba got, Rgba want, int tolerance = 2) {
    for (int i = 0; i < 4; ++i) EXPECT_LE(std::abs(got[i] - want[i]), tolerance) << "channel " << i;
}

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

class RendererTest : public ::testing::Test {
protected:
    bb::test::TempDir dir;
    std::unique_ptr<bb::platform::Platform> platform = bb::test::headless(dir, 16, 8);
    bb::platform::Renderer& r = platform->renderer();

    std::shared_ptr<bb::platform::Texture> solid(Rgba c, int w = 2, int h = 2) {
        Picture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) set(p, x, y, c);
        return r.createTexture(p);
    }
};

TEST_F(RendererTest, TintedAndFlippedTextureLandsExactlyInATarget) {
    Picture pic(4, 2);
    for (int x = 0; x < 4; ++x) {
        set(pic, x, 0, x < 2 ? kRed : kBlue);
        set(pic, x, 1, x < 2 ? kRed : kBlue);
    }
    set(pic, 0, 1, kGreen); // marks the bottom-left corner, so a wrong flip shows
    auto tex = r.createTexture(pic);
    auto target = r.createTarget(4, 2);
    ASSERT_TRUE(tex && target);

    r.setTarget(target);
    DrawParams p;
    p.dst = {0, 0, 4, 2};
    p.tint = {0.5f, 1, 1, 1};
    p.flipX = true;
    r.draw(*tex, p);
    Picture out = r.readPixels({0, 0, 4, 2});
    r.setTarget(nullptr);

    const Rgba dimRed{128, 0, 0, 255};
    const Rgba want[2][4] = {{kBlue, kBlue, dimRed, dimRed}, {kBlue, kBlue, dimRed, kGreen}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(at(out, x, y), want[y][x]) << x << "," << y;
}

TEST_F(RendererTest, TranslucentDrawingKeepsStraightAlphaInATarget) {
    auto red = solid(kRed);
    auto target = r.createTarget(2, 2);
    r.setTarget(target);
    DrawParams p;
    p.dst = {0, 0, 2, 2};
    p.tint = {1, 1, 1, 0.5f};
    r.draw(*red, p);
    expectNear(at(r.readPixels({0, 0, 1, 1}), 0, 0), {255, 0, 0, 128});
    // A second layer: alpha adds up as "over" does, the colour stays pure red.
    r.draw(*red, p);
    expectNear(at(r.readPixels({0, 0, 1, 1}), 0, 0), {255, 0, 0, 191});
}

TEST_F(RendererTest, ClearUsesTheExactColourAndAlpha) {
    struct Case {
        Color color;
        Rgba inTarget;
    };
    const Case cases[] = {
        {Color::clear(), {0, 0, 0, 0}},
        {Color::black(), {0, 0, 0, 255}},
        {Color::white(), {255, 255, 255, 255}},
        {{1, 0.5f, 0, 0.5f}, {255, 128, 0, 128}},
    };
    auto target = r.createTarget(3, 3);
    EXPECT_EQ(at(platform->renderer().readPixels({0, 0, 1, 1}), 0, 0), (Rgba{0, 0, 0, 255}));
    for (const auto& c : cases) {
        r.setTarget(target);
        r.clear(c.color);
        expectNear(at(r.readPixels({1, 1, 1, 1}), 0, 0), c.inTarget, 1);
    }
    // The window is opaque: its alpha reads back as full whatever the clear said.
    r.setTarget(nullptr);
    r.clear({0.2f, 0.4f, 0.6f, 0});
    EXPECT_EQ(at(r.readPixels({5, 5, 1, 1}), 0, 0), (Rgba{51, 102, 153, 255}));
}

TEST_F(RendererTest, ATargetDrawnElsewhereBlendsByItsStraightAlpha) {
    auto target = r.createTarget(2, 2);
    r.setTarget(target);
    r.clear({1, 0, 0, 0.5f});
    r.setTarget(nullptr);
    r.clear(Color::white());
    DrawParams p;
    p.dst = {0, 0, 2, 2};
    r.draw(*target, p);
    expectNear(at(r.readPixels({0, 0, 1, 1}), 0, 0), {255, 127, 127, 255});

    // New content in the target shows the next time it is drawn.
    r.setTarget(target);
    r.clear(Color::black());
    r.setTarget(nullptr);
    r.draw(*target, p);
    EXPECT_EQ(at(r.readPixels({1, 1, 1, 1}), 0, 0), (Rgba{0, 0, 0, 255}));
}

TEST_F(RendererTest, TiledDrawingRepeatsAndStopsAtTheEdge) {
    Picture pic(2, 1);
    set(pic, 0, 0, kRed);
    set(pic, 1, 0, kBlue);
    auto tex = r.createTexture(pic);
    r.clear(Color::black());
    r.drawTiled(*tex, {1, 1, 5, 1}, 1.0f, Color::white());
    Picture row = r.readPixels({0, 1, 7, 1});
    const Rgba black{0, 0, 0, 255};
    const Rgba want[7] = {black, kRed, kBlue, kRed, kBlue, kRed, black};
    for (int x = 0; x < 7; ++x) EXPECT_EQ(at(row, x, 0), want[x]) << x;
    EXPECT_EQ(at(r.readPixels({1, 0, 1, 1}), 0, 0), black);
    EXPECT_EQ(at(r.readPixels({1, 2, 1, 1}), 0, 0), black);
}

TEST_F(RendererTest, ClipLimitsFilling) {
    r.clear(Color::black());
    r.setClip(bb::RectI{2, 2, 3, 3});
    r.fillRect({0, 0, 16, 8}, {0, 1, 0, 1});
    r.setClip(std::nullopt);
    EXPECT_EQ(at(r.readPixels({2, 2, 1, 1}), 0, 0), kGreen);
    EXPECT_EQ(at(r.readPixels({4, 4, 1, 1}), 0, 0), kGreen);
    EXPECT_EQ(at(r.readPixels({5, 2, 1, 1}), 0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(r.readPixels({1, 1, 1, 1}), 0, 0), (Rgba{0, 0, 0, 255}));
}

// Translucent fills on the off-screen window take a faster path than SDL's own blending (which
// render targets still use); both must give the very same bytes, edges and clip included.
TEST_F(RendererTest, TranslucentFillsOnTheWindowMatchSdlsBlendingExactly) {
    Picture gradient(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) set(gradient, x, y, {x * 17, y * 36, (x * y * 7) % 256, 255});
    auto picture = r.createTexture(gradient);
    auto target = r.createTarget(16, 8);
    ASSERT_TRUE(picture && target);
    struct Fill {
        bb::RectF rect;
        Color color;
    };
    const Fill fills[] = {
        {{0, 0, 16, 8}, {0, 0, 0, 0.69f}},          // a dimming panel over everything
        {{1.4f, 0.6f, 13.2f, 5.0f}, {1, 1, 1, 0.5f}}, // edges between pixels, a width that is not a multiple of 4
        {{3, 2, 9, 6}, {0.9f, 0.3f, 0.1f, 0.02f}},  // nearly clear
        {{-4, -4, 30, 20}, {0.2f, 0.8f, 0.6f, 0.98f}}, // past every edge, nearly opaque
    };
    Picture results[2];
    for (int i = 0; i < 2; ++i) {
        r.setTarget(i == 0 ? nullptr : target);
        r.clear(Color::black());
        DrawParams p;
        p.dst = {0, 0, 16, 8};
        r.draw(*picture, p);
        for (const Fill& f : fills) r.fillRect(f.rect, f.color);
        r.setClip(bb::RectI{2, 1, 11, 5});
        r.fillRect({0, 0, 16, 8}, {0.1f, 0.2f, 1, 0.4f});
        r.setClip(std::nullopt);
        results[i] = r.readPixels({0, 0, 16, 8});
    }
    r.setTarget(nullptr);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            Rgba window = at(results[0], x, y), drawn = at(results[1], x, y);
            window[3] = drawn[3] = 0; // the window reads back opaque; its alpha is not its colour
            EXPECT_EQ(window, drawn) << x << "," << y;
        }
}

TEST_F(RendererTest, ReadingPastTheEdgeGivesTransparentPixels) {
    r.clear(Color::white());
    Picture p = r.readPixels({14, 6, 4, 4});
    ASSERT_EQ(p.width, 4);
    EXPECT_EQ(at(p, 1, 1), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(at(p, 2, 2), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(r.outputWidth(), 16);
    EXPECT_EQ(r.outputHeight(), 8);
}

TEST_F(RendererTest, PiecesSharingAnEdgeMeetOnTheSamePixel) {
    // Edges a hair off whole pixels, as a canvas mapping's arithmetic leaves them: the pieces
    // must neither leave a gap nor overlap where they meet.
    struct Case {
        float edge;
    };
    for (Case c : {Case{4.99999f}, Case{5.00001f}, Case{5.49f}, Case{5.51f}}) {
        auto red = solid(kRed); // one colour: drawn as a filled rectangle
        Picture checker(2, 2);
        set(checker, 0, 0, kBlue);
        set(checker, 1, 0, kGreen);
        set(checker, 0, 1, kGreen);
        set(checker, 1, 1, kBlue);
        auto mixed = r.createTexture(checker); // drawn as a picture
        r.setTarget(nullptr);
        r.clear(Color::white());
        DrawParams left, right;
        left.dst = {0.99999f, 0, c.edge - 0.99999f, 8};
        right.dst = {c.edge, 0, 16 - c.edge, 8};
        r.draw(*red, left);
        r.draw(*mixed, right);
        Picture out = r.readPixels({0, 0, 16, 8});
        int x = 1;
        while (x < 16 && at(out, x, 4) == kRed) ++x;
        EXPECT_EQ(x, static_cast<int>(std::floor(c.edge + 0.5f))) << c.edge;
        for (int k = 1; k < 16; ++k) EXPECT_NE(at(out, k, 4), (Rgba{255, 255, 255, 255})) << c.edge << " at " << k;
    }
}

TEST(RendererLifetime, TexturesMayOutliveThePlatform) {
    bb::test::TempDir dir;
    auto platform = bb::test::headless(dir);
    auto tex = platform->renderer().createTexture(Picture(2, 2));
    ASSERT_TRUE(tex);
    platform.reset();
    EXPECT_EQ(tex->width(), 2); // still answers, and lets go without touching the gone renderer
}

} // namespace

namespace {

TEST_F(RendererTest, ATextureInTheMemoryOfOneFreedBeforeShowsOnlyItsOwnPixels) {
    // Large enough for the pixel pool: the second texture takes the first one's block.
    constexpr int kSide = 300;
    auto target = r.createTarget(kSide, kSide);
    ASSERT_TRUE(target);
    solid(kRed, kSide, kSide).reset();
    const std::size_t reusedBefore = bb::platform::sdl::PixelPool::shared().stats().reused;

    Picture pic(kSide, kSide); // transparent, with a blue square in its middle
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 200; ++x) set(pic, x, y, kBlue);
    auto tex = r.createTexture(pic);
    ASSERT_TRUE(tex);
    if (bb::platform::sdl::PixelPool::installed()) {
        EXPECT_GT(bb::platform::sdl::PixelPool::shared().stats().reused, reusedBefore);
    }

    r.setTarget(target);
    r.clear({0, 0, 0, 0});
    DrawParams p;
    p.dst = {0, 0, kSide, kSide};
    r.draw(*tex, p);
    Picture out = r.readPixels({0, 0, kSide, kSide});
    r.setTarget(nullptr);
    ASSERT_EQ(out.rgba.size(), pic.rgba.size());
    EXPECT_TRUE(out.rgba == pic.rgba);
}

} // namespace
