#pragma once
// Opens the studio on the real app off-screen, over scene and movie files written for the test.
#include "support/AppFixture.h"

#include "base/Base64.h"
#include "base/Png.h"
#include "core/records/RecordCodec.h"
#include "core/Texts.h"
#include "core/records/RecordFolder.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "studio/EditController.h"
#include "studio/MInfoController.h"
#include "studio/StudioController.h"

#include <algorithm>
#include <string>
#include <vector>

namespace bb::testing {

class StudioFixture : public AppFixture {
protected:
    /// A scene whose thumbnail is one colour (its number picks it) and whose title is "Scene k".
    static SSaveData sceneRecord(int k) {
        SSaveData s;
        s.Init(20, 100);
        Picture p(296, 296);
        for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
            p.rgba[i] = static_cast<std::uint8_t>(40 * k);
            p.rgba[i + 1] = static_cast<std::uint8_t>(200 - 30 * k);
            p.rgba[i + 2] = 120;
            p.rgba[i + 3] = 255;
        }
        s.SSceneImage = base64::encode(*png::encode(p));
        s.sSceneTitle = "Scene " + std::to_string(k);
        s.iBackgroundIndex = k % 4;
        s.iCountEtc = 1;
        (*s.sEtc)[0] = "D0010";
        (*s.iEtcX)[0] = 30 * k;
        if (k == 2) {
            // One scene with an avatar, whose picture playback makes ahead.
            Picture figure(40, 60);
            for (std::size_t i = 3; i < figure.rgba.size(); i += 4) figure.rgba[i] = 255;
            s.iCountAvatar = 1;
            (*s.SAvatarImage)[0] = base64::encode(*png::encode(figure));
            (*s.iAvatarX)[0] = -50;
        }
        return s;
    }
    void writeScenes(int count) {
        RecordFolder scenes(dataDir(), "Scene");
        for (int k = 0; k < count; ++k) ASSERT_TRUE(scenes.write(k, encode(sceneRecord(k))).ok());
    }
    /// A movie whose frames are the test scenes `frames`, titled `title`.
    static MovieData movieRecord(const std::vector<int>& frames, const std::string& title) {
        MovieData m;
        for (int k : frames) m.L_FrameData->add(sceneRecord(k));
        m.sMovieTitle = title;
        return m;
    }
    void writeMovie(int number, const MovieData& movie) {
        ASSERT_TRUE(movies().write(number, encode(movie)).ok());
    }
    RecordFolder movies() { return RecordFolder(dataDir(), "Movie"); }
    MovieData readMovie(int number) {
        auto bytes = movies().read(number);
        EXPECT_TRUE(bytes.ok());
        auto m = bytes ? decodeMovie(*bytes) : Result<MovieData>(bytes.error());
        EXPECT_TRUE(m.ok());
        return m ? *m : MovieData{};
    }

    /// Boots straight into the studio; its first-visit tutorial is closed unless asked to stay.
    void openStudio(bool keepTutorial = false, BootOptions o = {}) {
        o.screen = "06.Studio";
        boot(o);
        app().frames(2);
        ASSERT_EQ(screen(), "06.Studio");
        if (!keepTutorial && global().windowOpen(core::Window::Tutorial)) {
            tap("GO_WindowTutorial/OnClickClose");
            app().advance(0.6);
        }
    }
    StudioController& studio() {
        auto* c = engine().screens().activeScreen()->root().find("GO_Root")->get<StudioController>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    EditController& editor() { return *studio().EC_Controller; }
    MInfoController& info() { return *studio().MIC_Controller; }
    std::string message() { return info().shownText(); }

    /// Taps a button of movie row k ("Btn_Play", "Btn_Edit", "Btn_Copy", "Btn_Delete").
    void row(int k, const std::string& button) { tap("GO_Content/Button_" + std::to_string(k) + "/" + button); }
    std::string rowTitle(int k) {
        return studio().L_MovieButton[static_cast<std::size_t>(k)]->child(2).get<engine::TextInput>()->text();
    }
    /// Taps scene column n of the editor.
    void addScene(int n) { tap("GO_SceneContent/Button_" + std::to_string(n) + "/Btn_Scene"); }
    /// Taps a button of frame row i, scrolled into view first as a child would.
    void frameButton(int i, const std::string& button) {
        app().advance(0.3);
        const float overflow = std::max(0.0f, editor().GO_FrameContent->size().y - 700);
        editor().GO_FrameContent->setPosition(Vec2{0, std::min(350.0f * static_cast<float>(i), overflow)});
        app().frames(1);
        tap("GO_FrameContent/Button_" + std::to_string(i) + "/" + button);
    }
    /// The editor's frames by their scene titles, and the frame rows' number texts.
    std::vector<std::string> frameTitles() {
        std::vector<std::string> out;
        for (const auto& f : *editor().MD_Data.L_FrameData) out.push_back(f->sSceneTitle.value_or(""));
        return out;
    }
    std::vector<std::string> frameNumbers() {
        std::vector<std::string> out;
        for (engine::Node* r : editor().L_FrameButton)
            out.push_back(r->name() + ":" + r->child(0).child(1).get<engine::Text>()->text());
        return out;
    }
    /// Answers the message window with one of its buttons and lets it finish closing.
    void answer(const std::string& button) {
        tap("GO_WindowInfo/" + button);
        app().advance(0.6);
    }
    /// Answers OK after the save question: the message closes, then the editor.
    void closeEditor() {
        answer("GO_ButtonOkay");
        app().advance(0.5);
    }
    std::vector<std::string> movieTitles() {
        std::vector<std::string> out;
        for (int n : movies().numbers()) out.push_back(readMovie(n).sMovieTitle.value_or("?"));
        return out;
    }
};

} // namespace bb::testing
