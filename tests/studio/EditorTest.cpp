// The movie editor: adding, moving, copying and deleting frames, the limits, saving and leaving.
#include "StudioFixture.h"

#include "core/records/RecordLimits.h"
#include "engine/ScrollView.h"

#include <filesystem>

namespace bb::testing {
namespace {

// Plays through the movie editor by pressing its buttons, then checks the rows, the messages and
// the stored movie files. The usual order is to write scene and movie files, open the studio, and
// enter the editor through newMovie() or a row's Btn_Edit. makeFrames() then appends frames and
// leave() answers the save question; closeEditor() comes next where a test goes on to look at the
// list or the folder. Steps are separated by app().advance(), which gives windows and messages
// time to appear before they are pressed or read. Some limits and failures are reached by calling
// the editor or studio directly.
class Editor : public StudioFixture {
protected:
    // An ASSERT returns from the function it stands in, so a failure here ends this helper only;
    // the calling test is marked failed but runs on.
    void newMovie() {
        tap("OnClickAddMovie");
        app().advance(0.4);
        ASSERT_TRUE(app().visible("GO_WindowEdit"));
    }
    // Appends to whatever frames are already there, so calling it twice with {0, 1} gives four
    // frames. Repeated numbers are allowed and add one frame each.
    void makeFrames(const std::vector<int>& scenes) {
        for (int n : scenes) {
            addScene(n);
            app().advance(0.1);
        }
    }
    /// Leaves the editor through its back button and the save question.
    void leave(bool save) {
        // The back button only brings up the question, so the wait must come before the answer is
        // tapped. Answer 1 saves and 0 discards; a save can still be refused, which leaves the
        // editor open.
        tap("GO_WindowEdit/OnClickStudio");
        app().advance(0.4);
        tap(save ? "OnClickSaveMovie(1)" : "OnClickSaveMovie(0)");
    }
};

TEST_F(Editor, ANewMovieGetsAFrameForEverySceneTapped) {
    writeScenes(5);
    openStudio();
    newMovie();
    EXPECT_EQ(editorTitle().text(), "");
    EXPECT_EQ(editor().sceneCount(), 5);
    // Scenes count from 0, so 4 is the last of the five. Tapping it twice checks that one scene
    // can supply several frames.
    makeFrames({4, 4, 1});
    EXPECT_EQ(frameTitles(), (std::vector<std::string>{"Scene 4", "Scene 4", "Scene 1"}));
    // Each entry pairs the row's node name, counted from 0, with the number shown on it, counted
    // from 1.
    EXPECT_EQ(frameNumbers(), (std::vector<std::string>{"Button_0:1", "Button_1:2", "Button_2:3"}));
    // Frames added from a scene file are records of their own, even from the same scene.
    const auto& frames = editor().frames();
    // The titles are equal, so only the addresses can tell two records from one shared record.
    // Copying a frame behaves the other way and shares it.
    EXPECT_NE(frames[0].get(), frames[1].get());
}

TEST_F(Editor, TheFrameListsThumbShowsTheShareInViewAndWhereTheViewStands) {
    writeScenes(2);
    openStudio();
    newMovie();
    makeFrames({0, 1});
    app().advance(0.5);
    // Two frames take 2 × 350 = 700 units, exactly the height of the view, so an exact fit must
    // not count as overflow.
    EXPECT_FALSE(app().visible("GO_FrameScrollbar")) << "two frames fit their view";
    makeFrames({0, 1});
    app().advance(0.5);
    ASSERT_TRUE(app().visible("GO_FrameScrollbar"));
    const engine::CanvasRect groove = node("GO_FrameScrollbar").worldRect();
    const engine::Node& thumb = node("GO_FrameScrollbar/Handle");
    // Four frames of 350 units in a 700-unit view: the thumb is half the groove.
    EXPECT_NEAR(thumb.worldRect().height, groove.height / 2, 1);
    // Adding scrolled the list to its end, so the thumb stands at the groove's bottom ...
    EXPECT_NEAR(thumb.worldRect().bottom, groove.bottom, 1);
    // ... and at its top once the list is back at the start.
    part<engine::ScrollView>("SR_Frame").setVerticalNormalizedPosition(1);
    // The position was set directly on the scroll view, so a frame has to run before the thumb is
    // measured in its new place.
    app().frames(1);
    EXPECT_NEAR(thumb.worldRect().top(), groove.top(), 1);
}

TEST_F(Editor, TheFirstFrameCannotGoUpNorTheLastDown) {
    writeScenes(3);
    openStudio();
    newMovie();
    makeFrames({0, 1, 2});
    // Both presses point past an end of the list and must leave the order alone, neither wrapping
    // round nor dropping a frame.
    frameButton(0, "Btn_Up");
    frameButton(2, "Btn_Down");
    EXPECT_EQ(frameTitles(), (std::vector<std::string>{"Scene 0", "Scene 1", "Scene 2"}));
    // The index names a place in the list, not a scene. Up on place 1 turns 0, 1, 2 into 1, 0, 2;
    // down on place 1 then moves Scene 0, which now stands there, and gives 1, 2, 0.
    frameButton(1, "Btn_Up");
    EXPECT_EQ(frameTitles(), (std::vector<std::string>{"Scene 1", "Scene 0", "Scene 2"}));
    frameButton(1, "Btn_Down");
    EXPECT_EQ(frameTitles(), (std::vector<std::string>{"Scene 1", "Scene 2", "Scene 0"}));
    EXPECT_EQ(frameNumbers(), (std::vector<std::string>{"Button_0:1", "Button_1:2", "Button_2:3"}));
    // The rows stand in frame order on the screen as well.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(node("GO_FrameContent").child(static_cast<std::size_t>(i)).findPath("Txt_Title")->get<engine::Text>()->text(),
                  frameTitles()[static_cast<std::size_t>(i)]);
}

TEST_F(Editor, CopyingFrameTwoOfThreePutsTheSameRecordBehindIt) {
    writeScenes(3);
    openStudio();
    newMovie();
    makeFrames({0, 1, 2});
    // The buttons count from 0, so index 1 is the second frame. Its copy goes in at index 2 and
    // pushes Scene 2 to index 3.
    frameButton(1, "Btn_Copy");
    EXPECT_EQ(message(), "The frame was successfully copied.");
    EXPECT_EQ(frameTitles(), (std::vector<std::string>{"Scene 0", "Scene 1", "Scene 1", "Scene 2"}));
    EXPECT_EQ(frameNumbers(),
              (std::vector<std::string>{"Button_0:1", "Button_1:2", "Button_2:3", "Button_3:4"}));
    const auto& frames = editor().frames();
    // Equal titles would not prove sharing, so the addresses are compared: the copy points at its
    // source's record.
    EXPECT_EQ(frames[1].get(), frames[2].get());
}

TEST_F(Editor, DeletingFrameOneOfThreeAsksWithItsNumber) {
    writeScenes(3);
    openStudio();
    newMovie();
    makeFrames({0, 1, 2});
    frameButton(0, "Btn_Delete");
    app().advance(0.3);
    // The question uses the number shown on the row, so the button at index 0 asks about frame 1.
    EXPECT_EQ(message(), "Delete frame 1?");
    answer("GO_ButtonDeleteFrame");
    EXPECT_EQ(frameTitles(), (std::vector<std::string>{"Scene 1", "Scene 2"}));
    // The rows behind the deleted one close up, taking new node names as well as new numbers: what
    // was Button_1:2 is now Button_0:1.
    EXPECT_EQ(frameNumbers(), (std::vector<std::string>{"Button_0:1", "Button_1:2"}));
}

TEST_F(Editor, ThirtyFramesIsTheLimitForAddingAndCopying) {
    writeScenes(2);
    openStudio();
    newMovie();
    // Calls the editor directly instead of tapping thirty times; i % 2 alternates between the two
    // scenes on disk.
    for (int i = 0; i < 30; ++i) editor().addFrame(i % 2);
    app().advance(0.5);
    ASSERT_EQ(editor().frameCount(), 30);
    addScene(0);
    app().advance(0.3);
    EXPECT_EQ(message(), "A video can have up to 30 frames.");
    // The first refusal is answered before the copy is tried, so the next message read belongs to
    // the copy.
    answer("GO_ButtonOkay");
    editor().copyFrame(3);
    app().advance(0.3);
    EXPECT_EQ(message(), "There is no available storage space to save the copied file.");
    // One count covers both refusals: an add or a copy that got through would make it 31.
    EXPECT_EQ(editor().frameCount(), 30);
}

TEST_F(Editor, LeavingANewMovieUnsavedChangesNothing) {
    writeScenes(2);
    writeMovie(0, movieRecord({0, 1}, "Old"));
    openStudio();
    newMovie();
    makeFrames({0, 1});
    leave(false);
    EXPECT_EQ(message(), "The video was successfully deleted.");
    closeEditor();
    EXPECT_FALSE(app().visible("GO_WindowEdit"));
    EXPECT_EQ(studio().movieCount(), 1);
    // The new movie would have taken number 1, so finding only 0 shows that it left no file
    // behind.
    EXPECT_EQ(movies().numbers(), std::vector<int>{0});
}

TEST_F(Editor, LeavingAnExistingMovieUnsavedSaysTheChangesWereNotSaved) {
    writeScenes(2);
    writeMovie(0, movieRecord({0, 1}, "Old"));
    // Keeps the stored bytes, so the comparison at the end notices a changed file even if it would
    // still decode to a similar movie.
    const auto before = *movies().read(0);
    openStudio();
    row(0, "Btn_Edit");
    app().advance(0.4);
    // Adds a third frame so that there is a real change to discard.
    makeFrames({1});
    leave(false);
    EXPECT_EQ(message(), "The changes to the video were not saved.");
    closeEditor();
    EXPECT_FALSE(app().visible("GO_WindowEdit"));
    EXPECT_EQ(*movies().read(0), before);
}

TEST_F(Editor, SavingOneFrameIsRefusedAndTheEditorKeepsItsFrame) {
    writeScenes(2);
    openStudio();
    newMovie();
    makeFrames({1});
    // Answers yes to saving with a single frame, one short of the minimum of two.
    leave(true);
    EXPECT_EQ(message(), "You need at least 2 frames to save the video.");
    answer("GO_ButtonOkay");
    EXPECT_TRUE(app().visible("GO_WindowEdit"));
    EXPECT_EQ(frameTitles(), std::vector<std::string>{"Scene 1"});
    // The test wrote no movie itself, so anything a refused save had stored would show up here.
    EXPECT_FALSE(movies().exists());
}

TEST_F(Editor, TheBackKeyOnTheSaveQuestionKeepsTheEditorOpen) {
    writeScenes(2);
    openStudio();
    newMovie();
    makeFrames({0, 1});
    app().back();  // the editor's back key asks
    app().advance(0.4);
    ASSERT_TRUE(global().windowOpen(core::Window::Info));
    EXPECT_EQ(message(), "Returning to the main Studio screen.\n\nDo you want to save the current video?");
    app().back();  // and the message's back key only closes the question
    app().advance(0.6);
    EXPECT_FALSE(global().windowOpen(core::Window::Info));
    EXPECT_TRUE(app().visible("GO_WindowEdit"));
    EXPECT_EQ(editor().frameCount(), 2);
}

TEST_F(Editor, SavingANewMovieAddsItsRowAtTheTopWithItsTitle) {
    writeScenes(3);
    writeMovie(0, movieRecord({0, 1}, "Old"));
    openStudio();
    newMovie();
    makeFrames({2, 0});
    // The tap gives the title field the keyboard, and Enter ends the typing before the editor is
    // left.
    tap("GO_WindowEdit/IF_Title");
    app().type("Picnic");
    app().enter();
    leave(true);
    EXPECT_EQ(message(), "The video was successfully saved.");
    closeEditor();
    EXPECT_EQ(studio().movieCount(), 2);
    EXPECT_EQ(movieTitles(), (std::vector<std::string>{"Old", "Picnic"}));
    // Movie 0 was already there, so the new one takes the next number, 1, and its row is addressed
    // by that number.
    EXPECT_EQ(rowTitle(1), "Picnic");
    // Newest first: the new row sits right under the new-movie button.
    EXPECT_EQ(movieRow(1).siblingIndex(), std::size_t(1));
    EXPECT_EQ(readMovie(1).L_FrameData->size(), std::size_t(2));
}

TEST_F(Editor, EditingMovieTwoOfFiveRewritesFileTwoAndUpdatesRowTwo) {
    writeScenes(4);
    for (int n = 0; n < 5; ++n) writeMovie(n, movieRecord({0, 1}, "Movie " + std::to_string(n)));
    openStudio();
    // Movie 3 stands for the neighbours: its bytes must be the same after movie 2 is rewritten.
    const auto others = *movies().read(3);
    row(2, "Btn_Edit");
    app().advance(0.4);
    EXPECT_EQ(editorTitle().text(), "Movie 2");
    EXPECT_EQ(frameTitles(), (std::vector<std::string>{"Scene 0", "Scene 1"}));
    // Traced through the edits, the scenes go from 0, 1 to 1 after the delete, then to 1, 3, 2
    // after the adds. That gives three saved frames with Scene 1 in front.
    frameButton(0, "Btn_Delete");
    app().advance(0.3);
    answer("GO_ButtonDeleteFrame");
    makeFrames({3, 2});
    editorTitle().setText("Changed");
    leave(true);
    closeEditor();
    const MovieData saved = readMovie(2);
    EXPECT_EQ(saved.sMovieTitle, std::optional<std::string>("Changed"));
    ASSERT_EQ(saved.L_FrameData->size(), std::size_t(3));
    EXPECT_EQ((*saved.L_FrameData)[0]->sSceneTitle, std::optional<std::string>("Scene 1"));
    EXPECT_EQ(rowTitle(2), "Changed");
    // A row's picture comes from its movie's first frame. That was scene 0 and is now scene 1, so
    // an old picture left on the row would fail here.
    EXPECT_EQ(*studio().rowThumbnail(2), *sceneRecord(1).SSceneImage);
    EXPECT_EQ(*movies().read(3), others);
    EXPECT_EQ(studio().movieCount(), 5);
}

TEST_F(Editor, AMovieThatCannotBeReadWhenOpenedIsSetAsideWithItsRow) {
    writeScenes(2);
    writeMovie(0, movieRecord({0, 1}, "First"));
    writeMovie(1, movieRecord({1, 0}, "Second"));
    openStudio();
    // The cut happens after the list was built from the intact file, so the damage is first met
    // when the editor opens the movie.
    std::filesystem::resize_file(movies().fileOf(1), 40);  // damaged behind the app's back
    row(1, "Btn_Edit");
    app().advance(0.4);
    EXPECT_EQ(message(), "There is either no video file or it is corrupted.");
    EXPECT_FALSE(app().visible("GO_WindowEdit"));
    EXPECT_EQ(studio().movieCount(), 1);
    EXPECT_EQ(movies().numbers(), std::vector<int>{0});
    // The file is moved, not deleted, and keeps its old number as its name.
    EXPECT_TRUE(std::filesystem::exists(movies().brokenPath() / "1"));
    EXPECT_EQ(rowTitle(0), "First");
}

TEST_F(Editor, ASavedMovieThatDoesNotReadBackIsSetAsideAndShowsNoRow) {
    for (studio::EditOutcome saved : {studio::EditOutcome::MovieSaved, studio::EditOutcome::NewMovieSaved}) {
        const bool existing = saved == studio::EditOutcome::MovieSaved;
        SCOPED_TRACE(existing ? "an existing movie saved" : "a new movie saved");
        // Both rounds use the same data directory, so the folders are cleared to make sure that
        // what is found at the end comes from this round.
        std::filesystem::remove_all(dataDir() / "Movie");
        std::filesystem::remove_all(dataDir() / "Broken");
        writeScenes(2);
        writeMovie(0, movieRecord({0, 1}, "Kept"));
        writeMovie(1, movieRecord({1, 0}, "Saved"));
        openStudio();
        // An existing movie is number 1 and has a row already. A new one is number 2, written
        // after openStudio(), so the list has no row for it yet.
        const int n = existing ? 1 : 2;
        if (!existing) writeMovie(2, movieRecord({0, 1}, "New"));
        std::filesystem::resize_file(movies().fileOf(n), 40);
        // editorClosed() is told the outcome but not the movie, so the number has to be in the
        // hand-over before the call.
        global().handOver().movie = n;
        studio().editorClosed(saved);
        app().advance(0.3);
        EXPECT_EQ(message(), "There is either no video file or it is corrupted.");
        // An existing movie loses its row, 2 − 1 = 1. A new one never gets a row, so the count
        // stays at 2.
        EXPECT_EQ(studio().movieCount(), existing ? 1 : 2);
        EXPECT_EQ(static_cast<int>(movies().numbers().size()), studio().movieCount());
        EXPECT_TRUE(std::filesystem::exists(movies().brokenPath() / std::to_string(n)));
        EXPECT_EQ(rowTitle(0), "Kept");
    }
}

TEST_F(Editor, AMovieOfAHundredThousandFramesOpensWithItsFirstThirtyAndSaysSo) {
    writeScenes(2);
    // Every frame the same scene, as the codec writes copied frames: a file of about 500 KB.
    MovieData huge;
    // 1 << 20 is 1,048,576 characters, far over the 20 that the list shows below.
    huge.sMovieTitle = std::string(std::size_t(1) << 20, 'T');
    const auto frame = std::make_shared<const SSaveData>(sceneRecord(1));
    for (int i = 0; i < 100000; ++i) huge.L_FrameData->add(frame);
    writeMovie(0, huge);
    writeMovie(1, movieRecord({0, 1}, "Other"));
    const auto before = *movies().read(0), other = *movies().read(1);
    openStudio();
    ASSERT_EQ(studio().movieCount(), 2);
    EXPECT_EQ(rowTitle(0), std::string(20, 'T'));

    row(0, "Btn_Edit");
    app().advance(0.4);
    ASSERT_TRUE(app().visible("GO_WindowEdit"));
    EXPECT_EQ(editor().frameCount(), 30);
    EXPECT_EQ(node("GO_FrameContent").childCount(), 30u);
    // Reading cuts to what the fields and the editor allow, so the two must agree.
    EXPECT_EQ(global().maxFrameCount(), limits::kFramesPerMovie);
    EXPECT_EQ(editorTitle().characterLimit(), int(limits::kMovieTitleLength));
    EXPECT_EQ(rowField(0).characterLimit(), int(limits::kMovieTitleLength));
    EXPECT_EQ(message(), "This video had more frames than a video can hold, so only its first 30 frames are shown. "
                         "Saving keeps only these.");
    // The notice about the cut has to be answered before the back button is used.
    answer("GO_ButtonOkay");
    // Leaving without saving leaves the file as it was, every frame of it.
    leave(false);
    closeEditor();
    EXPECT_EQ(*movies().read(0), before);

    // Saving keeps what the child was shown and told about; the other movie is not touched.
    row(0, "Btn_Edit");
    app().advance(0.4);
    answer("GO_ButtonOkay");
    leave(true);
    closeEditor();
    // Reading whole switches off the cut to the editor's limits, so a count of 30 describes the
    // file itself and not the way it was read.
    auto saved = decodeMovie(*movies().read(0), {.whole = true});
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    EXPECT_EQ(saved->L_FrameData->size(), 30u);
    // Index 29 is the last frame kept. It is compared by content, because decoding makes new
    // records.
    EXPECT_EQ(*(*saved->L_FrameData)[29], *frame);
    EXPECT_EQ(*movies().read(1), other);
    EXPECT_EQ(studio().movieCount(), 2);
}

TEST_F(Editor, AVanishedSceneIsRefusedAndItsColumnRemoved) {
    writeScenes(3);
    openStudio();
    newMovie();
    // The scene's column was built while the file existed, so the loss is noticed only when the
    // column is tapped.
    std::filesystem::remove(dataDir() / "Scene" / "2");
    addScene(2);
    app().advance(0.3);
    EXPECT_EQ(message(), "There either is no background file or it is corrupted.");
    EXPECT_EQ(editor().sceneCount(), 2);
    EXPECT_EQ(editor().frameCount(), 0);
}

} // namespace
} // namespace bb::testing
