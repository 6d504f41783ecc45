// A scene written by the peer (BinaryFormatter, the existing app's classes) loads into the editor
// and saves back to a record the peer reads as the same scene.
#include "storage/StorageFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace bb::testing {
namespace {

using namespace composition;

namespace fs = std::filesystem;

// The single quotes keep a path with spaces as one shell argument, so the path must hold no single
// quote itself.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Passes back the raw status of std::system: 0 means the command ran and succeeded, and callers
// compare with nothing else because other values depend on the platform.
int peer(const std::string& args) {
    const std::string cmd = std::string(BB_MONO) + " " + BB_SCENE_PEER + " " + args;
    return std::system(cmd.c_str());
}

class PeerSceneTest : public StorageFixture {};

TEST_F(PeerSceneTest, APeerSceneLoadsAndSavesBackAsTheSameScene) {
    const fs::path work = dataDir() / "peer";
    fs::create_directories(work);
    {
        // The unnamed stream closes at the end of this statement, so the picture text is fully on
        // disk before the peer reads it.
        std::ofstream(work / "picture.txt") << pngText(180, 260, 220, 120, 60);
    }
    ASSERT_EQ(peer("write " + quoted(work / "written") + " " + quoted(work / "picture.txt")), 0);
    fs::create_directories(dataDir() / "Scene");
    fs::copy_file(work / "written", dataDir() / "Scene" / "0");

    openScene();
    openWindow();
    EXPECT_EQ(titleOnRow(0), "Zoo day");
    tapRow(0, "Btn_Load");
    app().advance(0.6);
    auto& m = model();
    EXPECT_EQ(names(m.objects(kAvatar)), (std::vector<std::string>{"Image_Avatar0", "Image_Avatar1"}));
    // Names number the avatars by list order while children stand in stacking order, so
    // Image_Avatar1 can come before Image_Avatar0.
    EXPECT_EQ(childNames(*m.containers().GO_Scene),
              (std::vector<std::string>{"Image_Avatar1", "Image_Etc0", "Image_Avatar0", "Image_Pet0", "Image_SpeechBubble0"}));
    EXPECT_EQ(childNames(*m.containers().GO_Cartoon), (std::vector<std::string>{"Image_Cartoon1", "Image_Cartoon0"}));
    EXPECT_EQ(m.document().background(), 4);

    openWindow();
    // Overwriting replaces only the copy in Scene; the peer's own file under work stays untouched
    // for the comparison below.
    tapRow(0, "Btn_Overwrite");
    answer("GO_ButtonOverwrite");
    EXPECT_EQ(peer("same " + quoted(work / "written") + " " + quoted(dataDir() / "Scene" / "0")), 0);
}

} // namespace
} // namespace bb::testing
