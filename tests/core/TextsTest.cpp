// The text catalogue read from the baked tree: a language's own words, the English fallback, and
// an unknown identifier that shows as itself instead of failing.
#include "core/Texts.h"
#include "engine/AssetStore.h"

#include <gtest/gtest.h>

namespace bb {
namespace {

TEST(Texts, LanguagesFallBackToEnglishAndUnknownNamesShowThemselves) {
    engine::AssetStore assets(BB_ASSET_DIR);
    Texts texts;
    ASSERT_TRUE(texts.load(assets));
    EXPECT_EQ(texts.get("menu.reset", 0), "Reset");
    EXPECT_EQ(texts.get("menu.reset", 6), "Zurücksetzen");
    EXPECT_EQ(texts.get("menu.reset", 99), "Reset");
    EXPECT_EQ(texts.get("no.such.text", 3), "no.such.text");
    EXPECT_TRUE(texts.has("menu.reset", 10));
    EXPECT_FALSE(texts.has("no.such.text", 0));
}

TEST(Texts, AMissingTreeIsRefused) {
    engine::AssetStore assets(testing::TempDir() + "/no-such-tree");
    Texts texts;
    EXPECT_FALSE(texts.load(assets));
}

} // namespace
} // namespace bb
