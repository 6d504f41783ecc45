// An avatar's save as it runs on a device, where the jobs' delivery point takes only what the
// workers have done: the figure is composed and read back on the interface thread, the cut, the
// PNG and the file are made on a worker, and "Avatar Saved." (or the failure) waits for the file.
#include "EditorFixture.h"

#include "base/Base64.h"
#include "base/Files.h"
#include "base/Png.h"
#include "engine/Engine.h"

#include <chrono>
#include <thread>

namespace bb::testing {
namespace {

class AvatarSaveOnWorker : public EditorFixture {
protected:
    void asOnADevice() { engine().jobs().setOffScreen(false); }
    void untilSaved() {
        for (int i = 0; i < 2000 && editor().saving(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            app().frames(1);
        }
        ASSERT_FALSE(editor().saving());
        app().frames(1);
    }
};

TEST_F(AvatarSaveOnWorker, TheReportWaitsForTheFileAndSaysWhatHappened) {
    struct Case {
        const char* what;
        bool folderBlocked;
        const char* report;
    };
    const Case cases[] = {
        {"written", false, "Avatar Saved."},
        {"refused", true, "The Avatar could not be saved.\n\nPlease try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Something that is not a folder where the avatar folder belongs refuses the write.
        if (c.folderBlocked) {
            ASSERT_TRUE(files::writeAtomic(dataDir() / "Avatar", std::string("x")).ok());
        }
        openEditor(0);
        tap("GO_ButtonMirror");
        tap("OnClickScene");
        app().advance(0.5);
        const std::string question = app().textOf("Txt_Info").value_or("");
        asOnADevice();
        tap("OnClickSaveAvatar(1)");
        // The tap's frame composed the figure; nothing is reported before the file is tried.
        EXPECT_TRUE(editor().saving());
        EXPECT_EQ(app().textOf("Txt_Info"), question);
        EXPECT_FALSE(app().visible("GO_ButtonOkay"));
        // Nor can the child be taken on before it: the back key leaves the window up (it would
        // have closed and gone on to the scene maker within 0.4 s).
        app().back();
        app().advance(0.6);
        EXPECT_TRUE(app().visible("GO_WindowInfo"));
        EXPECT_EQ(screen(), "05.Avatar");
        untilSaved();
        EXPECT_EQ(app().textOf("Txt_Info"), c.report);
        EXPECT_TRUE(app().visible("GO_ButtonOkay"));
        if (c.folderBlocked) {
            EXPECT_FALSE(editor().lastSaveError().empty());
        } else {
            EXPECT_EQ(editor().editIndex(), 0);
            EXPECT_TRUE(avatars().has(0));
            // A picture a reader takes, of the figure cut to what it covers.
            const ASaveData r = readAvatar(0);
            ASSERT_TRUE(r.SAvatarImage);
            auto png = base64::decode(*r.SAvatarImage);
            ASSERT_TRUE(png);
            auto picture = png::decode(*png);
            ASSERT_TRUE(picture);
            EXPECT_GT(picture->width, 20);
            EXPECT_EQ(picture->pixel(0, 0)[3], 0);
        }
        shutdown();
        std::filesystem::remove_all(dataDir() / "Avatar");
    }
}

} // namespace
} // namespace bb::testing
