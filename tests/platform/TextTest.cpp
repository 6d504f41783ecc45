#include "Headless.h"
#include "platform/sdl/SdlText.h"

#include <gtest/gtest.h>

#include <cmath>

using bb::Picture;
using bb::platform::TextAlign;
using bb::platform::TextStyle;

namespace {

/// Columns that hold any ink, as [first, last]; {-1, -1} for none.
struct Span {
    int first, last;
};

Span inkColumns(const Picture& p, int y0, int y1) {
    int first = -1, last = -1;
    for (int x = 0; x < p.width; ++x)
        for (int y = y0; y < y1; ++y)
            if (p.pixel(x, y)[3] > 64) {
                if (first < 0) first = x;
                last = x;
            }
    return {first, last};
}

int solidPixels(const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) n += p.pixel(x, y)[3] == 255;
    return n;
}

class TextTest : public ::testing::Test {
protected:
    bb::test::TempDir dir;
    std::unique_ptr<bb::platform::Platform> platform = bb::test::headless(dir);
    bb::platform::TextRasterizer& text = platform->text();
};

TEST_F(TextTest, TheNotoFontsAreFound) {
    for (const auto& f : static_cast<bb::platform::sdl::SdlText&>(text).fontFiles()) EXPECT_FALSE(f.empty());
}

TEST_F(TextTest, EveryScriptOfTheAppDraws) {
    struct Sample {
        const char* language;
        const char* text;
    };
    const Sample samples[] = {
        {"English", "Hello, Bubble Bloom!"}, {"Japanese", "こんにちは、世界"}, {"Korean", "안녕하세요"},
        {"Thai", "สวัสดีครับ"},               {"Russian", "Привет, мир"},     {"Vietnamese", "Xin chào thế giới"},
        {"Simplified Chinese", "设置语言"},  {"Traditional Chinese", "設定語言"},
    };
    TextStyle style;
    style.size = 32;
    style.color = {1, 0.5f, 0, 1};
    for (const auto& s : samples) {
        SCOPED_TRACE(s.language);
        Picture p = text.render(s.text, style);
        ASSERT_FALSE(p.empty());
        EXPECT_GT(p.width, 32 * 2);
        EXPECT_GT(p.height, 32);
        EXPECT_LT(p.height, 32 * 2);
        // Glyphs are really there (not boxes of a missing font, which would be few and thin).
        EXPECT_GT(solidPixels(p), 100);
        const auto* ink = p.pixel(0, 0);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.pixel(x, y)[3] == 255) ink = p.pixel(x, y);
        EXPECT_EQ(ink[0], 255);
        EXPECT_EQ(ink[1], 128);
        EXPECT_EQ(ink[2], 0);
    }
}

TEST_F(TextTest, LinesBreakAtNewlinesAndWrapWithinTheWidth) {
    TextStyle style;
    style.size = 20;
    const int oneLine = text.render("Settings", style).height;
    const int lineStep = static_cast<int>(std::lround(20 * style.lineSpacing));

    EXPECT_EQ(text.render("Music\nSound", style).height, oneLine + lineStep);
    EXPECT_EQ(text.render("Music\n\nSound", style).height, oneLine + 2 * lineStep);

    struct Case {
        const char* what;
        const char* text;
    };
    const Case wrapped[] = {
        {"words", "The quick brown fox jumps over the lazy dog and keeps on running"},
        {"Japanese", "むかしむかしあるところにおじいさんとおばあさんがすんでいました"},
        {"Thai", "กาลครั้งหนึ่งนานมาแล้วมีเจ้าหญิงองค์หนึ่งอาศัยอยู่ในปราสาท"},
        {"one long word", "Supercalifragilisticexpialidociousness"},
    };
    style.wrapWidth = 150;
    for (const auto& c : wrapped) {
        SCOPED_TRACE(c.what);
        Picture p = text.render(c.text, style);
        EXPECT_LE(p.width, 150);
        EXPECT_GE(p.height, oneLine + 2 * lineStep);
    }
}

TEST_F(TextTest, AlignmentPlacesShortLinesInsideTheWidest) {
    TextStyle style;
    style.size = 20;
    const int split = 20; // the first line lies well above this row
    style.align = TextAlign::Left;
    Picture left = text.render("Hi\nA much longer line", style);
    style.align = TextAlign::Right;
    Picture right = text.render("Hi\nA much longer line", style);
    style.align = TextAlign::Center;
    Picture center = text.render("Hi\nA much longer line", style);

    auto l = inkColumns(left, 0, split), r = inkColumns(right, 0, split), c = inkColumns(center, 0, split);
    EXPECT_LT(l.first, 4);
    EXPECT_GT(r.last, right.width - 4);
    EXPECT_NEAR((c.first + c.last) / 2.0, center.width / 2.0, 3);
}

TEST_F(TextTest, AnOutlineSurroundsTheText) {
    TextStyle style;
    style.size = 24;
    style.color = bb::Color::white();
    Picture plain = text.render("Bloom", style);
    style.outlineColor = bb::Color::black();
    style.outlineWidth = 3;
    Picture outlined = text.render("Bloom", style);
    EXPECT_EQ(outlined.width, plain.width + 6);
    EXPECT_EQ(outlined.height, plain.height + 6);

    int white = 0, black = 0;
    for (int y = 0; y < outlined.height; ++y)
        for (int x = 0; x < outlined.width; ++x) {
            const auto* px = outlined.pixel(x, y);
            if (px[3] < 255) continue;
            if (px[0] == 255) ++white;
            if (px[0] == 0) ++black;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(black, 50);
}

TEST_F(TextTest, NothingToDrawGivesAnEmptyPicture) {
    TextStyle style;
    EXPECT_TRUE(text.render("", style).empty());
    EXPECT_TRUE(text.render("\n", style).empty());
    EXPECT_TRUE(text.render("\xee\x80\x80", style).empty()); // a private-use character no font has
    EXPECT_FALSE(text.render("a\xee\x80\x80" "b", style).empty());
}

} // namespace
