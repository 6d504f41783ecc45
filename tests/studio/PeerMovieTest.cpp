// A movie written by the record peer (BinaryFormatter, as the existing app writes its files),
// with a frame copied inside it, plays, edits and saves back to a file the peer reads as equal.
#include "StudioFixture.h"

#include <cstdlib>
#include <filesystem>

namespace bb::testing {
namespace {

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

class PeerMovie : public StudioFixture {};

TEST_F(PeerMovie, APeerMovieWithASharedFramePlaysEditsAndSavesBackEqual) {
    const auto original = dataDir() / "peer-movie";
    ASSERT_EQ(std::system((std::string(BB_MONO) + " " + BB_STUDIO_PEER + " write " + quoted(original)).c_str()), 0);
    std::filesystem::create_directories(dataDir() / "Movie");
    std::filesystem::copy_file(original, movies().fileOf(0));
    writeScenes(1);
    openStudio();
    ASSERT_EQ(studio().movieCount(), 1);
    EXPECT_EQ(rowTitle(0), "Peer movie");

    row(0, "Btn_Play");
    app().advance(0.45);
    std::vector<const SSaveData*> shown;
    for (int i = 0; i < 3; ++i) {
        shown.push_back(studio().shownFrame());
        tap("GO_NextFrame");
        app().advance(0.45);
    }
    EXPECT_EQ(shown[0], shown[2]);
    EXPECT_EQ(shown[1]->sSceneTitle, std::optional<std::string>("Peer 1"));
    EXPECT_FALSE(studio().playing());

    // Move the middle frame down and back up: the same movie, written by the app.
    row(0, "Btn_Edit");
    app().advance(0.4);
    frameButton(1, "Btn_Down");
    frameButton(2, "Btn_Up");
    tap("GO_WindowEdit/OnClickStudio");
    app().advance(0.4);
    tap("OnClickSaveMovie(1)");
    closeEditor();
    EXPECT_EQ(std::system((std::string(BB_MONO) + " " + BB_STUDIO_PEER + " same " + quoted(original) + " " +
                           quoted(movies().fileOf(0)))
                              .c_str()),
              0);
}

} // namespace
} // namespace bb::testing
