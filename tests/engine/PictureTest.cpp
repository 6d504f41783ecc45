// Pictures made on the job workers: they arrive at the frame's fixed point, show on the
// frame they arrive, stay within the texture budget and come back when drawn again.
#include "TestApp.h"
#include "engine/Image.h"
#include "engine/PictureShape.h"

#include <algorithm>
#include <array>

#include <atomic>
#include <thread>

using namespace bb::engine;
using bb::engine::test::TestApp;
using bb::Vec2;

namespace {

std::vector<std::uint8_t> pngOf(int w, int h, bb::Color c) {
    bb::Picture pic(w, h);
    for (int i = 0; i < w * h; ++i) {
        pic.rgba[static_cast<std::size_t>(i) * 4 + 0] = static_cast<std::uint8_t>(c.r * 255);
        pic.rgba[static_cast<std::size_t>(i) * 4 + 1] = static_cast<std::uint8_t>(c.g * 255);
        pic.rgba[static_cast<std::size_t>(i) * 4 + 2] = static_cast<std::uint8_t>(c.b * 255);
        pic.rgba[static_cast<std::size_t>(i) * 4 + 3] = static_cast<std::uint8_t>(c.a * 255);
    }
    return *bb::png::encode(pic);
}

// The colour at the window's centre (where a centred node of the test screens draws).
std::array<int, 3> centre(TestApp& app) {
    bb::Picture pic = app.engine().readWindow();
    const auto* px = pic.pixel(pic.width / 2, pic.height / 2);
    return {px[0], px[1], px[2]};
}

// A screen with one centred image per picture; `show` picks the one that is active.
struct Gallery {
    std::vector<Node*> nodes;
    std::vector<Image*> images;
    void show(int i) {
        for (std::size_t k = 0; k < nodes.size(); ++k) nodes[k]->setActive(static_cast<int>(k) == i);
    }
};

Gallery makeGallery(TestApp& app, int count, int pixels) {
    auto g = std::make_shared<Gallery>();
    app.engine().screens().registerScreen("G", [g, count, pixels](Screen& s) {
        s.setBackground({0, 0, 1, 1});
        for (int i = 0; i < count; ++i) {
            Node& n = s.root().createChild("Pic" + std::to_string(i));
            n.setSize({400, 400});
            auto& img = n.add<Image>();
            float shade = static_cast<float>(i + 1) / static_cast<float>(count + 1);
            img.setPicturePng("pic/" + std::to_string(i), pngOf(pixels, pixels, {shade, 1 - shade, 0, 1}));
            g->nodes.push_back(&n);
            g->images.push_back(&img);
        }
    });
    EXPECT_TRUE(app.engine().screens().loadNow("G"));
    return *g;
}

} // namespace

TEST(Pictures, APictureArrivesAndShowsOnTheFrameItArrives) {
    TestApp app;
    std::atomic<int> calls{0};
    std::thread::id worker;
    const auto interface = std::this_thread::get_id();
    Image* image = nullptr;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        s.setBackground({0, 0, 1, 1});
        Node& n = s.root().createChild("Face");
        n.setSize({400, 400});
        image = &n.add<Image>();
        image->setPictureSource("face", [&]() -> bb::Result<std::vector<std::uint8_t>> {
            ++calls;
            worker = std::this_thread::get_id();
            return pngOf(16, 16, {1, 0, 0, 1});
        });
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    // The first frame asks for the picture and draws nothing in its place.
    app.frames(1);
    EXPECT_FALSE(image->pictureReady());
    EXPECT_EQ(centre(app), (std::array<int, 3>{0, 0, 255}));
    // Off-screen, the next frame waits for the worker: the picture is there and drawn.
    app.frames(1);
    EXPECT_TRUE(image->pictureReady());
    EXPECT_EQ(centre(app), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(calls.load(), 1);
    EXPECT_NE(worker, interface);
    app.frames(5);
    EXPECT_EQ(calls.load(), 1);
}

TEST(Pictures, ACorruptPictureGivesAClearErrorAndDrawsNothing) {
    TestApp app;
    Image* bad = nullptr;
    Image* failing = nullptr;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        s.setBackground({0, 0, 1, 1});
        Node& a = s.root().createChild("Bad");
        a.setSize({400, 400});
        bad = &a.add<Image>();
        auto bytes = pngOf(16, 16, {1, 0, 0, 1});
        bytes.resize(bytes.size() / 2); // cut in the middle of the pixels
        bytes[20] ^= 0xff;              // and a damaged header
        bad->setPicturePng("bad", bytes);
        Node& b = s.root().createChild("Failing");
        b.setSize({10, 10});
        failing = &b.add<Image>();
        failing->setPictureSource("failing", []() -> bb::Result<std::vector<std::uint8_t>> {
            return bb::Error{"the record has no picture"};
        });
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    app.frames(3);
    ASSERT_NE(bad->pictureEntry(), nullptr);
    EXPECT_FALSE(bad->pictureReady());
    EXPECT_FALSE(bad->pictureEntry()->error().empty());
    EXPECT_EQ(failing->pictureEntry()->error(), "the record has no picture");
    // Neither the missing-asset box nor anything else is drawn where it would be.
    EXPECT_EQ(centre(app), (std::array<int, 3>{0, 0, 255}));
    // A failed picture is not asked for again every frame.
    EXPECT_EQ(app.engine().pictures().pendingCount(), 0u);
}

TEST(Pictures, UploadsPerFrameAreBounded) {
    TestApp app;
    app.engine().pictures().setUploadsPerFrame(4);
    auto g = std::make_shared<std::vector<Image*>>();
    app.engine().screens().registerScreen("S", [g](Screen& s) {
        for (int i = 0; i < 10; ++i) {
            Node& n = s.root().createChild("P" + std::to_string(i));
            n.setSize({50, 50});
            auto& img = n.add<Image>();
            img.setPicturePng("p" + std::to_string(i), pngOf(8, 8, {1, 1, 1, 1}));
            g->push_back(&img);
        }
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    auto& cache = app.engine().pictures();
    app.frames(1); // asks for all ten
    std::vector<std::size_t> resident;
    for (int f = 0; f < 4; ++f) {
        app.frames(1);
        resident.push_back(cache.residentCount());
    }
    EXPECT_EQ(resident, (std::vector<std::size_t>{4, 8, 10, 10}));
    // They arrive in the order asked for, so runs repeat exactly.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE((*g)[static_cast<std::size_t>(i)]->pictureReady()) << i;
}

TEST(Pictures, PassingTheBudgetReleasesTheLeastRecentlyDrawnAndItComesBack) {
    TestApp app;
    auto& cache = app.engine().pictures();
    const std::size_t one = 64 * 64 * 4;
    cache.setBudget(2 * one);
    Gallery g = makeGallery(app, 3, 64);
    g.show(0);
    app.frames(3);
    g.show(1);
    app.frames(3);
    EXPECT_TRUE(g.images[0]->pictureReady());
    EXPECT_TRUE(g.images[1]->pictureReady());
    EXPECT_EQ(cache.bytes(), 2 * one);
    // The third picture passes the budget: the one drawn longest ago goes.
    g.show(2);
    app.frames(3);
    EXPECT_FALSE(g.images[0]->pictureReady());
    EXPECT_TRUE(g.images[1]->pictureReady());
    EXPECT_TRUE(g.images[2]->pictureReady());
    EXPECT_LE(cache.bytes(), 2 * one);
    EXPECT_EQ(cache.evictions(), 1u);
    // Drawn again, it comes back through its source, and now the second one goes.
    g.show(0);
    app.frames(3);
    EXPECT_TRUE(g.images[0]->pictureReady());
    EXPECT_FALSE(g.images[1]->pictureReady());
    EXPECT_TRUE(g.images[2]->pictureReady());
    auto c = centre(app);
    EXPECT_GT(c[1], 150); // the first picture's colour (mostly green), not the background
    EXPECT_EQ(c[2], 0);
}

TEST(Pictures, WhatIsDrawnInTheFrameStaysEvenPastTheBudget) {
    TestApp app;
    auto& cache = app.engine().pictures();
    cache.setBudget(1);
    Gallery g = makeGallery(app, 3, 32);
    for (auto* n : g.nodes) n->setActive(true);
    app.frames(4);
    for (auto* img : g.images) EXPECT_TRUE(img->pictureReady());
    EXPECT_EQ(cache.evictions(), 0u);
}

TEST(Pictures, TheTextureGoesWithTheLastImageThatHoldsIt) {
    TestApp app;
    Gallery g = makeGallery(app, 2, 32);
    // Both images of one key share one picture.
    g.images[1]->setPicturePng("pic/0", pngOf(32, 32, {1, 1, 1, 1}));
    for (auto* n : g.nodes) n->setActive(true);
    app.frames(3);
    auto& cache = app.engine().pictures();
    EXPECT_EQ(cache.residentCount(), 1u);
    EXPECT_EQ(cache.uploads(), 1u);
    g.nodes[0]->destroy();
    app.frames(1);
    EXPECT_EQ(cache.residentCount(), 1u);
    g.nodes[1]->destroy();
    app.frames(1);
    EXPECT_EQ(cache.residentCount(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(Pictures, AnImageDestroyedBeforeItsPictureArrivesIsSafe) {
    TestApp app;
    std::atomic<bool> release{false};
    Node* node = nullptr;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        node = &s.root().createChild("Slow");
        node->setSize({100, 100});
        node->add<Image>().setPictureSource("slow", [&]() -> bb::Result<std::vector<std::uint8_t>> {
            while (!release) std::this_thread::yield();
            return pngOf(8, 8, {1, 1, 1, 1});
        });
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    app.engine().drawOnly(); // asks for the picture without running a frame
    node->destroy();
    app.engine().flushDestroyed();
    release = true;
    app.frames(2);
    EXPECT_EQ(app.engine().pictures().residentCount(), 0u);
}

TEST(Pictures, AGiantPictureFromAUserFileIsRefusedBeforeItsPixelsExist) {
    TestApp app;
    // A valid header announcing 20000 x 20000 pixels, then nothing: a few bytes that would
    // otherwise ask for 1.6 GB.
    auto bytes = pngOf(1, 1, {1, 1, 1, 1});
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
    };
    put32(16, 20000);
    put32(20, 20000);
    Image* image = nullptr;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        Node& n = s.root().createChild("Huge");
        image = &n.add<Image>();
        image->setPicturePng("huge", bytes);
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    app.frames(2);
    ASSERT_NE(image->pictureEntry(), nullptr);
    EXPECT_FALSE(image->pictureReady());
    EXPECT_FALSE(image->pictureEntry()->error().empty());
}

TEST(Pictures, ACutCornerIsClearWithASoftEdgeAndTheRestIsKept) {
    bb::Picture pic(20, 12);
    std::fill(pic.rgba.begin(), pic.rgba.end(), std::uint8_t{255});
    roundCorners(pic, 4);
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 11}, {19, 11}}) EXPECT_EQ(pic.pixel(x, y)[3], 0) << x << "," << y;
    // On the arc the edge is soft; past the corners' squares nothing changes.
    for (auto [x, y] : {std::pair{1, 1}, {18, 10}, {0, 3}, {3, 0}}) {
        EXPECT_GT(pic.pixel(x, y)[3], 0) << x << "," << y;
        EXPECT_LT(pic.pixel(x, y)[3], 255) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{0, 6}, {19, 5}, {4, 0}, {10, 6}}) EXPECT_EQ(pic.pixel(x, y)[3], 255) << x << "," << y;
    EXPECT_EQ(pic.pixel(1, 1)[0], 255) << "only the alpha is cut";
}

TEST(Pictures, ARoundedImageDrawsItsPictureWithClearCornersAndTheSquareOneStays) {
    TestApp app;
    Image* round = nullptr;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        s.setBackground({0, 0, 1, 1});
        for (float x : {-250.0f, 250.0f}) {
            Node& n = s.root().createChild(x < 0 ? "Square" : "Round");
            n.setPosition(bb::Vec2{x, 0});
            n.setSize({400, 400});
            auto& image = n.add<Image>();
            if (x > 0) {
                image.setCornerRadius(0.25f);
                round = &image;
            }
        }
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    // Both are handed one entry, as a list binding its rows does; the rounded one is asked for
    // ahead and is there on the next frame without having drawn.
    auto entry = app.engine().pictures().entryFromPngBytes("thumb", pngOf(64, 64, {1, 0, 0, 1}));
    app.engine().screens().activeScreen()->find("Square")->get<Image>()->setPictureEntry(entry);
    round->setPictureEntry(entry);
    round->node().setActive(false);
    round->prefetch();
    EXPECT_NE(round->pictureEntry(), entry.get()) << "a picture of its own";
    app.frames(1);
    EXPECT_TRUE(round->pictureReady());
    round->node().setActive(true);
    app.frames(1);
    bb::Picture shot = app.engine().readWindow();
    auto at = [&](float x, float y) {
        Vec2 w = app.engine().mapping().toWindow(Vec2{x, y});
        const auto* p = shot.pixel(static_cast<int>(w.x), static_cast<int>(w.y));
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255};
    EXPECT_EQ(at(-250 - 196, 196), red) << "the square picture keeps its corners";
    EXPECT_EQ(at(250 - 196, 196), blue) << "a corner of the rounded one is clear";
    EXPECT_EQ(at(250 + 196, -196), blue);
    EXPECT_EQ(at(250, 196), red) << "its edges and middle are kept";
    EXPECT_EQ(at(250 - 196, 0), red);
    EXPECT_EQ(at(250, 0), red);
}
