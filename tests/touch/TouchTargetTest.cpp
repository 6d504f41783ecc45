// Every control is a target for a child's finger: on every screen, and with each of its windows,
// menus and lists open over saved avatars, scenes and movies, each button, slider, drop-down and
// text field takes presses over at least 144 x 144 canvas units (48 dp on a phone 1080 pixels
// wide), and no two controls shown together take presses over the same place.
#include "support/AppFixture.h"

#include "base/Base64.h"
#include "base/Files.h"
#include "base/Png.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "engine/Button.h"
#include "engine/Dropdown.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/TextInput.h"

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace bb::testing {
namespace {

constexpr float kMinTarget = 144;

// What one state of a screen shows in front: the screen, the steps from its first frame, and the
// node whose subtree takes the presses (a window over its dimming panel, a menu, an open list).
struct View {
    const char* name;
    const char* screen;
    const char* steps; // script lines
    const char* front;
};

const View kViews[] = {
    {"menu", "02.Main", "", "GO_Root"},
    {"review window", "02.Main", "tap OnClickWindowReview\nwait 0.5", "GO_WindowReview"},

    {"scene editor: avatar strip", "04.Scene", "", "GO_Root"},
    {"scene editor: presets", "04.Scene", "tap OnClickCategory(1)", "GO_Root"},
    {"scene editor: backgrounds", "04.Scene", "tap OnClickCategory(2)", "GO_Root"},
    {"scene editor: items", "04.Scene", "tap OnClickCategory(3)", "GO_Root"},
    {"scene editor: speech bubbles", "04.Scene", "tap OnClickCategory(6)", "GO_Root"},
    {"scene editor: an item chosen", "04.Scene", "tap OnClickCategory(4)\ntap GO_Category4/Item_2\nwait 0.3",
     "GO_Root"},
    {"scene editor: full screen", "04.Scene", "tap OnClickFullScreen\nwait 0.5", "GO_Root"},
    {"scene editor: menu", "04.Scene", "tap OnClickMenu\nwait 0.3", "GO_SubMenu"},
    {"scene editor: settings", "04.Scene", "tap OnClickMenu\ntap OnClickSetting\nwait 0.5", "GO_WindowSetting"},
    {"scene editor: language list", "04.Scene", "tap OnClickMenu\ntap OnClickSetting\nwait 0.5\ntap D_Language",
     "DropdownList"},
    {"scene editor: tutorial", "04.Scene", "tap OnClickMenu\ntap OnClickTutorial\nwait 0.5", "GO_WindowTutorial"},
    {"scene editor: more apps", "04.Scene", "tap OnClickMenu\ntap OnClickMoreApps\nwait 0.5", "GO_WindowMoreApps"},
    {"scene editor: save and load", "04.Scene", "tap OnClickMenu\ntap OnClickSaveLoad\nwait 0.5", "GO_SaveLoad"},
    {"scene editor: a question", "04.Scene", "tap Button_2/Btn_AvatarDelete\nwait 0.5", "GO_WindowInfo"},
    {"scene editor: a message", "04.Scene", "tap Button_2/Btn_AvatarCopy\nwait 0.5", "GO_WindowInfo"},

    {"avatar editor", "05.Avatar", "", "GO_Root"},
    {"avatar editor: colours", "05.Avatar", "tap OnClickColor\nwait 0.3", "GO_WindowColor"},
    {"avatar editor: colours of the hat", "05.Avatar", "tap OnClickColor\nwait 0.3\ntap OnClickColorTab(8)",
     "GO_WindowColor"},
    {"avatar editor: menu", "05.Avatar", "tap OnClickMenu\nwait 0.3", "GO_SubMenu"},
    {"avatar editor: settings", "05.Avatar", "tap OnClickMenu\ntap OnClickSetting\nwait 0.5", "GO_WindowSetting"},
    {"avatar editor: tutorial", "05.Avatar", "tap OnClickMenu\ntap OnClickTutorial\nwait 0.5", "GO_WindowTutorial"},
    {"avatar editor: a question", "05.Avatar", "tap OnClickMenu\ntap OnClickInit\nwait 0.5", "GO_WindowInfo"},
    {"avatar editor: the save question", "05.Avatar", "tap OnClickScene\nwait 0.5", "GO_WindowInfo"},

    {"studio", "06.Studio", "", "GO_Root"},
    {"studio: menu", "06.Studio", "tap OnClickMenu\nwait 0.3", "GO_SubMenu"},
    {"studio: settings", "06.Studio", "tap OnClickMenu\ntap OnClickSetting\nwait 0.5", "GO_WindowSetting"},
    {"studio: more apps", "06.Studio", "tap OnClickMenu\ntap OnClickMoreApps\nwait 0.5", "GO_WindowMoreApps"},
    {"studio: movie editor", "06.Studio", "tap GO_Content/Button_0/Btn_Edit\nwait 0.5", "GO_WindowEdit"},
    {"studio: the save question", "06.Studio",
     "tap GO_Content/Button_0/Btn_Edit\nwait 0.5\ntap GO_WindowEdit/OnClickStudio\nwait 0.5", "GO_WindowInfo"},
    {"studio: a question", "06.Studio", "tap GO_Content/Button_0/Btn_Delete\nwait 0.5", "GO_WindowInfo"},
    {"studio: playback", "06.Studio", "tap GO_Content/Button_0/Btn_Play\nwait 0.5", "GO_Root"},
};

// Controls that may stay under the size, each with its reason.
struct Exception {
    const char* path; // a part of the control's path
    float minWidth;   // the narrowest it may be
    const char* reason;
};
const Exception kExceptions[] = {
    {"04.Scene/GO_Root/GO_MenuCategory/Img_Category", 1080.0f / 8,
     "the eight categories share the width of the narrowest screen side by side, so that every one stays in "
     "sight; their hit boxes fill the bar with no gap"},
};

const Exception* exception(const engine::Node& n) {
    const std::string path = n.path();
    for (const Exception& e : kExceptions)
        if (path.find(e.path) != std::string::npos) return &e;
    return nullptr;
}

bool insideScrollView(const engine::Node& n) {
    for (const engine::Node* p = n.parent(); p; p = p->parent())
        if (p->get<engine::ScrollView>()) return true;
    return false;
}

// Where presses can reach the control: its hit box on the screen, inside the viewports of the
// lists it scrolls in.
engine::CanvasRect reach(const engine::Node& n, const engine::CanvasRect& canvas) {
    engine::CanvasRect r = n.worldHitRect().intersect(canvas);
    for (const engine::Node* p = n.parent(); p; p = p->parent())
        if (p->get<engine::ScrollView>()) r = r.intersect(p->worldRect());
    return r;
}

bool takesTaps(const engine::Node& n) {
    return n.get<engine::Button>() || n.get<engine::Slider>() || n.get<engine::Dropdown>() ||
           n.get<engine::TextInput>();
}

std::string describe(const engine::CanvasRect& r) {
    std::ostringstream s;
    s << std::lround(r.width) << " x " << std::lround(r.height) << " at " << std::lround(r.left) << ", "
      << std::lround(r.bottom);
    return s.str();
}

class TouchTargets : public AppFixture {
protected:
    // Three avatars, three scenes and two movies, so that every list shows rows.
    void seed() {
        RecordFolder avatars(dataDir(), "Avatar");
        RecordFolder scenes(dataDir(), "Scene");
        RecordFolder movies(dataDir(), "Movie");
        for (int k = 0; k < 3; ++k) {
            Picture figure(120 + 10 * k, 200);
            for (std::size_t i = 0; i < figure.rgba.size(); i += 4) {
                figure.rgba[i] = static_cast<std::uint8_t>(60 * k);
                figure.rgba[i + 1] = 120;
                figure.rgba[i + 2] = 200;
                figure.rgba[i + 3] = 255;
            }
            ASaveData avatar;
            avatar.sFace = "D0000";
            avatar.SAvatarImage = base64::encode(*png::encode(figure));
            ASSERT_TRUE(avatars.write(k, encode(avatar)).ok());
            ASSERT_TRUE(scenes.write(k, encode(scene(k))).ok());
        }
        for (int m = 0; m < 2; ++m) {
            MovieData movie;
            movie.L_FrameData->add(scene(0));
            movie.L_FrameData->add(scene(1));
            movie.L_FrameData->add(scene(2));
            movie.sMovieTitle = "Movie " + std::to_string(m);
            ASSERT_TRUE(movies.write(m, encode(movie)).ok());
        }
    }
    static SSaveData scene(int k) {
        SSaveData s;
        s.Init(20, 100);
        Picture thumbnail(296, 296);
        for (std::size_t i = 0; i < thumbnail.rgba.size(); i += 4) {
            thumbnail.rgba[i] = static_cast<std::uint8_t>(70 * k);
            thumbnail.rgba[i + 1] = 160;
            thumbnail.rgba[i + 2] = 120;
            thumbnail.rgba[i + 3] = 255;
        }
        s.SSceneImage = base64::encode(*png::encode(thumbnail));
        s.sSceneTitle = "Scene " + std::to_string(k);
        return s;
    }

    /// Opens `screen` after a first visit to every mode (no tutorial opens by itself).
    void open(const std::string& screenName) {
        boot({.screen = "02.Main"});
        global().setTutorialPending(core::Book::Scene, false);
        global().setTutorialPending(core::Book::Avatar, false);
        global().setTutorialPending(core::Book::Studio, false);
        if (screenName != "02.Main") {
            ASSERT_TRUE(engine().screens().loadNow(screenName)) << engine().screens().lastError();
        }
        app().frames(3);
        ASSERT_EQ(screen(), screenName);
    }

    /// Opens the view and checks every control it shows.
    void check(const View& view, std::set<std::string>& exceptionsUsed);

    engine::Node* findShown(const std::string& name) {
        auto found = engine::findVisibleNodes(engine(), name);
        return found.empty() ? nullptr : found.front();
    }
};

void TouchTargets::check(const View& view, std::set<std::string>& exceptionsUsed) {
    open(view.screen);
    std::istringstream steps(view.steps);
    for (std::string line; std::getline(steps, line);) {
        auto done = app().execute(line);
        ASSERT_TRUE(done.ok()) << line << ": " << done.error().message;
    }
    app().frames(2);
    engine::Node* front = findShown(view.front);
    ASSERT_NE(front, nullptr) << view.front << " is not shown";

    std::vector<engine::Node*> controls;
    front->visit([&](engine::Node& n) {
        if (!n.activeInHierarchy() || n.culled() || !takesTaps(n)) return;
        for (const engine::Node* p = n.parent(); p; p = p->parent())
            if (p->culled()) return;
        controls.push_back(&n);
    });
    EXPECT_FALSE(controls.empty());
    const engine::CanvasRect canvas = engine().canvasRect();
    for (engine::Node* n : controls) {
        // A row of a list is measured whole, as it shows once scrolled to; anything else as
        // much of it as lies on the screen.
        const engine::CanvasRect hit = insideScrollView(*n) ? n->worldHitRect() : reach(*n, canvas);
        const Exception* e = exception(*n);
        if (e) exceptionsUsed.insert(e->path);
        const float minWidth = e ? e->minWidth : kMinTarget;
        EXPECT_TRUE(hit.width >= minWidth - 0.5f && hit.height >= kMinTarget - 0.5f)
            << n->path() << " takes presses over " << describe(hit);
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            engine::Node& a = *controls[i];
            engine::Node& b = *controls[j];
            // A control on a card that is itself a control (a slot's buttons) takes its part of the card.
            if (a.isDescendantOf(b) || b.isDescendantOf(a)) continue;
            const engine::CanvasRect common = reach(a, canvas).intersect(reach(b, canvas));
            EXPECT_FALSE(common.width > 0.5f && common.height > 0.5f)
                << a.path() << " (" << describe(a.worldHitRect()) << ") and " << b.path() << " ("
                << describe(b.worldHitRect()) << ") take presses over " << describe(common);
        }
    }
}

TEST_F(TouchTargets, EveryControlIsFingerSizedAndApartFromItsNeighbours) {
    seed();
    std::set<std::string> exceptionsUsed;
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        check(view, exceptionsUsed);
    }
    // An exception nothing needs any more goes from the table.
    for (const Exception& e : kExceptions) EXPECT_TRUE(exceptionsUsed.count(e.path)) << e.path << " is never met";
}

} // namespace
} // namespace bb::testing
