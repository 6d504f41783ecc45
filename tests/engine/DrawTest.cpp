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

// A subtree composed once into a target the size of the part of the window it covers gives the
// same pixels as drawing it at the window's size, in its own place, with its alpha kept.
TEST(Draw, ASubtreeComposedOverItsBoundsMatchesItsPlaceInTheWindow) {
    TestApp app(540, 960); // half the canvas: one pixel is two units
    app.writePicture("Images/Red", 8, 8, {1, 0, 0, 1});
    Node* figure = nullptr;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        figure = &s.root().createChild("Figure");
        figure->setPosition(bb::Vec2{-200, 300});
        figure->setSize({10, 10}); // a holder that draws nothing itself
        Node& body = figure->createChild("Body");
        body.setSize({200, 300});
        body.add<Image>("Red");
        Node& arm = figure->createChild("Arm");
        arm.setPosition(bb::Vec2{150, 0});
        arm.setSize({101, 41}); // odd sizes: edges between pixels
        arm.setScale({-1, 1});
        arm.add<Image>().setColor({0, 0.5f, 1, 0.5f});
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    app.frames(2);

    auto bounds = app.engine().drawnBounds(*figure);
    ASSERT_TRUE(bounds);
    // The body spans window columns 120 … 220 and rows 255 … 405; the arm reaches column 270.25.
    EXPECT_LE(bounds->x, 120);
    EXPECT_GE(bounds->x, 118);
    EXPECT_LE(bounds->y, 255);
    EXPECT_GE(bounds->x + bounds->w, 271);
    EXPECT_LE(bounds->x + bounds->w, 273);
    EXPECT_GE(bounds->y + bounds->h, 405);

    auto composed = app.engine().composeSubtree(*figure, *bounds);
    ASSERT_TRUE(composed);
    EXPECT_EQ(composed->width(), bounds->w);
    bb::Picture part = app.engine().renderOver(*composed, bb::Color::black());
    bb::Picture whole = app.engine().renderSubtree(*figure, bb::Color::black()).crop(*bounds);
    ASSERT_EQ(part.width, whole.width);
    ASSERT_EQ(part.height, whole.height);
    int differing = 0;
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(part.pixel(x, y)[c] - whole.pixel(x, y)[c]) > 1) ++differing;
    EXPECT_EQ(differing, 0);
    // The arm is half transparent: over black it is half its colour.
    EXPECT_NEAR(at(part, 260 - bounds->x, 330 - bounds->y).b, 128, 2);
    // Nothing covers a subtree that is hidden.
    figure->setActive(false);
    EXPECT_FALSE(app.engine().drawnBounds(*figure));
}

// A picture of a node as the frame draws it is the frame's own pixels under the node, read back
// once the node and what is under it are drawn: what lies in front of it later in the frame is
// not in it, and a node the frame does not draw gives none.
TEST(Draw, APictureAsDrawnIsTheFramesPixelsUnderTheNodeBeforeWhatIsInFront) {
    TestApp app(540, 960);
    app.writePicture("Images/Red", 8, 8, {1, 0, 0, 1});
    Node* scene = nullptr;
    Node* cover = nullptr;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        s.setBackground({0, 0, 0, 1});
        scene = &s.root().createChild("Scene");
        scene->setSize({600, 800});
        scene->add<Image>().setColor({0.2f, 0.6f, 0.3f, 1});
        Node& spot = scene->createChild("Spot");
        spot.setPosition(bb::Vec2{120, -90});
        spot.setSize({151, 77});
        spot.add<Image>().setColor({0, 0.5f, 1, 0.5f}); // half transparent: blended into the frame
        Node& red = scene->createChild("Red");
        red.setPosition(bb::Vec2{-100, 200});
        red.setSize({90, 130});
        red.add<Image>("Red");
        cover = &s.root().createChild("Cover"); // a window in front of the scene
        cover->setSize({400, 400});
        cover->add<Image>().setColor({1, 1, 1, 0.8f});
        cover->setActive(false);
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    app.frames(2);
    const bb::RectI area = app.engine().pixelArea(*scene);
    const bb::Picture shown = app.engine().readWindow().crop(area);

    cover->setActive(true);
    auto shot = app.engine().pictureAsDrawn(*scene);
    EXPECT_FALSE(shot->done);
    app.frames(1);
    ASSERT_TRUE(shot->done);
    ASSERT_EQ(shot->picture.width, area.w);
    EXPECT_EQ(shot->picture.rgba, shown.rgba);
    // The frame itself still shows the cover.
    EXPECT_NE(app.engine().readWindow().crop(area).rgba, shown.rgba);

    scene->setActive(false);
    auto none = app.engine().pictureAsDrawn(*scene);
    app.frames(1);
    EXPECT_TRUE(none->done);
    EXPECT_TRUE(none->picture.empty());
}
