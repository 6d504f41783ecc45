// A movie written by the record peer (BinaryFormatter, as the existing app writes its files),
// with a frame copied inside it, plays, edits and saves back to a file the peer reads as equal;
// and one with frame lengths, written by the peer of this version, plays by its lengths and keeps
// a changed length in a file both versions of the peer read.
#include "StudioFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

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

/// What a peer program prints for `args`, and whether it ended well.
std::pair<std::string, bool> peerSays(const char* program, const std::string& args) {
    std::string out;
    FILE* pipe = popen((std::string(BB_MONO) + " " + program + " " + args).c_str(), "r");
    if (!pipe) return {"", false};
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int status = pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return {out, status == 0};
}

TEST_F(PeerMovie, APeerMovieWithFrameLengthsPlaysByThemAndKeepsAChangedOneForBothPeers) {
    const auto original = dataDir() / "peer-timed";
    ASSERT_TRUE(peerSays(BB_STUDIO_PEER_ADDED, "write-timed " + quoted(original)).second);
    std::filesystem::create_directories(dataDir() / "Movie");
    std::filesystem::copy_file(original, movies().fileOf(0));
    writeScenes(1);
    openStudio();
    // Fade off, auto advance off: the lengths alone move playback on.
    if (studio().options().fade) tap("OnClickFade");
    ASSERT_FALSE(studio().options().fade);
    ASSERT_EQ(studio().options().autoAdvance, studio::AutoAdvance::Off);

    // Two seconds, then a frame without a length waits for a tap, then six seconds.
    row(0, "Btn_Play");
    app().advance(0.25);
    EXPECT_EQ(studio().shownFrames(), 1);
    app().advance(1.9);
    EXPECT_EQ(studio().shownFrames(), 1);
    app().advance(0.1);
    EXPECT_EQ(studio().shownFrames(), 2);
    app().advance(8);
    EXPECT_EQ(studio().shownFrames(), 2);
    tap("GO_NextFrame");
    EXPECT_EQ(studio().shownFrames(), 3);
    app().advance(5.9);
    EXPECT_TRUE(studio().playing());
    app().advance(0.6);
    EXPECT_FALSE(studio().playing());

    // The middle frame gets one second.
    row(0, "Btn_Edit");
    app().advance(0.4);
    frameButton(1, "Btn_Length");
    tap("GO_WindowEdit/OnClickStudio");
    app().advance(0.4);
    tap("OnClickSaveMovie(1)");
    closeEditor();
    EXPECT_EQ(peerSays(BB_STUDIO_PEER_ADDED, "lengths " + quoted(movies().fileOf(0))),
              std::make_pair(std::string("2,1,6"), true));
    // A reader of the first files reads past the lengths.
    EXPECT_EQ(peerSays(BB_STUDIO_PEER, "frames " + quoted(movies().fileOf(0))),
              std::make_pair(std::string("3 Timed peer"), true));
}

} // namespace
} // namespace bb::testing
