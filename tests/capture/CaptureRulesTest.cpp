// The capture rules that depend only on the build and the device: branches, the permission rule,
// names, the progress text, the saved messages and the share text, on the baked asset tree.
#include "capture/CaptureRules.h"
#include "capture/ShareText.h"
#include "core/Texts.h"
#include "engine/AssetStore.h"

#include <gtest/gtest.h>

namespace bb::capture {

using core::Texts;

namespace {

// Checks the rules that turn a market number and an sdk level into capture behaviour: the branch,
// the permission, the place named to the user and the share text. Both numbers are passed in as
// plain arguments, so one machine can walk through every platform's answers. Most tests run a
// table of cases through free functions. The tests of messages and languages also depend on the
// shared text table, which the fixture loads from the baked assets before the first of them runs,
// while the share test loads its links itself.
class CaptureRules : public ::testing::Test {
protected:
    // Runs once for the whole suite, and the tests only read the table it fills, so their order
    // does not matter. It must return void for ASSERT_TRUE to compile here.
    static void SetUpTestSuite() {
        engine::AssetStore assets(BB_ASSET_DIR);
        ASSERT_TRUE(Texts::shared().load(assets));
    }
};

TEST_F(CaptureRules, BranchAndPermissionByBuildAndAndroidLevel) {
    struct Case {
        int market, sdk;
        Branch branch;
        bool asksAtStart, withoutPermission;
    };
    // The rows sit on both sides of each boundary. From 28 to 29 the folder gives way to the
    // bridge, and from 32 to 33 the question at start goes away. Market 0 alone does not mean
    // Android: with sdk 0 it is the desktop.
    const Case cases[] = {
        {0, 28, Branch::AndroidFolder, true, false},
        {0, 29, Branch::AndroidBridge, true, false},
        {0, 32, Branch::AndroidBridge, true, false},
        {0, 33, Branch::AndroidBridge, false, true},
        {1, 33, Branch::AndroidBridge, false, false},  // only the Android store build skips the check
        {2, 0, Branch::Album, true, false},
        {0, 0, Branch::Desktop, false, false},
        {4, 0, Branch::Desktop, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("market " + std::to_string(c.market) + " sdk " + std::to_string(c.sdk));
        EXPECT_EQ(branchFor(c.market, c.sdk), c.branch);
        EXPECT_EQ(asksPermissionAtStart(c.market, c.sdk), c.asksAtStart);
        EXPECT_EQ(capturesWithoutPermission(c.market, c.sdk), c.withoutPermission);
    }
}

TEST_F(CaptureRules, NamesAreTheLocalTimeAndNeverRepeatInARun) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so month 0 must print as 01. The one-digit
    // values show that each field is padded to two digits.
    t.tm_year = 2026 - 1900, t.tm_mon = 0, t.tm_mday = 5, t.tm_hour = 7, t.tm_min = 3, t.tm_sec = 9;
    EXPECT_EQ(timeStampName(t), "20260105070309");
    // The namer remembers what it gave out, so one object has to serve the whole run. Repeats
    // within a second get _1, then _2, and a new second starts again without a suffix.
    MediaNamer names;
    EXPECT_EQ(names.next(t), "20260105070309");
    EXPECT_EQ(names.next(t), "20260105070309_1");
    EXPECT_EQ(names.next(t), "20260105070309_2");
    t.tm_sec = 10;
    EXPECT_EQ(names.next(t), "20260105070310");
}

TEST_F(CaptureRules, SharedStorageRootIsTheDataFolderCutBeforeAndroid) {
    EXPECT_EQ(sharedStorageRoot("/storage/emulated/0/Android/data/com.larkvane.bubblebloom/files"),
              std::filesystem::path("/storage/emulated/0"));
    // A path with no Android folder in it comes back whole.
    EXPECT_EQ(sharedStorageRoot("/home/kid/data"), std::filesystem::path("/home/kid/data"));
}

TEST_F(CaptureRules, ProgressIsTheCeilingOfItsPercent) {
    EXPECT_EQ(progressText(0), "0 %");
    EXPECT_EQ(progressText(0.001f), "1 %");
    EXPECT_EQ(progressText(0.29f), "29 %");
    EXPECT_EQ(progressText(0.505f), "51 %");
    EXPECT_EQ(progressText(1), "100 %");
    EXPECT_EQ(progressText(1.5f), "100 %");
}

TEST_F(CaptureRules, SavedMessagesNameThePlaceOfEachBranch) {
    // The desktop names the folder it was given; the devices name their own places.
    const std::string desktop = "Pictures \u203A BubbleBloom \u203A Movies";
    struct Case {
        Saved what;
        int market, sdk;
        std::string expected;
    };
    // Every row is handed the desktop place, which shows that the device branches ignore it. The
    // desktop rows repeat it unchanged, so a picture also names Movies here.
    const Case cases[] = {
        {Saved::Picture, 0, 28, "The captured image is saved in the following folder.\n\nBubbleBloom/Pictures"},
        {Saved::Movie, 0, 28, "The video file is saved in the following folder.\n\nBubbleBloom/Movies"},
        {Saved::Picture, 0, 29, "The captured image is saved in the following folder.\n\nPictures"},
        {Saved::Movie, 1, 33, "The video file is saved in the following folder.\n\nPictures"},
        {Saved::Picture, 2, 0, "The captured image is saved in the following album.\n\nBubbleBloom"},
        {Saved::Movie, 0, 0, "The video file is saved in the following folder.\n\n" + desktop},
        {Saved::Picture, 0, 0, "The captured image is saved in the following folder.\n\n" + desktop},
        // A movie exported from the studio goes where the GIFs go, with its own sentence.
        {Saved::Export, 0, 28, "Your movie is saved as a GIF in the following folder.\n\nBubbleBloom/Movies"},
        {Saved::Export, 0, 29, "Your movie is saved as a GIF in the following folder.\n\nPictures"},
        {Saved::Export, 2, 0, "Your movie is saved as a GIF in the following album.\n\nBubbleBloom"},
        {Saved::Export, 0, 0, "Your movie is saved as a GIF in the following folder.\n\n" + desktop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(savedMessage(c.what, 0, c.market, c.sdk, desktop), c.expected) << c.market << " " << c.sdk;
    EXPECT_EQ(std::string(galleryFolder(Saved::Picture)), "BubbleBloom/Pictures");
    EXPECT_EQ(std::string(galleryFolder(Saved::Export)), "BubbleBloom/Movies");
    // The place stays the same in every language; the sentence is the language's own.
    std::string german = savedMessage(Saved::Movie, 6, 2, 0, desktop);
    // Language 6 changes only the sentence. Market 2 still names its album.
    EXPECT_EQ(german, "Die Videodatei wurde im folgenden Album gespeichert.\n\nBubbleBloom");
}

TEST_F(CaptureRules, TheDesktopNamesItsFolderAsAFileManagerShowsItAndLinksToItWhole) {
    struct Case {
        const char* whole;
        const char* folder;
        const char* readable;
        const char* link;
    };
    // The readable form is the given folder plus the one directory above it, so
    // /data/#1/BubbleBloom gives two parts. The link keeps the whole path and escapes it byte by
    // byte in UTF-8: á becomes %C3%A1, and # becomes %23 because a bare one would start a
    // fragment. A "." step is dropped from both forms, but a trailing slash survives only in the
    // link.
    const Case cases[] = {
        {"/home/kid/Pictures/BubbleBloom/Movies", "BubbleBloom/Movies", "Pictures \u203A BubbleBloom \u203A Movies",
         "file:///home/kid/Pictures/BubbleBloom/Movies"},
        // The Pictures folder keeps the name the desktop gave it, in the user's language.
        {"/home/ana/Imágenes/BubbleBloom/Pictures", "BubbleBloom/Pictures", "Imágenes \u203A BubbleBloom \u203A Pictures",
         "file:///home/ana/Im%C3%A1genes/BubbleBloom/Pictures"},
        {"/home/kid/My Pictures/./BubbleBloom/Pictures/", "BubbleBloom/Pictures",
         "My Pictures \u203A BubbleBloom \u203A Pictures", "file:///home/kid/My%20Pictures/BubbleBloom/Pictures/"},
        {"/data/#1/BubbleBloom", "BubbleBloom", "#1 \u203A BubbleBloom", "file:///data/%231/BubbleBloom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whole);
        EXPECT_EQ(readablePlace(c.whole, c.folder), c.readable);
        EXPECT_EQ(folderLink(c.whole), c.link);
    }
}

TEST_F(CaptureRules, EveryLanguageHasEveryCaptureText) {
    for (const std::string& id : Texts::shared().identifiers()) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        if (id.rfind("capture.", 0) != 0) continue;
        for (int language = 0; language < Texts::shared().languageCount(); ++language)
            EXPECT_TRUE(Texts::shared().has(id, language)) << id << " in " << Texts::shared().code(language);
    }
}

TEST_F(CaptureRules, ShareTextByMarketAndLanguage) {
    engine::AssetStore assets(BB_ASSET_DIR);
    ShareLinks links = ShareLinks::load(assets);
    const std::string android = "https://play.google.com/store/apps/details?id=com.larkvane.bubblebloom";
    struct Case {
        int language, market;
        std::string text;
    };
    // The language picks the hashtag and the market picks the link. For markets 1 and 2 the
    // language also picks the storefront, such as jp for 1 and de for 6, while language 0 has no
    // country part. Markets 3 and 7 have no link, and then the line break goes too. Language 42 is
    // outside the table and gets the text of language 0.
    const Case cases[] = {
        {0, 0, "#BubbleBloom\n" + android},
        {1, 0, "#バブルブルーム\n" + android},
        {0, 1, "#BubbleBloom\nhttps://apps.apple.com/app/bubble-bloom/id000000002"},
        {1, 2, "#バブルブルーム\nhttps://apps.apple.com/jp/app/bubble-bloom/id000000002"},
        {6, 2, "#BubbleBloom\nhttps://apps.apple.com/de/app/bubble-bloom/id000000002"},
        {8, 2, "#FlorDeBolhas\nhttps://apps.apple.com/br/app/bubble-bloom/id000000002"},
        {11, 1, "#VườnBongBóng\nhttps://apps.apple.com/vn/app/bubble-bloom/id000000002"},
        {9, 3, "#ПузырьковыйСад"},
        {5, 7, "#BubbleBloom"},
        {42, 0, "#BubbleBloom\n" + android},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shareText(links, c.language, c.market), c.text) << "language " << c.language << " market " << c.market;
}

} // namespace
} // namespace bb::capture
