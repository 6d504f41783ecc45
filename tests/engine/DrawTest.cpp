#include "TestApp.h"
#include "engine/Image.h"
#include "engine/Text.h"

using namespace bb::engine;
using bb::engine::test::TestApp;

namespace {

struct Rgb { int r, g, b; };

Rgb at(const bb::Picture& p, int x, int y) {
    const auto* px = p.pixel(x, y);
    return {px[0], px[1], px[2]};
}

bool near(Rgb a, Rgb b) { return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8; }

} // namespace

TEST(Draw, NodesLandWhereTheCanvasPutsThemInALetterboxedWindow) {
    // 1000 x 960 pixels, wider than any portrait screen: the canvas grows to 3:4 (1440 x 1920
    // units), is scaled by 0.5 and centred with bars at the sides.
    TestApp app(1000, 960);
    app.writePicture("Images/Red", 8, 8, {1, 0, 0, 1});
    app.engine().screens().registerScreen("S", [](Screen& s) {
        s.setBackground({0, 0, 1, 1});
        Node& centre = s.root().createChild("Centre");
        centre.setSize({200, 200});
        centre.add<Image>("Red");
        Node& corner = s.root().createChild("Corner");
        corner.setAnchor({0, 1});
        corner.setPivot({0, 1});
        corner.setSize({100, 100});
        corner.add<Image>().setColor({0, 1, 0, 1});
        Node& half = s.root().createChild("Half");
        half.setPosition(bb::Vec2{0, -600});
        half.setSize({400, 100});
        half.setOpacity(0.5f);
        half.add<Image>().setColor({1, 1, 1, 1});
        Node& missing = s.root().createChild("Missing");
        missing.setPosition(bb::Vec2{0, 600});
        missing.setSize({200, 200});
        missing.add<Image>("No/Such");
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    app.frames(1);
    bb::Picture pic = app.engine().readWindow();
    ASSERT_EQ(pic.width, 1000);
    const int left = (1000 - 720) / 2; // the canvas's left edge in pixels
    EXPECT_TRUE(near(at(pic, 500, 480), {255, 0, 0}));          // centre image
    EXPECT_TRUE(near(at(pic, 500 + 60, 480), {0, 0, 255}));     // just outside it: background
    EXPECT_TRUE(near(at(pic, left + 10, 10), {0, 255, 0}));     // the top-left corner of the canvas
    EXPECT_TRUE(near(at(pic, left - 10, 10), {0, 0, 0}));       // letterbox bar
    Rgb blended = at(pic, 500, 480 + 300);                      // half-transparent white over blue
    EXPECT_NEAR(blended.r, 128, 10);
    EXPECT_NEAR(blended.b, 255, 10);
    EXPECT_TRUE(near(at(pic, 500 - 49, 480 - 300), {255, 0, 255})); // placeholder outline
}

TEST(Draw, TextIsRasterisedIntoItsRectangle) {
    TestApp app;
    Text* text = nullptr;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        s.setBackground({0, 0, 0, 1});
        Node& n = s.root().createChild("Txt_Title");
        n.setSize({800, 200});
        text = &n.add<Text>("Bubble Bloom");
        text->setFontSize(80);
        text->setColor({1, 1, 1, 1});
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    app.frames(1);
    bb::Picture pic = app.engine().readWindow();
    int lit = 0;
    for (int y = 430; y < 530; ++y)
        for (int x = 70; x < 470; ++x) lit += pic.pixel(x, y)[0] > 128 ? 1 : 0;
    EXPECT_GT(lit, 200);
}

TEST(Draw, NineSlicedPiecesMeetWithoutGaps) {
    // A solid sliced picture at fractional canvas places and sizes: every pixel inside it must be
    // the picture's colour, with no background showing where two pieces meet.
    TestApp app(540, 960);
    app.writePicture("Images/Solid", 30, 30, {1, 1, 1, 1});
    app.engine().screens().registerScreen("S", [](Screen& s) {
        s.setBackground({0, 0, 0, 1});
        Node& n = s.root().createChild("Box");
        n.setPosition(bb::Vec2{13.3f, 7.7f});
        n.setSize({401.1f, 303.3f});
        n.setScale({1.37f, 1.37f});
        auto& img = n.add<Image>("Solid");
        img.setMode(ImageMode::Sliced);
        img.setBorder(10.3f, 9.6f, 11.1f, 10.7f);
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    app.frames(1);
    bb::Picture pic = app.engine().readWindow();
    // The box spans about 275 x 208 pixels around (277, 478); look well inside its outer edge.
    int dark = 0;
    for (int y = 380; y < 575; ++y)
        for (int x = 147; x < 407; ++x)
            if (at(pic, x, y).r < 128) ++dark;
    EXPECT_EQ(dark, 0);
}
