// The canvas grows to the window's shape, and anchored and stretched nodes keep to its edges.
#include "TestApp.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Layout.h"

using namespace bb::engine;
using bb::engine::test::TestApp;

namespace {

TEST(Canvas, TheReferenceFitsInsideAndTheLongerSideGrows) {
    struct Case {
        int w, h;
        float canvasW, canvasH, scale;
        bool fillsWindow;
    } cases[] = {
        {1080, 1920, 1080, 1920, 1, true},
        {720, 1280, 1080, 1920, 2.0f / 3, true},
        {1080, 2340, 1080, 2340, 1, true},       // a tall phone: taller canvas
        {1536, 2048, 1440, 1920, 1536.0f / 1440, true}, // a 3:4 tablet: wider canvas
        {900, 2100, 1080, 2520, 900.0f / 1080, true},   // 9:21, the narrowest shape that fills
        {1000, 2400, 1080, 2520, 1000.0f / 1080, false}, // narrower still: bars above and below
        {1920, 1080, 1440, 1920, 1080.0f / 1920, false}, // landscape: bars at the sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        CanvasMapping m(c.w, c.h);
        EXPECT_NEAR(m.canvasSize().x, c.canvasW, 0.01f);
        EXPECT_NEAR(m.canvasSize().y, c.canvasH, 0.01f);
        EXPECT_NEAR(m.scale(), c.scale, 1e-4f);
        bb::RectF area = m.canvasArea();
        bool fills = std::abs(area.x) < 0.5f && std::abs(area.y) < 0.5f && std::abs(area.w - c.w) < 0.5f &&
                     std::abs(area.h - c.h) < 0.5f;
        EXPECT_EQ(fills, c.fillsWindow);
        // Whatever the shape, the whole reference canvas is on screen.
        EXPECT_GE(area.w + 0.5f, kCanvasWidth * m.scale());
        EXPECT_GE(area.h + 0.5f, kCanvasHeight * m.scale());
    }
}

TEST(Canvas, AnchoredAndStretchedNodesKeepToTheEdgesOfATallerCanvas) {
    TestApp app(540, 1170); // 1080 x 2340 units
    app.writeAsset("Screens/S.json", R"({ "screen": "S", "nodes": [
        { "name": "Back", "stretch": true, "image": { "color": "#ff0000" } },
        { "name": "TopBar", "anchor": [0.5, 1], "pivot": [0.5, 1], "size": [200, 150], "stretchX": [20, 40] },
        { "name": "Corner", "anchor": [1, 0], "pos": [-100, 100], "size": [100, 100] },
        { "name": "Column", "anchor": [0, 0.5], "pos": [60, 0], "size": [120, 50], "stretchY": true },
        { "name": "Middle", "pos": [0, 130], "size": [600, 800] }
    ]})");
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    app.driver().frames(1);
    Node& root = app.engine().screens().activeScreen()->root();
    auto rect = [&](const char* name) { return root.find(name)->worldRect(); };
    EXPECT_EQ(rect("Back"), (CanvasRect{-540, -1170, 1080, 2340}));
    EXPECT_EQ(rect("TopBar"), (CanvasRect{-520, 1170 - 150, 1020, 150}));
    EXPECT_EQ(rect("Corner"), (CanvasRect{540 - 150, -1170 + 50, 100, 100}));
    EXPECT_EQ(rect("Column"), (CanvasRect{-540, -1170, 120, 2340}));
    // Centred content stays with the middle of the screen.
    EXPECT_EQ(rect("Middle"), (CanvasRect{-300, -270, 600, 800}));

    // No black bar: the stretched background is drawn up to every edge of the window.
    bb::Picture pic = app.engine().readWindow();
    for (auto [x, y] : {std::pair{0, 0}, {539, 0}, {0, 1169}, {539, 1169}, {270, 0}, {270, 1169}})
        EXPECT_GT(pic.pixel(x, y)[0], 200) << x << "," << y;
}

TEST(Canvas, ACoveringPictureFillsAWiderCanvasWithoutStretching) {
    // A 9:16 picture: a red band along its top, a blue band across its middle, white elsewhere.
    // On a 3:4 canvas it is enlarged evenly to the window's width (8 pixels for each of its own),
    // so its top is cut away and the middle band keeps its proportions.
    TestApp app(720, 960);
    bb::Picture pic(90, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 90; ++x) {
            auto* p = pic.pixel(x, y);
            bool red = y < 10, blue = y >= 75 && y < 85;
            p[0] = blue ? 0 : 255;
            p[1] = red || blue ? 0 : 255;
            p[2] = red ? 0 : 255;
            p[3] = 255;
        }
    auto bytes = bb::png::encode(pic);
    ASSERT_TRUE(bytes);
    app.writeAsset("Images/Bands.png", std::string(bytes->begin(), bytes->end()));
    app.writeAsset("Screens/S.json", R"({ "screen": "S", "nodes": [
        { "name": "Back", "stretch": true, "image": { "picture": "Bands", "cover": true } } ]})");
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    app.driver().frames(1);
    bb::Picture shot = app.engine().readWindow();
    auto blue = [&](int y) { auto* p = shot.pixel(360, y); return p[0] < 60 && p[2] > 200; };
    EXPECT_GT(shot.pixel(360, 5)[1], 200);   // the red top is outside the window
    EXPECT_TRUE(blue(444));                  // the band is 80 pixels tall, as 10 picture pixels
    EXPECT_TRUE(blue(516));                  //   are at 8 pixels each
    EXPECT_FALSE(blue(430));
    EXPECT_FALSE(blue(530));
}

} // namespace
