// The app as a child meets it after a crash: the real binary, off-screen, edits a scene or an
// avatar and is killed with SIGKILL while it stalls; the next start asks about the draft, and
// Yes brings the work back exactly (saving it then removes the draft), No removes it, a damaged
// draft is set aside without a question, a normal end with unsaved work keeps the draft, and a
// scene kept while an avatar was made comes back with the avatar.
#include "main/AppProcess.h"

#include "base/Files.h"
#include "core/records/Draft.h"
#include "core/records/RecordCodec.h"

namespace fs = std::filesystem;
using namespace bb;

namespace {

constexpr auto kTimeout = std::chrono::seconds(120);

/// From the intro to the menu, where the question comes.
const std::string kToMenu = "screen 01.Intro\nwait 3.5\nscreen 02.Main\nwait 0.5\n";

/// A scene with two items placed, as a child makes it after closing the tutorial.
const std::string kSceneEdits = "frames 2\n"
                                "tap GO_WindowTutorial/OnClickClose\n"
                                "wait 0.6\n"
                                "tap OnClickCategory(3)\n"
                                "tap GO_Category3/Item_1\n"
                                "tap GO_Category3/Item_6\n";

/// A new avatar with other eyebrows, mirrored.
const std::string kAvatarEdits = "frames 2\n"
                                 "tap GO_WindowTutorial/OnClickClose\n"
                                 "wait 0.6\n"
                                 "tap GO_Category0/Item_3\n"
                                 "tap GO_ButtonMirror\n";

class DraftProcess : public test::AppProcessTest {
protected:
    fs::path data() const { return m_dir / "data"; }

    /// Runs the editor on `screen` with `edits`, waits for the draft, then kills the app while
    /// its interface thread stalls, as a crash or the system would.
    void editAndKill(const std::string& screen, const std::string& edits, DraftKind kind) {
        const fs::path draft = DraftStore(data()).fileOf(kind);
        test::AppProcess app({"--size", "540x960", "--screen", screen, "--script",
                              script("edit.txt", edits + "wait 2\nstall 60\n").string(), "--data", data().string()},
                             m_dir / "edit.err");
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(app.waitForFile(draft, kTimeout)) << test::readFile(m_dir / "edit.err");
        app.signal(SIGKILL);
        EXPECT_EQ(app.wait(kTimeout), 128 + SIGKILL);
    }

    /// Runs a script from the intro on; its exit status.
    int run(const std::string& name, const std::string& lines) {
        test::AppProcess app({"--size", "540x960", "--script", script(name + ".txt", kToMenu + lines).string(), "--data",
                              data().string()},
                             m_dir / (name + ".err"));
        const auto status = app.wait(kTimeout);
        if (status != 0) ADD_FAILURE() << name << ": " << test::readFile(m_dir / (name + ".err"));
        return status.value_or(-1);
    }

    bool hasDraft(DraftKind kind) const { return DraftStore(data()).has(kind); }
};

} // namespace

TEST_F(DraftProcess, SceneKilledComesBackOnYesAndSavingRemovesTheDraft) {
    editAndKill("04.Scene", kSceneEdits, DraftKind::Scene);
    ASSERT_EQ(run("restore", "expect-visible GO_WindowDraft\n"
                             "expect-visible Img_DraftPicture\n"
                             "tap OnClickDraftYes\n"
                             "wait 4\n"
                             "screen 04.Scene\n"
                             "expect-visible Image_Etc0\n"
                             "expect-visible Image_Etc1\n"
                             "expect-hidden Image_Etc2\n"),
              0);
    // Back, it is still unsaved work: the draft stays until it is saved.
    EXPECT_TRUE(hasDraft(DraftKind::Scene));
    ASSERT_EQ(run("save", "expect-visible GO_WindowDraft\n"
                          "tap OnClickDraftYes\n"
                          "wait 4\n"
                          "screen 04.Scene\n"
                          "tap OnClickMenu\n"
                          "tap OnClickSaveLoad\n"
                          "wait 0.5\n"
                          "tap OnClickSceneAdd\n"
                          "wait 0.3\n"
                          "expect-visible GO_SaveLoad/Button_0\n"),
              0);
    EXPECT_FALSE(hasDraft(DraftKind::Scene));
    auto saved = files::readAll(data() / "Scene" / "0");
    ASSERT_TRUE(saved);
    auto scene = decodeScene(*saved);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->iCountEtc, 2);
    // Saved, there is nothing left to ask about.
    EXPECT_EQ(run("after", "expect-hidden GO_WindowDraft\n"), 0);
}

TEST_F(DraftProcess, AvatarKilledComesBackExactly) {
    editAndKill("05.Avatar", kAvatarEdits, DraftKind::Avatar);
    const std::optional<Draft> draft = DraftStore(data()).read(DraftKind::Avatar);
    ASSERT_TRUE(draft);
    EXPECT_TRUE(draft->avatar.bMirror);
    EXPECT_EQ(draft->source, -1);
    ASSERT_EQ(run("restore", "expect-visible GO_WindowDraft\n"
                             "tap OnClickDraftYes\n"
                             "wait 4\n"
                             "screen 05.Avatar\n"
                             "tap OnClickScene\n"
                             "wait 0.4\n"
                             "tap OnClickSaveAvatar(1)\n"
                             "expect-text Txt_Info Avatar Saved.\n"
                             "tap GO_ButtonOkay\n"
                             "wait 4\n"
                             "screen 04.Scene\n"),
              0);
    EXPECT_FALSE(hasDraft(DraftKind::Avatar));
    auto saved = files::readAll(data() / "Avatar" / "0");
    ASSERT_TRUE(saved);
    auto avatar = decodeAvatar(*saved);
    ASSERT_TRUE(avatar);
    // The saved figure is the one the killed run made, part for part.
    ASaveData figure = *avatar;
    figure.SAvatarImage = draft->avatar.SAvatarImage;
    EXPECT_EQ(figure, draft->avatar);
}

TEST_F(DraftProcess, NoRemovesTheDraftAndADamagedOneIsNotAsked) {
    struct Case {
        const char* what;
        bool damaged;
    };
    for (const Case& c : {Case{"declined", false}, Case{"damaged", true}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data());
        editAndKill("04.Scene", kSceneEdits, DraftKind::Scene);
        const fs::path file = DraftStore(data()).fileOf(DraftKind::Scene);
        if (c.damaged) fs::resize_file(file, fs::file_size(file) - 100);
        const std::string answer = c.damaged ? "expect-hidden GO_WindowDraft\n"
                                             : "expect-visible GO_WindowDraft\n"
                                               "tap OnClickDraftNo\n"
                                               "wait 0.6\n"
                                               "expect-hidden GO_WindowDraft\n";
        // Either way the menu then plays on into a new, empty scene.
        ASSERT_EQ(run(c.what, answer + "tap OnClickPlay\nwait 4\nscreen 04.Scene\nexpect-hidden Image_Etc0\n"), 0);
        EXPECT_FALSE(hasDraft(DraftKind::Scene));
        EXPECT_EQ(fs::exists(data() / "Broken" / "Drafts" / "Scene.draft"), c.damaged);
    }
}

TEST_F(DraftProcess, UnsavedWorkAtANormalEndIsKeptForTheNextStart) {
    // The run ends right after the change, before the quiet time: leaving writes the draft.
    test::AppProcess app({"--size", "540x960", "--screen", "04.Scene", "--script",
                          script("quit.txt", kSceneEdits + "wait 0.2\n").string(), "--data", data().string()},
                         m_dir / "quit.err");
    ASSERT_EQ(app.wait(kTimeout), 0) << test::readFile(m_dir / "quit.err");
    const std::optional<Draft> draft = DraftStore(data()).read(DraftKind::Scene);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->scene.iCountEtc, 2);
    EXPECT_EQ(run("next", "expect-visible GO_WindowDraft\n"), 0);
}

TEST_F(DraftProcess, AnAvatarMadeForAKeptSceneAndTheSceneBothComeBack) {
    // The scene is kept while the child makes an avatar for it; the app is killed in the avatar
    // editor. Both are asked about; kept, the avatar editor opens first and its way back leads
    // to the scene's draft.
    editAndKill("04.Scene",
                kSceneEdits + "tap OnClickCategory(0)\n"
                              "tap Btn_AvatarAdd\n"
                              "tap GO_WindowInfo/OnClickAvatarAdd\n"
                              "wait 4\n"
                              "screen 05.Avatar\n"
                              "tap GO_WindowTutorial/OnClickClose\n"
                              "wait 0.6\n"
                              "tap GO_Category0/Item_3\n"
                              "tap GO_ButtonMirror\n",
                DraftKind::Avatar);
    ASSERT_TRUE(hasDraft(DraftKind::Scene));
    ASSERT_EQ(run("both", "expect-visible GO_WindowDraft\n"
                          "tap OnClickDraftYes\n"
                          "expect-visible GO_WindowDraft\n"
                          "tap OnClickDraftYes\n"
                          "wait 4\n"
                          "screen 05.Avatar\n"
                          "tap OnClickScene\n"
                          "wait 0.4\n"
                          "tap OnClickSaveAvatar(1)\n"
                          "expect-text Txt_Info Avatar Saved.\n"
                          "tap GO_ButtonOkay\n"
                          "wait 4\n"
                          "screen 04.Scene\n"
                          "expect-visible Image_Etc0\n"
                          "expect-visible Image_Etc1\n"),
              0);
    EXPECT_FALSE(hasDraft(DraftKind::Avatar));
    // The scene is still unsaved work.
    EXPECT_TRUE(hasDraft(DraftKind::Scene));
    auto avatar = files::readAll(data() / "Avatar" / "0");
    ASSERT_TRUE(avatar);
    ASSERT_TRUE(decodeAvatar(*avatar));
    EXPECT_TRUE(decodeAvatar(*avatar)->bMirror);
}
