// A movie's frame lengths in the editor: the length button's round of lengths and its words in
// every language, each length kept beside its frame through every edit and the save, and a movie
// from before the lengths, which is saved without lengths until a frame is given one.
#include "StudioFixture.h"

#include "core/Texts.h"

#include <functional>

namespace bb::testing {
namespace {

using Lengths = std::vector<std::int32_t>;

class FrameLengths : public StudioFixture {
protected:
    /// Opens movie 0 in the editor.
    void edit() {
        row(0, "Btn_Edit");
        app().advance(0.4);
        ASSERT_TRUE(app().visible("GO_WindowEdit"));
    }
    void save() {
        tap("GO_WindowEdit/OnClickStudio");
        app().advance(0.4);
        tap("OnClickSaveMovie(1)");
        closeEditor();
    }
    std::string lengthText(int frame) {
        return part<engine::Text>("GO_FrameContent/Button_" + std::to_string(frame) + "/Txt_Length").text();
    }
    std::vector<int> editorLengths() {
        std::vector<int> out;
        for (int i = 0; i < editor().frameCount(); ++i) out.push_back(editor().frameLength(i));
        return out;
    }
    static MovieData timedMovie(const std::vector<int>& scenes, const Lengths& lengths) {
        MovieData m = movieRecord(scenes, "Timed");
        m.iFrameLength = lengths;
        return m;
    }
};

TEST_F(FrameLengths, EachTapGivesTheNextLengthInTheWordsOfTheLanguage) {
    writeScenes(1);
    writeMovie(0, movieRecord({0, 0}, "Two"));
    for (int language : {0, 1, 6}) {
        SCOPED_TRACE(language);
        openStudio();
        global().setLanguage(language);
        edit();
        const std::string autoText(core::tr("studio.frameLength.auto", language));
        auto seconds = [&](int s) { return core::withValue(core::tr("studio.frameLength.seconds", language), std::to_string(s)); };
        EXPECT_EQ(lengthText(0), autoText);
        for (int expected : {1, 2, 3, 6, 0, 1}) {
            frameButton(0, "Btn_Length");
            EXPECT_EQ(editor().frameLength(0), expected);
            EXPECT_EQ(lengthText(0), expected ? seconds(expected) : autoText);
        }
        EXPECT_EQ(lengthText(1), autoText) << "the other frame keeps its own";
        EXPECT_EQ(editor().frameLength(1), MovieData::kNoLength);
    }
}

TEST_F(FrameLengths, EachLengthStaysWithItsFrameThroughEveryEditAndTheSave) {
    struct Case {
        const char* edit;
        Lengths stored;  // the movie file's lengths before (frames: scenes 0, 1, 2)
        std::function<void()> steps;
        std::vector<std::string> titles;  // after the save
        Lengths saved;
    };
    const Case cases[] = {
        {"up", {1, 0, 6}, [this] { frameButton(2, "Btn_Up"); },
         {"Scene 0", "Scene 2", "Scene 1"}, {1, 6, 0}},
        {"down", {1, 0, 6}, [this] { frameButton(0, "Btn_Down"); },
         {"Scene 1", "Scene 0", "Scene 2"}, {0, 1, 6}},
        {"copy", {1, 2, 6}, [this] {
             frameButton(1, "Btn_Copy");
             answer("GO_ButtonOkay");
         }, {"Scene 0", "Scene 1", "Scene 1", "Scene 2"}, {1, 2, 2, 6}},
        {"delete", {1, 2, 6}, [this] {
             frameButton(0, "Btn_Delete");
             answer("GO_ButtonDeleteFrame");
         }, {"Scene 1", "Scene 2"}, {2, 6}},
        {"add", {1, 2, 6}, [this] {
             addScene(0);
             app().advance(0.3);
         }, {"Scene 0", "Scene 1", "Scene 2", "Scene 0"}, {1, 2, 6, 0}},
        // Entries the file held past its frames mean nothing: an added frame has no length.
        {"add past stale entries", {1, 2, 6, 3, 3}, [this] {
             addScene(0);
             app().advance(0.3);
         }, {"Scene 0", "Scene 1", "Scene 2", "Scene 0"}, {1, 2, 6, 0, 3, 3}},
        {"a length given", {1}, [this] { frameButton(2, "Btn_Length"); },
         {"Scene 0", "Scene 1", "Scene 2"}, {1, 0, 1}},
    };
    writeScenes(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        writeMovie(0, timedMovie({0, 1, 2}, c.stored));
        openStudio();
        edit();
        c.steps();
        save();
        const MovieData saved = readMovie(0);
        std::vector<std::string> titles;
        for (const auto& f : *saved.L_FrameData) titles.push_back(f->sSceneTitle.value_or(""));
        EXPECT_EQ(titles, c.titles);
        ASSERT_TRUE(saved.iFrameLength.has_value());
        EXPECT_EQ(*saved.iFrameLength, c.saved);
        // Opened again, each row shows its frame's length.
        edit();
        for (int i = 0; i < editor().frameCount(); ++i)
            EXPECT_EQ(editor().frameLength(i), saved.frameLength(static_cast<std::size_t>(i)));
        tap("GO_WindowEdit/OnClickStudio");
        app().advance(0.4);
        tap("OnClickSaveMovie(0)");
        closeEditor();
    }
}

TEST_F(FrameLengths, AMovieFromBeforeTheLengthsIsSavedWithoutThemUntilAFrameIsGivenOne) {
    writeScenes(3);
    writeMovie(0, movieRecord({0, 1, 2}, "Old"));
    openStudio();
    edit();
    EXPECT_EQ(editorLengths(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(lengthText(0), std::string(core::tr("studio.frameLength.auto", 0)));
    // Moving frames gives them no lengths: the file goes on without any.
    frameButton(1, "Btn_Down");
    frameButton(2, "Btn_Up");
    save();
    EXPECT_FALSE(readMovie(0).iFrameLength.has_value());

    // A length given and not saved is dropped with the other changes.
    edit();
    frameButton(0, "Btn_Length");
    tap("GO_WindowEdit/OnClickStudio");
    app().advance(0.4);
    tap("OnClickSaveMovie(0)");
    closeEditor();
    EXPECT_FALSE(readMovie(0).iFrameLength.has_value());

    edit();
    EXPECT_EQ(editorLengths(), (std::vector<int>{0, 0, 0}));
    frameButton(1, "Btn_Length");
    frameButton(1, "Btn_Length");
    save();
    const MovieData saved = readMovie(0);
    ASSERT_TRUE(saved.iFrameLength.has_value());
    EXPECT_EQ(*saved.iFrameLength, (Lengths{0, 2}));
    EXPECT_EQ(saved.frameLength(2), MovieData::kNoLength);
}

} // namespace
} // namespace bb::testing
