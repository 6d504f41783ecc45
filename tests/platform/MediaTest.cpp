// The media services outside the device: new files never replace old ones, the desktop's
// Pictures folder from the XDG user directories, the stand-ins' files and log lines, and the
// file manager shown a saved file without any name reaching a shell.
#include "platform/EventLog.h"
#include "platform/MediaFile.h"
#include "platform/desktop/DesktopGallery.h"
#include "platform/desktop/FileManager.h"
#include "platform/desktop/PicturesFolder.h"
#include "platform/desktop/RecordingAndroidBridge.h"
#include "platform/desktop/RecordingGallery.h"
#include "platform/desktop/RecordingShareSheet.h"
#include "base/Files.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <utility>

namespace bb::platform {
namespace {

// Sends a few bytes through the media services into temporary folders, then checks the resulting
// file names, contents and log lines. Saving is followed from the bare file writer up to the
// galleries, the bridge and the share sheet, which share an event log within a test, so the order
// of calls there is part of what is expected. Two tests change state of the whole process, the
// PATH and a hook in the file layer, and put it back before an assertion can end them early. The
// length of these bytes is the 4 at the end of the save lines in the log.
const std::vector<std::uint8_t> kBytes{1, 2, 3, 4};

TEST(FileManager, AFilesAddressKeepsEveryNameFromBecomingAnOptionOrACommand) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/kid/Pictures/BubbleBloom/Movies", "file:///home/kid/Pictures/BubbleBloom/Movies"},
        {"/tmp/a b;rm -rf x", "file:///tmp/a%20b%3Brm%20-rf%20x"},
        {"/tmp/$(touch p)`id`", "file:///tmp/%24%28touch%20p%29%60id%60"},
        {"/tmp/line\nbreak'\"", "file:///tmp/line%0Abreak%27%22"},
        {"/Bilder/Fête #1 100%", "file:///Bilder/F%C3%AAte%20%231%20100%25"},
    };
    for (const auto& [path, address] : cases) EXPECT_EQ(fileAddress(path), address) << path;
}

TEST(FileManager, TheOpenerGetsTheFoldersAddressAsItsOneArgumentWithoutAShell) {
    // A stand-in xdg-open first on the PATH writes down what it was given.
    test::TempDir dir;
    const auto said = dir / "said.txt";
    {
        // The inner block closes the script before it is run, so its buffered text is on disk and
        // the file is no longer open for writing.
        std::ofstream opener(dir / "xdg-open");
        // The script prints the number of arguments first and then each on a line of its own, so
        // one address gives "1" and then the address.
        opener << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << said.string() << "'\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const char* old = std::getenv("PATH");
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string path = old ? std::string(old) : std::string();
    setenv("PATH", (dir.path().string() + ":" + path).c_str(), 1);
    const auto folder = dir / "a b;touch pwned";
    std::filesystem::create_directories(folder);
    // Only the folder exists, not the film inside it; the address expected below is the folder's.
    const Status shown = showInFileManager(folder / "$(touch pwned2).mp4");
    // Put back before the first ASSERT, which could otherwise leave later tests with the changed
    // PATH.
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(shown.ok());
    // The opener runs on its own, so the test waits for its file, at most 200 * 10 ms = 2 seconds.
    // The shell creates the file before printf fills it, hence the short extra wait below.
    for (int i = 0; i < 200 && !std::filesystem::exists(said); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(said);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, fileAddress(folder));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned2"));
}

TEST(MediaFile, ASecondFileOfTheSameNameGetsASuffix) {
    test::TempDir dir;
    auto first = writeNewMediaFile(dir / "A/B", "20261224101500", ".png", kBytes);
    auto second = writeNewMediaFile(dir / "A/B", "20261224101500", ".png", {9});
    auto third = writeNewMediaFile(dir / "A/B", "20261224101500", ".png", {8});
    ASSERT_TRUE(first.ok() && second.ok() && third.ok());
    EXPECT_EQ(first->filename(), "20261224101500.png");
    EXPECT_EQ(second->filename(), "20261224101500_1.png");
    EXPECT_EQ(third->filename(), "20261224101500_2.png");
    // The first file still holds its own bytes after two more saves under its name.
    EXPECT_EQ(*files::readAll(*first), kBytes);
}

// Another app saves a picture of the same name into the shared folder after this one found the
// name free: that picture stays, and this one goes to the next name.
TEST(MediaFile, ANameTakenJustBeforeTheMoveIsPassedOver) {
    test::TempDir dir;
    const auto taken = dir / "Pictures" / "20261224101500.png";
    bool raced = false;
    files::seams::beforePlacing = [&](const std::filesystem::path& p) {
        // Exchange returns the old value, so the rival file is written only the first time the
        // wanted path comes up. Other paths return before the flag is touched, and the flag is
        // already set when writeAtomic runs, so the hook cannot repeat itself.
        if (p != taken || std::exchange(raced, true)) return;
        ASSERT_TRUE(files::writeAtomic(p, std::string("other app")).ok());
    };
    auto written = writeNewMediaFile(dir / "Pictures", "20261224101500", ".png", kBytes);
    // The hook outlives this test but refers to its local variables, so it is cleared before the
    // ASSERT below can return.
    files::seams::beforePlacing = nullptr;
    ASSERT_TRUE(written.ok()) << written.error().message;
    EXPECT_EQ(written->filename(), "20261224101500_1.png");
    EXPECT_EQ(*files::readAll(*written), kBytes);
    EXPECT_EQ(*files::readText(taken), "other app");
}

TEST(MediaFile, AFolderThatCannotBeMadeIsAFailure) {
    test::TempDir dir;
    // A regular file stands where the parent folder would have to be, so no folder can be made
    // beneath it.
    ASSERT_TRUE(files::writeAtomic(dir / "file", kBytes).ok());
    EXPECT_FALSE(writeNewMediaFile(dir / "file/inside", "x", ".png", kBytes).ok());
}

TEST(PicturesFolder, ReadsTheUserDirectoryOrFallsBack) {
    test::TempDir dir;
    const std::filesystem::path home = dir / "home";
    const std::filesystem::path config = dir / "config";
    // Asked before the config folder exists: a missing settings file gives the default folder, not
    // an error.
    EXPECT_EQ(picturesFolderFrom(home, config), home / "Pictures");
    std::filesystem::create_directories(config);

    struct Case {
        std::string line;
        std::filesystem::path expected;
    };
    // $HOME is replaced by the given home, and leading spaces are allowed. A relative path, a
    // commented line or another key leaves the default.
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", home / "Bilder"},
        {"  XDG_PICTURES_DIR=\"/media/photos\"", "/media/photos"},
        {"XDG_PICTURES_DIR=\"relative/path\"", home / "Pictures"},
        {"# XDG_PICTURES_DIR=\"$HOME/Old\"", home / "Pictures"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"", home / "Pictures"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(files::writeAtomic(config / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n" + c.line + "\n").ok());
        EXPECT_EQ(picturesFolderFrom(home, config), c.expected) << c.line;
    }
}

TEST(DesktopGallery, SavesIntoThePicturesFolder) {
    test::TempDir dir;
    EventLog log;
    DesktopGallery gallery(log, dir / "Pictures");
    EXPECT_TRUE(gallery.permissionGranted());
    auto saved = gallery.save(kBytes, "BubbleBloom/Movies", "20260101000000", ".gif");
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(std::filesystem::path(*saved), dir / "Pictures/BubbleBloom/Movies/20260101000000.gif");
    EXPECT_EQ(log.lines().back(), "gallery save BubbleBloom/Movies 20260101000000.gif 4");
    // The place a message names is the folder the file went to, whole.
    EXPECT_EQ(std::filesystem::path(gallery.placeOf("BubbleBloom/Movies")), std::filesystem::path(*saved).parent_path());
    EXPECT_EQ(gallery.placeOf("/elsewhere/Movies"), "/elsewhere/Movies");
}

TEST(StandIns, KeepTheirFilesInTheDataFolderAndLogEachCall) {
    test::TempDir dir;
    EventLog log;
    // Built with true, this gallery refuses permission even after a request, yet the save below
    // still succeeds.
    RecordingGallery gallery(log, dir.path(), true);
    EXPECT_FALSE(gallery.permissionGranted());
    gallery.requestPermission();
    EXPECT_FALSE(gallery.permissionGranted());
    ASSERT_TRUE(gallery.save(kBytes, "BubbleBloom", "n", ".png").ok());
    EXPECT_TRUE(std::filesystem::exists(dir / "Gallery/BubbleBloom/n.png"));

    RecordingAndroidBridge bridge(log, dir.path());
    ASSERT_TRUE(bridge.saveImage("n.gif", kBytes).ok());
    ASSERT_TRUE(bridge.saveImage("n.gif", kBytes).ok());
    EXPECT_TRUE(std::filesystem::exists(dir / "Pictures/n_1.gif"));
    int heard = 0;
    // With no listener set, deliver reports false; once one is set, the same callback returns true
    // and is heard once.
    EXPECT_FALSE(bridge.deliver(BridgeCallback::Share));
    bridge.setListener([&](BridgeCallback c) { heard += c == BridgeCallback::Share; });
    EXPECT_TRUE(bridge.deliver(BridgeCallback::Share));
    EXPECT_EQ(heard, 1);

    RecordingShareSheet share(log, dir.path());
    ASSERT_TRUE(share.share(kBytes, "s", "#Tag\nhttps://x").ok());
    EXPECT_TRUE(std::filesystem::exists(dir / "Share/s.png"));

    // The whole log is compared, so this also shows that asking for permission state, setting a
    // listener and delivering a callback write no line. The second image is logged under its final
    // name, n_1.gif, and the line break in the shared text is written as \n to keep the entry on
    // one line.
    const std::vector<std::string> expected{
        "gallery request",
        "gallery save BubbleBloom n.png 4",
        "bridge SaveImageAndroid n.gif 4",
        "bridge SaveImageAndroid n_1.gif 4",
        "share Share/s.png #Tag\\nhttps://x",
    };
    EXPECT_EQ(log.lines(), expected);
}

} // namespace
} // namespace bb::platform
