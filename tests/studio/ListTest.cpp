// The studio's list: building it from the movie folder, copying, deleting, titles, the limits,
// the menu and the way out.
#include "StudioFixture.h"

#include "studio/MovieFiles.h"

#include <filesystem>
#include <fstream>

namespace bb::testing {

using core::tr;

namespace {

// Tests the studio's list and menu by writing numbered movie files, opening the studio and
// pressing what is on the screen. Row k belongs to movie file k, and the highest number stands at
// the top. Copying, deleting or setting a file aside renumbers the files behind it, so a row index
// holds only until the next such change. Files are spoiled before openStudio() to test how the
// list is built, and removed after it to test what a row's buttons do. The menu tests at the end
// share the same base fixture.
class List : public StudioFixture {};

TEST_F(List, RowsAreNewestFirstWithTheFirstFramesThumbnailAndTitle) {
    writeScenes(3);
    writeMovie(0, movieRecord({2, 0}, "Zero"));
    writeMovie(1, movieRecord({1, 2}, "One"));
    openStudio();
    ASSERT_EQ(studio().movieCount(), 2);
    EXPECT_EQ(rowTitle(0), "Zero");
    EXPECT_EQ(rowTitle(1), "One");
    // Child 0 of the list is the new-movie button, then the newest movie.
    EXPECT_EQ(node("GO_Content").child(1).name(), "Button_1");
    EXPECT_EQ(node("GO_Content").child(2).name(), "Button_0");
    // Movie 0 starts with scene 2, so its picture must be that scene's image and not the one of
    // scene 0, its second frame.
    EXPECT_EQ(*studio().rowThumbnail(0), *sceneRecord(2).SSceneImage);
}

TEST_F(List, UnusableMovieFilesAreSetAsideAndTheRestRenumbered) {
    writeScenes(2);
    writeMovie(0, movieRecord({0, 1}, "A"));
    writeMovie(1, movieRecord({}, "No frames"));
    // Number 2 is left out on purpose. Files 0 and 3 are the usable ones, and B must move from 3
    // to 1 to close the gaps.
    writeMovie(3, movieRecord({1, 0}, "B"));
    MovieData noThumbnail = movieRecord({0, 1}, "C");
    SSaveData blank = sceneRecord(0);
    blank.SSceneImage.reset();
    // Frames are shared const records, so the image is removed from a copy, which then replaces
    // frame 0, the one the row's picture is taken from.
    noThumbnail.L_FrameData->set(0, std::make_shared<const SSaveData>(blank));
    writeMovie(4, noThumbnail);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the studio reads the folder.
    std::ofstream(movies().fileOf(5)) << "not a record";
    openStudio();
    EXPECT_EQ(studio().movieCount(), 2);
    EXPECT_EQ(movieTitles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(rowTitle(1), "B");
    // The files set aside keep the numbers they had before the renumbering.
    for (const char* kept : {"1", "4", "5"}) EXPECT_TRUE(std::filesystem::exists(movies().brokenPath() / kept)) << kept;
}

TEST_F(List, OnlyTheNewestSixRowsHoldAPictureUntilTheListScrolls) {
    writeScenes(1);
    for (int n = 0; n < 10; ++n) writeMovie(n, movieRecord({0, 0}, std::to_string(n)));
    openStudio();
    // Lists the rows whose image node is switched on, in rising order of movie number, which is
    // bottom to top on the screen.
    auto bound = [this] {
        std::vector<int> out;
        for (int k = 0; k < studio().movieCount(); ++k)
            if (movieRow(k).findPath("GO_Thumbnail/Img_Thumbnail")->activeSelf()) out.push_back(k);
        return out;
    };
    EXPECT_EQ(bound(), (std::vector<int>{4, 5, 6, 7, 8, 9}));
    node("GO_Content").setPosition(Vec2{0, 700});
    // The content was moved directly and not by a drag, so the rows are told to check what is in
    // view.
    studio().showRowsInView();
    // Scrolling by 700 units lets go of row 9 at the top and brings in rows 3 and 2 further down.
    EXPECT_EQ(bound(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(List, CopyingPutsTheCopyBelowItsSourceWithTheSameTitle) {
    writeScenes(2);
    for (int n = 0; n < 3; ++n) writeMovie(n, movieRecord({0, 1}, "M" + std::to_string(n)));
    openStudio();
    row(1, "Btn_Copy");
    app().advance(0.4);
    EXPECT_EQ(message(), "The video was successfully copied.");
    // The copy of movie 1 becomes number 2, and M2 moves from 2 to 3 to make room.
    EXPECT_EQ(movieTitles(), (std::vector<std::string>{"M0", "M1", "M1", "M2"}));
    EXPECT_EQ(studio().movieCount(), 4);
    // Newest first below the new-movie button: row k stands at place 4 − k, named after its movie.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(node("GO_Content").child(static_cast<std::size_t>(4 - k)).name(), "Button_" + std::to_string(k));
    EXPECT_EQ(rowTitle(1), "M1");
    EXPECT_EQ(rowTitle(2), "M1");
}

TEST_F(List, DeletingAsksThenRemovesTheFileAndTheRow) {
    writeScenes(2);
    for (int n = 0; n < 3; ++n) writeMovie(n, movieRecord({0, 1}, "M" + std::to_string(n)));
    openStudio();
    row(1, "Btn_Delete");
    app().advance(0.3);
    EXPECT_EQ(message(), "Are you sure you want to delete the data?");
    answer("GO_ButtonDeleteMovieFile");
    // M2 was number 2 and takes the freed number 1, so the files stay numbered without a gap.
    EXPECT_EQ(movieTitles(), (std::vector<std::string>{"M0", "M2"}));
    EXPECT_EQ(studio().movieCount(), 2);
    EXPECT_EQ(rowTitle(1), "M2");
    // The row's node is renamed with its file; place 1 is the top movie, just below the new-movie
    // button.
    EXPECT_EQ(node("GO_Content").child(1).name(), "Button_1");
}

TEST_F(List, AVanishedFileIsReportedAndItsRowRemovedByEveryRowAction) {
    for (const char* button : {"Btn_Play", "Btn_Copy", "Btn_Delete", "Button_Export", "title"}) {
        SCOPED_TRACE(button);
        // Each round removes a file and loses a row, so the folder is built afresh for the next
        // button.
        std::filesystem::remove_all(dataDir() / "Movie");
        writeScenes(2);
        writeMovie(0, movieRecord({0, 1}, "Stays"));
        writeMovie(1, movieRecord({1, 0}, "Goes"));
        openStudio();
        // The rows already exist at this point, so the missing file is discovered by the action
        // and not while the list is built.
        std::filesystem::remove(movies().fileOf(1));
        if (std::string(button) == "title") {
            // The title has no button to press, so the end of an edit is reported to the field
            // directly.
            rowField(1).onEndEdit("New");
        } else {
            row(1, button);
        }
        app().advance(0.3);
        EXPECT_EQ(message(), "There is either no video file or it is corrupted.");
        EXPECT_EQ(studio().movieCount(), 1);
        EXPECT_EQ(rowTitle(0), "Stays");
        // Closes the message so that the next round does not start with it on the screen.
        answer("GO_ButtonOkay");
    }
}

TEST_F(List, TheRowsPartsStandApartInsideItsFrameAndThePicturePlays) {
    writeScenes(1);
    writeMovie(0, movieRecord({0}, "Row"));
    openStudio();
    engine::Node& rowNode = movieRow(0);
    // The card's frame (its transparent margin and the inked, coloured edge), in canvas units at
    // scale 1: 32 at the sides, 30 at the top, 42 at the bottom with its lip. What is drawn of
    // the buttons stays inside; their presses may reach over it.
    const float s = rowNode.worldScale().x;
    engine::CanvasRect inside = rowNode.worldRect();
    // The width loses 32 on both sides, 64 in all, and the height loses 42 + 30 = 72. Each is
    // multiplied by the row's scale, because worldRect() is measured after scaling.
    inside = {inside.left + 32 * s, inside.bottom + 42 * s, inside.width - 64 * s, inside.height - 72 * s};
    std::vector<engine::Node*> drawn;
    for (const char* name : {"GO_Thumbnail", "Img_Film", "IF_Title", "Btn_Edit", "Btn_Copy", "Btn_Delete",
                             "Button_Export"}) {
        engine::Node* part = rowNode.find(name);
        // These checks must stop the test, since the node is dereferenced straight afterwards.
        ASSERT_NE(part, nullptr) << name;
        ASSERT_TRUE(part->activeInHierarchy()) << name;
        drawn.push_back(part);
    }
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const engine::CanvasRect r = drawn[i]->worldRect();
        // An intersection equal to the part itself means that the part lies wholly inside the
        // frame.
        EXPECT_EQ(r.intersect(inside), r) << drawn[i]->name() << " sits on the row's frame";
        // Starting at i + 1 compares each pair once and never a part with itself.
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(r.overlaps(drawn[j]->worldRect())) << drawn[i]->name() << " covers " << drawn[j]->name();
    }
    // Play is the picture with its frame: a tap on its corner plays the movie.
    engine::Node& play = *rowNode.find("Btn_Play");
    // Btn_Play is not in the list of drawn parts because it covers the picture on purpose, and the
    // overlap check would reject it.
    EXPECT_EQ(play.worldHitRect(), rowNode.find("GO_Thumbnail")->worldRect());
    const engine::CanvasRect picture = play.worldHitRect();
    // y grows upward here, so top() − 20 is a point 20 units below the upper edge.
    app().tapAt({picture.left + 20, picture.top() - 20});
    app().advance(0.5);
    EXPECT_TRUE(app().visible("GO_NextFrame")) << "the movie plays";
}

TEST_F(List, ATitleTypedOnARowIsStoredInItsFile) {
    writeScenes(2);
    writeMovie(0, movieRecord({0, 1}, "Before"));
    openStudio();
    tap("GO_Content/Button_0/IF_Title");
    // The typed character goes behind the existing title, so Before becomes Before!.
    app().type("!");
    app().enter();
    EXPECT_EQ(readMovie(0).sMovieTitle, std::optional<std::string>("Before!"));
    EXPECT_EQ(readMovie(0).L_FrameData->size(), std::size_t(2));
}

TEST_F(List, ANewTitleLeavesEveryFrameOfAMovieTooLongForTheEditor) {
    // The editor opens such a movie with its first 30 frames and says so; a title typed on its
    // row changes the title only.
    writeScenes(2);
    MovieData huge;
    huge.sMovieTitle = "Long";
    const auto frame = std::make_shared<const SSaveData>(sceneRecord(0));
    for (int i = 0; i < 1000; ++i) huge.L_FrameData->add(frame);
    writeMovie(0, huge);
    openStudio();
    tap("GO_Content/Button_0/IF_Title");
    app().type("!");
    app().enter();
    // A normal read would cut the movie to the editor's limit, so it is read whole to count the
    // frames that are really stored.
    auto whole = decodeMovie(*movies().read(0), {.whole = true});
    ASSERT_TRUE(whole.ok()) << whole.error().message;
    EXPECT_EQ(whole->sMovieTitle, std::optional<std::string>("Long!"));
    EXPECT_EQ(whole->L_FrameData->size(), 1000u);
}

TEST_F(List, WithAThousandMoviesNewAndCopyAreRefusedAndNothingIsWritten) {
    writeScenes(1);
    // The movie is encoded once and the same bytes are written a thousand times, which spares a
    // thousand encodings.
    const auto bytes = encode(movieRecord({0, 0}, "Full"));
    RecordFolder folder = movies();
    for (int n = 0; n < 1000; ++n) ASSERT_TRUE(folder.write(n, bytes).ok());
    openStudio();
    ASSERT_EQ(studio().movieCount(), 1000);
    tap("OnClickAddMovie");
    app().advance(0.3);
    EXPECT_EQ(message(), "There is no available storage space to save the video.");
    EXPECT_FALSE(global().windowOpen(core::Window::Edit));
    answer("GO_ButtonOkay");
    // Row 999 is the newest movie. Copying meets the same limit as a new movie but answers with
    // its own message.
    row(999, "Btn_Copy");
    app().advance(0.3);
    EXPECT_EQ(message(), "There is no available storage space to save the copied file.");
    EXPECT_EQ(movies().count(), 1000);
}

TEST_F(List, DeletingASceneFileLeavesAMovieThatUsedItAsItWas) {
    writeScenes(2);
    writeMovie(0, movieRecord({0, 1}, "Kept"));
    const auto before = *movies().read(0);
    // The movie holds its own record of each scene, so it must still play once the scene's file is
    // gone.
    std::filesystem::remove(dataDir() / "Scene" / "0");
    openStudio();
    row(0, "Btn_Play");
    app().advance(0.45);
    ASSERT_NE(studio().shownFrame(), nullptr);
    EXPECT_EQ(studio().shownFrame()->sSceneTitle, std::optional<std::string>("Scene 0"));
    EXPECT_EQ(*movies().read(0), before);
}

class Menu : public StudioFixture {};

TEST_F(Menu, TheEntriesTakeTheLanguageAndTheBackKeyClosesTheMenu) {
    openStudio(false, {.language = 6});
    tap("OnClickMenu");
    EXPECT_TRUE(studio().isMenuOpen());
    // Compared with the text table in language 6, so the test follows a changed translation.
    EXPECT_EQ(app().textOf("Txt_Tutorial"), std::optional<std::string>(std::string(tr("menu.tutorial", 6))));
    EXPECT_EQ(app().textOf("Txt_Exit"), std::optional<std::string>(std::string(tr("menu.leaveGame", 6))));
    app().back();
    app().frames(2);
    EXPECT_FALSE(studio().isMenuOpen());
    EXPECT_FALSE(app().visible("GO_SubMenu"));
}

TEST_F(Menu, LeaveGameAsksStopsTheMusicAndGoesToTheMenu) {
    openStudio();
    tap("OnClickMenu");
    tap("OnClickExit");
    app().advance(0.3);
    EXPECT_EQ(message(), "Any unsaved data will be deleted.\n\nDo you want to go back to the menu?");
    tap("GO_WindowInfo/OnClickMain");
    // The music must already be off here, before the loading screen has come up.
    EXPECT_FALSE(global().musicPlaying());
    ASSERT_TRUE(waitForScreen("03.Loading", 2));
    EXPECT_EQ(global().destination(), core::Destination::Menu);
}

TEST_F(Menu, TheSceneButtonAsksBeforeReturningToTheSceneMaker) {
    openStudio();
    tap("OnClickScene");
    app().advance(0.3);
    EXPECT_EQ(message(), "Do you want to return to the backgrounds screen?");
    // Cancelling first shows that the question alone does not leave the studio; the same button is
    // then pressed again and confirmed.
    answer("GO_ButtonCancel");
    EXPECT_EQ(screen(), "06.Studio");
    tap("OnClickScene");
    app().advance(0.3);
    // The full path is needed because the studio's own button is called OnClickScene too.
    tap("GO_WindowInfo/OnClickScene");
    ASSERT_TRUE(waitForScreen("03.Loading", 2));
    EXPECT_EQ(global().destination(), core::Destination::Scene);
}

TEST_F(Menu, TheTutorialOpensByItselfOnlyOnTheFirstVisit) {
    openStudio(true);
    EXPECT_TRUE(app().visible("GO_WindowTutorial"));
    EXPECT_EQ(app().textOf("Txt_Page"), std::optional<std::string>("1 / 7"));
    EXPECT_EQ(app().textOf("Txt_Title"), std::optional<std::string>("[ Studio Mode ]"));
    // Six taps lead from page 1 to page 7.
    for (int page = 2; page <= 7; ++page) tap("OnClickNext");
    EXPECT_EQ(app().textOf("Txt_Page"), std::optional<std::string>("7 / 7"));
    EXPECT_EQ(app().textOf("Txt_Title"), std::optional<std::string>("[ Video Playback Options 2 ]"));
    tap("GO_WindowTutorial/OnClickClose");
    app().advance(0.6);
    EXPECT_FALSE(global().tutorialPending(core::Book::Studio));
    // Opened with the same argument as before, yet the window stays shut because the tutorial was
    // closed once and is no longer pending.
    openStudio(true);
    EXPECT_FALSE(app().visible("GO_WindowTutorial"));
    tap("OnClickMenu");
    tap("OnClickTutorial");
    app().advance(0.4);
    // Opened from the menu, the book starts again at page 1, although it was closed on page 7.
    EXPECT_EQ(app().textOf("Txt_Page"), std::optional<std::string>("1 / 7"));
}

} // namespace
} // namespace bb::testing
