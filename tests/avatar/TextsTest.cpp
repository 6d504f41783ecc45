// The avatar tutorial's pages name texts that the English catalogue has, so no page shows an
// identifier instead of words; a page without a second text leaves that line blank.
#include "core/Texts.h"
#include "engine/AssetStore.h"
#include "tutorial/AvatarTutorialPages.h"

#include <gtest/gtest.h>

namespace bb {

using core::Texts;

namespace {

TEST(AvatarTutorialTexts, EveryPageNamesTextsOfTheCatalogue) {
    engine::AssetStore assets(BB_ASSET_DIR);
    Texts texts;
    ASSERT_TRUE(texts.load(assets));
    int blank = 0;
    for (const tutorial::TutorialPage& page : tutorial::kAvatarPages) {
        EXPECT_TRUE(texts.has(page.title, 0)) << page.title;
        EXPECT_TRUE(texts.has(page.text1, 0)) << page.text1;
        if (page.text2.empty()) ++blank;
        else EXPECT_TRUE(texts.has(page.text2, 0)) << page.text2;
    }
    EXPECT_EQ(blank, 2);  // the scroll and mirror pages
}

} // namespace
} // namespace bb
