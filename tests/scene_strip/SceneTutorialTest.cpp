// The scene editor's tutorial window through the real screen: the first visit, turning pages,
// the extra element, page 9's text by store and Android version, and the words of every page in
// every language.
#include "StripFixture.h"

#include "core/Texts.h"
#include "engine/AssetStore.h"
#include "tutorial/STutorialController.h"
#include "tutorial/SceneTutorialPages.h"

namespace bb::testing {

using core::Singleton;
using core::Texts;

namespace {

// One of the language numbers 0 to 13 that the last test walks through.
constexpr int kGerman = 6;

class SceneTutorial : public StripFixture {
protected:
    /// Boots into the scene editor as on a first visit (the tutorial not seen yet).
    void openFirstVisit(BootOptions o = {}) {
        o.screen = "02.Main";
        boot(o);
        ASSERT_TRUE(engine().screens().loadNow("04.Scene")) << engine().screens().lastError();
        app().frames(2);
    }
    // A missing node is reported as a failure and gives an empty string, so the comparison in the
    // caller fails too instead of reading through nothing.
    std::string pictureOf(const std::string& name) {
        auto found = app().findOne(name);
        EXPECT_TRUE(found.ok()) << name;
        return found ? found.value()->get<engine::Image>()->picture() : std::string();
    }
    // Goes forward only, by tapping Next until the page label matches. The wanted page must not
    // lie behind the current one: Next stays on page 10, so the loop would not end.
    void toPage(int page) {
        while (app().textOf("Txt_Page") != std::to_string(page) + " / 10") tap("OnClickNext");
    }
};

TEST_F(SceneTutorial, OpensByItselfOnTheFirstVisitOnly) {
    openFirstVisit();
    EXPECT_TRUE(app().visible("GO_WindowTutorial"));
    EXPECT_TRUE(global().windowOpen(core::Window::Tutorial));
    // Showing the window is enough to mark the tutorial as seen; it need not be read to the end or
    // closed.
    EXPECT_FALSE(global().tutorialPending(core::Book::Scene));
    EXPECT_EQ(app().textOf("Txt_Page"), "1 / 10");
    EXPECT_EQ(app().textOf("Txt_Title"), "[ Avatar ]");
    EXPECT_EQ(app().textOf("Txt_Tutorial1"), "Tap the '+' button to go to Decorate Avatar.");
    EXPECT_EQ(pictureOf("Img_Capture"), "Tutorial/B1");

    // Prev on page 1 and Next on page 10 click and change nothing.
    int clicks = logCount("sound click");
    tap("OnClickPrev");
    EXPECT_EQ(app().textOf("Txt_Page"), "1 / 10");
    // The click still sounds although the page does not change.
    EXPECT_EQ(logCount("sound click"), clicks + 1);
    toPage(10);
    EXPECT_EQ(pictureOf("Img_Capture"), "Tutorial/B10");
    tap("OnClickNext");
    EXPECT_EQ(app().textOf("Txt_Page"), "10 / 10");

    app().back();
    // The window needs time to close before it counts as hidden and its open flag is cleared.
    app().advance(0.6);
    EXPECT_FALSE(app().visible("GO_WindowTutorial"));
    EXPECT_FALSE(global().windowOpen(core::Window::Tutorial));

    // The second boot does not touch the tutorial's flag, so the window can stay away only if the
    // first visit was saved to disk.
    shutdown();
    openFirstVisit();
    EXPECT_FALSE(app().visible("GO_WindowTutorial")) << "seen once, also after a restart";
}

TEST_F(SceneTutorial, PagesShowHideOrKeepTheExtraElement) {
    openFirstVisit();
    // page: 2 hides, 5 shows, 6 keeps it shown, 7 shows, 8 keeps, 10 hides.
    const std::vector<std::pair<int, bool>> cases = {{2, false}, {3, false}, {4, false}, {5, true}, {6, true},
                                                     {7, true},  {8, true},  {9, true},  {10, false}};
    for (auto [page, shown] : cases) {
        toPage(page);
        EXPECT_EQ(app().visible("GO_2"), shown) << "page " << page;
        EXPECT_EQ(pictureOf("Img_Capture"), "Tutorial/B" + std::to_string(page));
    }
    EXPECT_EQ(app().textOf("Txt_Tutorial2"), "You need 2 or more saved background files to do this.");
    tap("OnClickPrev");
    tap("OnClickPrev");
    tap("OnClickPrev");
    // Four taps lead from 10 over 9, 8 and 7 to 6. Page 10 hid the element and 9 and 8 keep it
    // hidden, until page 7 shows it and page 6 keeps that. The same page thus depends on the way
    // it was reached.
    tap("OnClickPrev");
    EXPECT_EQ(app().textOf("Txt_Page"), "6 / 10");
    EXPECT_TRUE(app().visible("GO_2")) << "left as page 7 set it";
}

TEST_F(SceneTutorial, ClosedOnPageFourItReopensThereInTheLanguageNowSet) {
    openFirstVisit();
    toPage(4);
    tap("GO_WindowTutorial/OnClickClose");
    app().advance(0.6);
    // The language changes while the window is closed, so reopening must write the texts anew and
    // still remember page 4.
    global().setLanguage(kGerman);
    scene().onClickTutorial();
    app().frames(1);
    EXPECT_EQ(app().textOf("Txt_Page"), "4 / 10");
    EXPECT_EQ(app().textOf("Txt_Title"), "[ Ziehen und Ablegen ]");
}

TEST_F(SceneTutorial, PageNineNamesWhereCapturesGoByStoreAndAndroidVersion) {
    struct Case {
        int market;
        int sdk;
        const char* ends;
    };
    // The pairs stand on both sides of the change between SDK 28 and 29. Markets 0 and 1 read
    // alike at 28, and market 2 has its own text even at 33.
    const Case cases[] = {
        {0, 28, "1. Screenshot : BubbleBloom/Pictures\n2. Video : BubbleBloom/Movies"},
        {1, 28, "1. Screenshot : BubbleBloom/Pictures\n2. Video : BubbleBloom/Movies"},
        {0, 29, "to folders below :\n\nPictures"},
        {0, 33, "to folders below :\n\nPictures"},
        {2, 33, "saved as gif in BubbleBloom album."},
    };
    openFirstVisit({.market = 0});
    // Waits on page 8 so that each case enters page 9 afresh with Next, after the store and
    // version are set, and returns with Prev for the next one.
    toPage(8);
    for (const Case& c : cases) {
        Singleton::instance->setMarket(c.market);
        global().setAndroidSdk(c.sdk);
        tap("OnClickNext");
        std::string text = *app().textOf("Txt_Tutorial2");
        EXPECT_TRUE(text.ends_with(c.ends)) << c.market << " " << c.sdk << ": " << text;
        // The opening is the same in each case; only the ending names the place.
        EXPECT_TRUE(text.starts_with("Screenshot files will be saved as png")) << text;
        tap("OnClickPrev");
    }
}

// Needs no running app: the texts are loaded straight from the asset folder and asked for by id.
TEST(SceneTutorialTexts, EveryPageReadsInEveryLanguageAndCapturesArePng) {
    engine::AssetStore assets(BB_ASSET_DIR);
    Texts texts;
    ASSERT_TRUE(texts.load(assets));
    std::vector<std::string> ids;
    for (const auto& page : tutorial::kScenePages)
        for (std::string_view id : {page.title, page.text1, page.text2})
            if (!id.empty()) ids.emplace_back(id);
    // The ids for page 9 are chosen at run time, so they are added for two markets on both sides
    // of the SDK change.
    for (int market : {0, 2})
        for (int sdk : {28, 29}) ids.emplace_back(tutorial::captureText(market, sdk));
    for (int language = 0; language < 14; ++language)
        for (const std::string& id : ids) {
            EXPECT_TRUE(texts.has(id, language)) << id << " in language " << language;
            std::string_view words = texts.get(id, language);
            EXPECT_FALSE(words.empty()) << id;
            // Only the capture texts must name the picture format, so the other ids skip these two
            // checks.
            if (id.find("page9.text2") != std::string::npos) {
                EXPECT_NE(words.find("png"), std::string_view::npos) << id << " " << language;
                EXPECT_EQ(words.find("jpg"), std::string_view::npos) << id << " " << language;
            }
        }
}

} // namespace
} // namespace bb::testing
