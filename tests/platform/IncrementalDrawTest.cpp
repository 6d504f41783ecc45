// The software renderer draws the window's frame only where it changed. Two off-screen
// renderers get the same calls, frame after frame, one drawing only what changed and one
// drawing every frame whole; after each change in the table the two windows must hold the same
// bytes, and the first must also agree with its own frame drawn again whole (its check mode).
#include "Headless.h"
#include "platform/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bb;
using platform::Blend;
using platform::DrawParams;
using platform::Renderer;
using platform::Texture;
using platform::sdl::SdlRenderer;

constexpr int kW = 160, kH = 120;

// Pictures of every kind the renderer treats differently: soft-edged, opaque, of one colour,
// with a hard transparent cut, and a text-like white coverage.
Picture picture(int kind, int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* px = p.pixel(x, y);
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy) * 2;
            switch (kind) {
            case 0: // soft disc
                px[0] = static_cast<std::uint8_t>(40 + x * 200 / w);
                px[1] = static_cast<std::uint8_t>(200 - y * 150 / h);
                px[2] = 90;
                px[3] = static_cast<std::uint8_t>(std::clamp(1.0f - d, 0.0f, 1.0f) * 255);
                break;
            case 1: // opaque stripes
                px[0] = static_cast<std::uint8_t>((x / 3) % 2 ? 250 : 30);
                px[1] = static_cast<std::uint8_t>(y * 255 / h);
                px[2] = 120;
                px[3] = 255;
                break;
            case 2: // one colour
                px[0] = 20, px[1] = 120, px[2] = 230, px[3] = 200;
                break;
            case 3: // hard cut-out
                px[0] = 230, px[1] = static_cast<std::uint8_t>(x * 255 / w), px[2] = 40;
                px[3] = d < 0.8f ? 255 : 0;
                break;
            default: // letters: white coverage
                px[0] = px[1] = px[2] = 255;
                px[3] = static_cast<std::uint8_t>(((x * 7 + y * 3 + kind) % 11) * 25);
                break;
            }
        }
    return p;
}

struct Sprite {
    int texture = 0;
    DrawParams params;
    bool clipped = false;
    RectI clip;
};

/// What one frame shows; the cases change it.
struct World {
    Color background{0.2f, 0.3f, 0.4f, 1};
    std::vector<Sprite> sprites;
    Color panel{0, 0, 0, 0.4f}; // a translucent fill (the windows' dimming)
    RectF panelRect{10, 70, 120, 30};
    Color targetColour{1, 0.5f, 0.2f, 1}; // what the render target is drawn with
    float tileScale = 1;
    bool readMidFrame = false;
    // The target is drawn into every frame, so its drawing in the window changes every frame.
    bool useTarget = true;
    Blend targetBlend = Blend::Alpha; // None copies the target's own pixels, which change later
};

/// One renderer of the pair, with its own copies of the pictures.
struct Side {
    test::TempDir dir;
    std::unique_ptr<platform::Platform> platform;
    SdlRenderer* renderer = nullptr;
    std::vector<std::shared_ptr<Texture>> textures;
    std::shared_ptr<Texture> target;
    Picture midFrame;

    explicit Side(bool incremental, int w = kW, int h = kH, bool bands = true) : platform(test::headless(dir, w, h)) {
        renderer = dynamic_cast<SdlRenderer*>(&platform->renderer());
        if (!renderer) return;
        renderer->setIncremental(incremental);
        renderer->setVerifyIncremental(incremental);
        renderer->setBands(bands);
        for (int k = 0; k < 6; ++k) textures.push_back(renderer->createTexture(picture(k, 24 + 4 * k, 20 + 3 * k)));
        target = renderer->createTarget(40, 30);
    }

    void draw(const World& w) {
        Renderer& r = *renderer;
        if (w.useTarget) {
            r.setTarget(target);
            r.clear(Color::clear());
            DrawParams tp;
            tp.dst = {0, 0, 40, 30};
            tp.tint = w.targetColour;
            r.draw(*textures[0], tp);
            r.setTarget(nullptr);
        }

        r.setClip(std::nullopt);
        r.clear(w.background);
        r.drawTiled(*textures[1], {0, 0, kW, 30}, w.tileScale, Color{1, 1, 1, 0.6f});
        for (std::size_t i = 0; i < w.sprites.size(); ++i) {
            const Sprite& s = w.sprites[i];
            r.setClip(s.clipped ? std::optional<RectI>(s.clip) : std::nullopt);
            r.draw(*textures[static_cast<std::size_t>(s.texture)], s.params);
            if (w.readMidFrame && i == w.sprites.size() / 2) midFrame = r.readPixels({0, 0, kW, kH});
        }
        r.setClip(std::nullopt);
        r.fillRect(w.panelRect, w.panel);
        if (w.useTarget) {
            DrawParams op;
            op.dst = {100, 40, 50, 36};
            op.blend = w.targetBlend;
            r.draw(*target, op);
        }
        r.present();
    }
};

World baseWorld(float scale = 1) {
    World w;
    unsigned seed = 7;
    auto rnd = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 8) % static_cast<unsigned>(hi - lo));
    };
    for (int i = 0; i < 24; ++i) {
        Sprite s;
        s.texture = i % 6;
        const float size = (i % 3 == 0) ? 1.0f : (i % 3 == 1 ? 1.5f : 0.7f);
        s.params.dst = {static_cast<float>(rnd(-10, kW - 10)) * scale, static_cast<float>(rnd(-10, kH - 10)) * scale,
                        (24 + 4 * s.texture) * size * scale, (20 + 3 * s.texture) * size * scale};
        s.params.flipX = i % 5 == 0;
        if (i % 7 == 3) s.params.tint = {1, 0.8f, 0.6f, 0.9f};
        if (i == 11) s.params.blend = Blend::Additive;
        if (i == 13) {
            s.clipped = true;
            s.clip = {static_cast<int>(20 * scale), static_cast<int>(20 * scale), static_cast<int>(60 * scale),
                      static_cast<int>(50 * scale)};
        }
        if (i == 17) s.params.src = {4, 2, 16, 14};
        w.sprites.push_back(s);
    }
    return w;
}

struct Change {
    const char* name;
    /// Changes the world for frame `step` (0 to 3) of the case.
    std::function<void(World&, int step)> apply;
    /// The resize played before the case's frames (0: none).
    int width = 0, height = 0;
};

bool samePixels(const Picture& a, const Picture& b) {
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

const Change kChanges[] = {
    {"idle", [](World&, int) {}},
    {"move", [](World& w, int step) { w.sprites[5].params.dst.x += 7 + step; }},
    {"drag to the front",
     [](World& w, int step) {
         if (step == 0) {
             Sprite s = w.sprites[3];
             w.sprites.erase(w.sprites.begin() + 3);
             w.sprites.push_back(s);
         }
         w.sprites.back().params.dst.y -= 5;
     }},
    {"add",
     [](World& w, int step) {
         if (step != 0) return;
         Sprite s;
         s.texture = 3;
         s.params.dst = {60, 50, 30, 25};
         w.sprites.insert(w.sprites.begin() + 8, s);
     }},
    {"remove", [](World& w, int step) { if (step == 0) w.sprites.erase(w.sprites.begin() + 9); }},
    {"rotate", [](World& w, int step) { w.sprites[6].params.angleDegrees = 15.0f + 20.0f * step; }},
    {"tint", [](World& w, int step) { w.sprites[2].params.tint = {1, 1 - 0.2f * step, 0.5f, 0.8f}; }},
    {"mirror", [](World& w, int step) { w.sprites[4].params.flipY = step % 2 == 0; }},
    {"blend mode", [](World& w, int) { w.sprites[8].params.blend = Blend::Additive; }},
    {"part of the picture", [](World& w, int step) { w.sprites[17].params.src = {2.0f + step, 1, 14, 12}; }},
    {"text change", [](World& w, int step) { w.sprites[10].texture = step % 2 ? 4 : 5; }},
    {"clip", [](World& w, int step) { w.sprites[13].clip = {20 + 5 * step, 15, 50, 60}; }},
    {"render target", [](World& w, int step) { w.targetColour = {0.3f * step, 1, 0.5f, 1}; }},
    {"a target copied as it is",
     [](World& w, int step) {
         w.targetBlend = Blend::None;
         w.targetColour = {1, 0.2f * step, 0.5f, 1};
     }},
    {"panel fades", [](World& w, int step) { w.panel.a = 0.4f + 0.15f * step; }},
    {"background", [](World& w, int) { w.background = {0.5f, 0.1f, 0.1f, 1}; }},
    {"tiles", [](World& w, int step) { w.tileScale = 1.0f + 0.25f * step; }},
    {"read mid-frame", [](World& w, int step) {
         w.readMidFrame = true;
         w.sprites[1].params.dst.x += 3.0f * step;
     }},
    {"a tween over everything",
     [](World& w, int step) {
         for (Sprite& s : w.sprites) {
             s.params.dst.w *= 1.05f;
             s.params.dst.h *= 1.05f;
             s.params.tint.a = 1 - 0.1f * step;
         }
     }},
    {"window resize", [](World& w, int step) { w.sprites[0].params.dst.x += step; }, 120, 90},
};

class IncrementalDraw : public ::testing::TestWithParam<Change> {};

TEST_P(IncrementalDraw, EachFrameEqualsTheWholeRedraw) {
    const Change& change = GetParam();
    Side part(true), whole(false);
    ASSERT_TRUE(part.renderer && whole.renderer) << "the off-screen renderer is SDL's";
    World world = baseWorld();
    // A few frames first, so that the renderer's baked copies are made as the app's are.
    for (int i = 0; i < 3; ++i) {
        part.draw(world);
        whole.draw(world);
    }
    if (change.width) {
        ASSERT_TRUE(part.renderer->resizeOutput(change.width, change.height));
        ASSERT_TRUE(whole.renderer->resizeOutput(change.width, change.height));
    }
    for (int step = 0; step < 4; ++step) {
        change.apply(world, step);
        part.draw(world);
        whole.draw(world);
        const int w = part.renderer->outputWidth(), h = part.renderer->outputHeight();
        EXPECT_TRUE(samePixels(part.renderer->readPixels({0, 0, w, h}), whole.renderer->readPixels({0, 0, w, h})))
            << change.name << ", frame " << step;
        if (world.readMidFrame) {
            EXPECT_TRUE(samePixels(part.midFrame, whole.midFrame)) << "read mid-frame " << step;
        }
    }
    const auto& stats = part.renderer->drawStats();
    EXPECT_GT(stats.verified, 0u);
    EXPECT_EQ(stats.mismatches, 0u) << change.name << ": differed at " << stats.lastMismatch.x << ","
                                    << stats.lastMismatch.y << " " << stats.lastMismatch.w << "x"
                                    << stats.lastMismatch.h;
}

INSTANTIATE_TEST_SUITE_P(Changes, IncrementalDraw, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) {
                             std::string n;
                             for (const char* c = info.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

TEST(IncrementalDrawCost, AnIdleFrameDrawsNothingAndAMoveOnlyTheTwoPlaces) {
    Side part(true);
    ASSERT_TRUE(part.renderer);
    World world = baseWorld();
    world.useTarget = false;
    for (int i = 0; i < 3; ++i) part.draw(world);
    part.draw(world);
    EXPECT_EQ(part.renderer->drawStats().lastPixels, 0);

    Sprite& s = world.sprites[5];
    s.params.dst.x += 10;
    part.draw(world);
    // The old and the new place of a sprite with a pixel's margin, as one or two rectangles.
    const long long moved = static_cast<long long>(std::ceil(s.params.dst.w + 12)) * static_cast<long long>(std::ceil(s.params.dst.h + 2));
    EXPECT_GT(part.renderer->drawStats().lastPixels, 0);
    EXPECT_LE(part.renderer->drawStats().lastPixels, 2 * moved);
    EXPECT_EQ(part.renderer->drawStats().mismatches, 0u);
}

} // namespace

namespace {

TEST(IncrementalDrawBands, LargeRedrawsSharedByThreadsGiveSdlsOwnPixels) {
    // Large enough that a frame drawn again whole is shared out in bands of rows.
    constexpr float kScale = 6;
    Side bands(true, static_cast<int>(kW * kScale), static_cast<int>(kH * kScale), true);
    Side plain(false, static_cast<int>(kW * kScale), static_cast<int>(kH * kScale), false);
    ASSERT_TRUE(bands.renderer && plain.renderer);
    World world = baseWorld(kScale);
    world.panelRect = {60, 420, 720, 180};
    // Drawings only SDL's renderer makes, between the runs the threads draw: the target, drawn
    // scaled and changing every frame, and a turning sprite.
    world.sprites[6].params.angleDegrees = 20;
    for (int frame = 0; frame < 8; ++frame) {
        // After the first frames every sprite has its baked copy; then the whole scene moves.
        if (frame >= 3) {
            for (Sprite& s : world.sprites) s.params.dst.x += frame % 2 ? 5.0f : -4.0f;
            world.sprites[6].params.angleDegrees += 7;
        }
        bands.draw(world);
        plain.draw(world);
        const int w = bands.renderer->outputWidth(), h = bands.renderer->outputHeight();
        EXPECT_TRUE(samePixels(bands.renderer->readPixels({0, 0, w, h}), plain.renderer->readPixels({0, 0, w, h})))
            << "frame " << frame;
    }
    EXPECT_GT(bands.renderer->drawStats().bandFrames, 0u);
    EXPECT_EQ(bands.renderer->drawStats().mismatches, 0u);
}

} // namespace
