// A text is rasterised once for its resting size: animations, presses and colours only change how
// that texture is drawn.
#include "TestApp.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "engine/Tween.h"

#include <gtest/gtest.h>

namespace bb::engine::test {
namespace {

struct Scene {
    TestApp app;
    Node* window = nullptr;
    Text* label = nullptr;

    Scene() {
        app.engine().screens().registerScreen("S", [&](Screen& s) {
            s.setBackground({0, 0, 0, 1});
            window = &s.root().createChild("Window");
            window->setSize({700, 500});
            Node& button = window->createChild("Btn_Save");
            button.setSize({500, 160});
            button.add<Button>();
            Node& text = button.createChild("Txt_Save");
            text.setSize({460, 120});
            label = &text.add<Text>("Save the avatar");
            label->setFontSize(56);
            label->setColor(Color::white());
            label->setOutline(Color::black(), 4);
        });
        EXPECT_TRUE(app.engine().screens().loadNow("S"));
        app.frames(2);
    }
    long rasterised() { return app.platform().text().rasterizations(); }
    void openWindow() {
        window->setScale({0.7f, 0.7f});
        app.engine().tweens().scale(*window, {0.7f, 0.7f}, {1, 1}, {.duration = 0.25f, .ease = Ease::OutBack});
        app.frames(30);
    }
    /// Pixels of the label's colour (strongly red) in the window.
    int redPixels() {
        Picture pic = app.engine().readWindow();
        int n = 0;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const auto* p = pic.pixel(x, y);
                n += p[0] > 200 && p[1] < 60 && p[2] < 60;
            }
        return n;
    }
};

TEST(TextDrawing, AScaleTweenAPressAndAColourChangeRasteriseNothingNew) {
    Scene s;
    const long before = s.rasterised();
    EXPECT_GT(before, 0);

    s.openWindow();
    ASSERT_TRUE(s.app.driver().drag("Btn_Save", 0, 0, 8).ok()); // held for eight frames, then let go
    EXPECT_EQ(s.rasterised(), before);

    // The colour is a tint of the same white letters.
    EXPECT_EQ(s.redPixels(), 0);
    s.label->setColor({1, 0, 0, 1});
    s.app.frames(1);
    EXPECT_GT(s.redPixels(), 200);
    EXPECT_EQ(s.rasterised(), before);

    // A new resting size is rasterised once, and so is a new string.
    s.window->setScale({0.5f, 0.5f});
    s.app.frames(3);
    EXPECT_EQ(s.rasterised(), before + 1);
    s.label->setText("Saved!");
    s.app.frames(3);
    EXPECT_EQ(s.rasterised(), before + 2);
}

TEST(TextDrawing, RasterisingAtTheDrawnScaleRedrawsEveryStepOfTheAnimation) {
    Scene s;
    TextCache::setRasteriseAtDrawnScale(true);
    const long before = s.rasterised();
    s.openWindow();
    const long during = s.rasterised() - before;
    TextCache::setRasteriseAtDrawnScale(false);
    // The old way: a texture for nearly every frame of the quarter second.
    EXPECT_GT(during, 10);
}

TEST(TextDrawing, AHugeTextDrawsWhatItsBoxHoldsWithoutShapingTheRest) {
    TestApp app;
    Text* label = nullptr;
    std::string huge;
    while (huge.size() < (5u << 20)) huge += "Once upon a time สวัสดี 👍🏽 你好。 ";
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        Node& n = s.root().createChild("Txt_Bubble");
        n.setSize({320, 150});
        label = &n.add<Text>(huge);
        label->setFontSize(46);
    });
    platform::TextRasterizer& text = app.platform().text();
    const long shaped = text.shapedCodePoints();
    const long rasterised = text.rasterizations();
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    app.frames(3);
    EXPECT_EQ(text.rasterizations(), rasterised + 1);
    EXPECT_LT(text.shapedCodePoints() - shaped, static_cast<long>(huge.size() / 20));
    // What lies past the part shown changes nothing.
    label->setText(huge + "The end.");
    app.frames(1);
    EXPECT_EQ(text.rasterizations(), rasterised + 1);
}

} // namespace
} // namespace bb::engine::test
