// Stretched panels at a window scale that is not a whole number (a 1536 x 2048 tablet, 1.067
// pixels per canvas unit) must show no lines where their pieces meet, neither on the first frame
// (drawn directly) nor once the renderer has baked the pieces at their on-screen size.
#include "Headless.h"
#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace bb;
using namespace bb::engine;

// A panel picture of one colour with transparent rounded corners, so it is drawn as a picture
// (a picture of a single colour would be drawn as a filled rectangle).
Picture roundedPanel(int side, int radius) {
    Picture p(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int dx = std::max({radius - x, x - (side - 1 - radius), 0});
            int dy = std::max({radius - y, y - (side - 1 - radius), 0});
            bool inside = dx * dx + dy * dy <= radius * radius;
            auto* px = p.pixel(x, y);
            px[0] = 40;
            px[1] = 160;
            px[2] = 220;
            px[3] = inside ? 255 : 0;
        }
    return p;
}

Picture oneColour(int side, std::uint8_t grey) {
    Picture p(side, side);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = grey;
        p.rgba[i + 3] = 255;
    }
    return p;
}

/// Counts pixels in `area` that differ from their right or lower neighbour.
int seams(const Picture& pic, RectI area) {
    EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.x + area.w <= pic.width && area.y + area.h <= pic.height);
    area.w = std::min(area.w, pic.width - area.x);
    area.h = std::min(area.h, pic.height - area.y);
    int n = 0;
    for (int y = area.y; y < area.y + area.h - 1; ++y)
        for (int x = area.x; x < area.x + area.w - 1; ++x) {
            const auto* p = pic.pixel(x, y);
            if (std::memcmp(p, pic.pixel(x + 1, y), 4) != 0 || std::memcmp(p, pic.pixel(x, y + 1), 4) != 0) ++n;
        }
    return n;
}

TEST(Seams, StretchedPanelsAreOneColourThroughoutAtATabletsScale) {
    test::TempDir dir;
    auto platform = test::headless(dir, 1536, 2048);
    ASSERT_TRUE(platform);
    Engine engine(*platform, dir / "assets");
    engine.assets().registerPicture("Test/Panel", roundedPanel(48, 14));
    engine.assets().registerPicture("Test/Dim", oneColour(16, 255));
    // Nine-sliced panels at fractional places and sizes, as the windows and buttons are, and
    // tinted one-colour pictures stretched over strips, as dimming panels are. Half of each is
    // translucent, where a doubly drawn line would show as well as a gap.
    constexpr int kPanels = 6;
    std::vector<Node*> panels, strips;
    engine.screens().registerScreen("S", [&](Screen& s) {
        s.setBackground({1, 1, 1, 1});
        for (int i = 0; i < kPanels; ++i) {
            const float f = static_cast<float>(i);
            Node& panel = s.root().createChild("Panel" + std::to_string(i));
            panel.setPosition(Vec2{-300.3f + 117.37f * f, 700.7f - 190.13f * f});
            panel.setSize({333.3f + 13.1f * f, 137.9f + 7.3f * f});
            auto& img = panel.add<Image>("Test/Panel");
            img.setMode(ImageMode::Sliced);
            img.setBorder(15, 15, 15, 15);
            if (i % 2) img.setColor({1, 1, 1, 0.5f});
            panels.push_back(&panel);

            Node& strip = s.root().createChild("Strip" + std::to_string(i));
            strip.setPosition(Vec2{300.4f - 3.31f * f, -420.3f - 95.1f * f});
            strip.setSize({400.7f + 9.9f * f, 71.1f + 3.3f * f});
            strip.add<Image>("Test/Dim").setColor({0.2f, 0.4f, 0.6f, i % 2 ? 0.5f : 1.0f});
            strips.push_back(&strip);
        }
    });
    ASSERT_TRUE(engine.screens().loadNow("S"));
    for (Node* p : panels)
        for (Node* q : strips) ASSERT_FALSE(p->worldRect().overlaps(q->worldRect())) << "the test's layout overlaps";

    const CanvasMapping map = engine.mapping();
    ASSERT_GT(map.scale(), 1.06f);
    ASSERT_LT(map.scale(), 1.07f);
    auto inside = [&](const Node& n, float margin) {
        RectF w = map.toWindow(n.worldRect());
        return RectI{static_cast<int>(w.x + margin), static_cast<int>(w.y + margin), static_cast<int>(w.w - 2 * margin),
                     static_cast<int>(w.h - 2 * margin)};
    };

    // The first frame draws directly; later ones draw the copies baked at on-screen size.
    for (int frame = 0; frame < 4; ++frame) {
        engine.runFrame();
        Picture pic = engine.readWindow();
        for (int i = 0; i < kPanels; ++i) {
            // Inside the rounded corners of the panel, and inside the strip's edge pixels.
            EXPECT_EQ(seams(pic, inside(*panels[i], 20)), 0) << "panel " << i << ", frame " << frame;
            EXPECT_EQ(seams(pic, inside(*strips[i], 1)), 0) << "strip " << i << ", frame " << frame;
        }
        RectI opaque = inside(*panels[0], 20);
        const auto* c = pic.pixel(opaque.x + 5, opaque.y + 5);
        EXPECT_EQ(c[0], 40);
        EXPECT_EQ(c[1], 160);
        EXPECT_EQ(c[2], 220);
    }
}

} // namespace
