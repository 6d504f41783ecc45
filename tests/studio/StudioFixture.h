#pragma once
// Opens the studio on the real app off-screen, over scene and movie files written for the test.
#include "support/AppFixture.h"

#include "base/Base64.h"
#include "base/Png.h"
#include "core/records/RecordCodec.h"
#include "core/Texts.h"
#include "core/records/RecordFolder.h"
#include "engine/Node.h"
#include "engine/ScriptDriver.h"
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
    studio::StudioController& studio() {
        auto* c = engine().screens().activeScreen()->root().find("GO_Root")->get<studio::StudioController>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    /// The one node of the screen NAME names (a node name, or names joined by '/', each below the
    /// one before), shown or not.
    engine::Node& node(const std::string& name) {
        auto found = engine::findNodes(engine(), name);
        EXPECT_EQ(found.size(), 1u) << name;
        return *found.at(0);
    }
    template <class T>
    T& part(const std::string& name) {
        T* t = node(name).get<T>();
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
    studio::EditController& editor() { return part<studio::EditController>("GO_WindowEdit"); }
    studio::MInfoController& info() { return part<studio::MInfoController>("GO_WindowInfo"); }
    std::string message() { return info().shownText(); }

    /// Movie row k of the list and a part of it by its path in the row.
    engine::Node& movieRow(int k) { return node("GO_Content/Button_" + std::to_string(k)); }
    /// Taps a button of movie row k ("Btn_Play", "Btn_Edit", "Btn_Copy", "Btn_Delete").
    void row(int k, const std::string& button) { tap("GO_Content/Button_" + std::to_string(k) + "/" + button); }
    engine::TextInput& rowField(int k) { return *movieRow(k).findPath("IF_Title")->get<engine::TextInput>(); }
    std::string rowTitle(int k) { return rowField(k).text(); }
    engine::TextInput& editorTitle() { return part<engine::TextInput>("GO_WindowEdit/IF_Title"); }
    /// Taps scene column n of the editor.
    void addScene(int n) { tap("GO_SceneContent/Button_" + std::to_string(n) + "/Btn_Scene"); }
    /// Taps a button of frame row i, scrolled into view first as a child would.
    void frameButton(int i, const std::string& button) {
        app().advance(0.3);
        engine::Node& content = node("GO_FrameContent");
        const float overflow = std::max(0.0f, content.size().y - 700);
        content.setPosition(Vec2{0, std::min(350.0f * static_cast<float>(i), overflow)});
        app().frames(1);
        tap("GO_FrameContent/Button_" + std::to_string(i) + "/" + button);
    }
    /// The editor's frames by their scene titles, and the frame rows, in their order on the
    /// screen, by name and number text.
    std::vector<std::string> frameTitles() {
        std::vector<std::string> out;
        for (const auto& f : editor().frames()) out.push_back(f->sSceneTitle.value_or(""));
        return out;
    }
    std::vector<std::string> frameNumbers() {
        std::vector<std::string> out;
        engine::Node& content = node("GO_FrameContent");
        for (std::size_t i = 0; i < content.childCount(); ++i) {
            engine::Node& r = content.child(i);
            out.push_back(r.name() + ":" + r.findPath("GO_Frame/Txt_Number")->get<engine::Text>()->text());
        }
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
