// Every screen fills phones and tablets of every portrait shape: no black bars, and every button
// and label of the screen and of its windows lies on the screen.
#include "support/AppFixture.h"

#include "engine/Button.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"

#include <cmath>
#include <string>
#include <vector>

namespace bb::testing {
namespace {

class ScreenFit : public AppFixture {};

struct Size {
    int w, h;
};

// Small windows of the shapes that matter: a 9:16 phone, a tall 9:19.5 phone, a 3:4 tablet and
// the narrowest 9:21 phone.
const Size kShapes[] = {{540, 960}, {540, 1170}, {768, 1024}, {450, 1050}};
const char* const kScreens[] = {"01.Intro", "02.Main", "03.Loading", "04.Scene", "05.Avatar", "06.Studio"};

bool insideScrollView(const engine::Node& n) {
    for (const engine::Node* p = n.parent(); p; p = p->parent())
        if (p->get<engine::ScrollView>()) return true;
    return false;
}

TEST_F(ScreenFit, NoScreenShowsBarsOrPutsAControlOffTheScreen) {
    for (const Size& size : kShapes) {
        for (const char* name : kScreens) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            boot({.screen = name, .width = size.w, .height = size.h});
            app().frames(2);
            Picture shot = engine().readWindow();
            ASSERT_EQ(shot.width, size.w);
            // A bar would be black; every screen's background reaches the window's edges.
            for (auto [x, y] : {std::pair{0, 0}, {size.w - 1, 0}, {0, size.h - 1}, {size.w - 1, size.h - 1},
                                {size.w / 2, 0}, {size.w / 2, size.h - 1}, {0, size.h / 2}, {size.w - 1, size.h / 2}}) {
                const auto* p = shot.pixel(x, y);
                EXPECT_GT(p[0] + p[1] + p[2], 60) << "black at " << x << "," << y;
            }
            // Buttons and labels, shown or waiting in a closed window, are on the screen. Rows of
            // scrolled lists are meant to run past their viewport.
            engine::CanvasRect canvas = engine().canvasRect();
            engine::Node& root = engine().screens().activeScreen()->root();
            root.visit([&](engine::Node& n) {
                // Dimming panels cover the whole screen, whatever its shape.
                if (n.name() == "GO_Panel" || n.name() == "GO_MenuPanel") {
                    engine::CanvasRect r = n.worldRect();
                    EXPECT_TRUE(std::abs(r.left - canvas.left) < 0.5f && std::abs(r.width - canvas.width) < 0.5f &&
                                std::abs(r.bottom - canvas.bottom) < 0.5f && std::abs(r.height - canvas.height) < 0.5f)
                        << n.path() << " covers " << r.left << ".." << r.right() << " x " << r.bottom << ".." << r.top();
                    return;
                }
                // Window frames lie on the screen as well as their buttons and labels.
                const bool frame = n.name().starts_with("GO_Window") && !n.get<engine::Button>();
                if (!frame && !n.get<engine::Button>() && !n.get<engine::Text>()) return;
                if (insideScrollView(n)) return;
                engine::CanvasRect r = n.worldRect();
                EXPECT_TRUE(r.left >= canvas.left - 0.5f && r.right() <= canvas.right() + 0.5f &&
                            r.bottom >= canvas.bottom - 0.5f && r.top() <= canvas.top() + 0.5f)
                    << n.path() << " lies at " << r.left << ".." << r.right() << " x " << r.bottom << ".." << r.top()
                    << " on a canvas of " << canvas.width << " x " << canvas.height;
            });
        }
    }
}

} // namespace
} // namespace bb::testing
