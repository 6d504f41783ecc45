// Where backups go and where a restore's file comes from: the documents folder from the XDG user
// directories, the desktop's chooser (zenity, played here by a script of that name on the PATH),
// and the off-screen stand-in's folder, choice and log lines.
#include "platform/EventLog.h"
#include "platform/desktop/DesktopBackupShelf.h"
#include "platform/desktop/PicturesFolder.h"
#include "base/Files.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace bb::platform {
namespace {

namespace fs = std::filesystem;

TEST(DocumentsFolder, ReadsTheUserDirectoryOrFallsBack) {
    test::TempDir dir;
    const fs::path home = dir / "home", config = dir / "config";
    EXPECT_EQ(userFolderFrom(home, config, "XDG_DOCUMENTS_DIR", "Documents"), home / "Documents");
    fs::create_directories(config);
    ASSERT_TRUE(files::writeAtomic(config / "user-dirs.dirs",
                                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"));
    EXPECT_EQ(userFolderFrom(home, config, "XDG_DOCUMENTS_DIR", "Documents"), home / "Dokumente");
    EXPECT_EQ(picturesFolderFrom(home, config), home / "Bilder");
}

// PATH for the test's length.
class PathSetting {
public:
    explicit PathSetting(const std::string& path) : m_old(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathSetting() { ::setenv("PATH", m_old.c_str(), 1); }

private:
    std::string m_old;
};

TEST(DesktopBackupShelf, BackupsGoToTheDocumentsFolderAndTheChooserAnswersLater) {
    test::TempDir dir;
    EventLog log;
    DesktopBackupShelf shelf(log, dir / "Documents");
    auto folder = shelf.folder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, dir / "Documents/BubbleBloom/Backups");
    EXPECT_TRUE(fs::is_directory(*folder));
    EXPECT_EQ(*shelf.deliver(*folder / "b.zip"), (*folder / "b.zip").string());

    {
        // Without zenity there is no chooser: a drop is the only way.
        PathSetting path((dir / "nothing").string());
        EXPECT_FALSE(shelf.choose());
    }
    // zenity, played by a script: it answers with the file picked, after a moment.
    fs::create_directories(dir / "bin");
    ASSERT_TRUE(files::writeAtomic(dir / "bin/zenity", "#!/bin/sh\ncase \"$*\" in *--file-selection*) ;; *) exit 3;; esac\n"
                                                        "sleep 0.2\necho /backups/picked.zip\n"));
    fs::permissions(dir / "bin/zenity", fs::perms::owner_all);
    PathSetting path((dir / "bin").string() + ":/usr/bin:/bin");
    ASSERT_TRUE(shelf.choose());
    EXPECT_TRUE(shelf.takeChosen().empty());  // the window goes on meanwhile
    std::vector<std::string> chosen;
    for (int i = 0; i < 500 && chosen.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        chosen = shelf.takeChosen();
    }
    EXPECT_EQ(chosen, std::vector<std::string>{"/backups/picked.zip"});
    EXPECT_EQ(log.lines().back(), "choose-backup");
}

TEST(RecordingBackupShelf, KeepsBackupsInTheDataFolderAndChoosesTheNewest) {
    test::TempDir dir;
    EventLog log;
    RecordingBackupShelf shelf(log, dir.path());
    auto folder = shelf.folder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, dir / "Backups");
    for (const char* name : {"BubbleBloom-backup-20260101-090000.zip", "BubbleBloom-backup-20260102-090000.zip"})
        ASSERT_TRUE(files::writeAtomic(*folder / name, std::string("zip")));
    EXPECT_TRUE(shelf.deliver(*folder / "BubbleBloom-backup-20260102-090000.zip"));
    EXPECT_EQ(log.lines().back(), "backup Backups/BubbleBloom-backup-20260102-090000.zip");
    EXPECT_TRUE(shelf.choose());
    EXPECT_EQ(log.lines().back(), "choose-backup");
    EXPECT_EQ(shelf.takeChosen(), std::vector<std::string>{(*folder / "BubbleBloom-backup-20260102-090000.zip").string()});
    EXPECT_TRUE(shelf.takeChosen().empty());
}

} // namespace
} // namespace bb::platform
