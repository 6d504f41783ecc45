/*
 * Checks text drawing and line layout with real fonts on a headless platform. The first tests
 * render strings to pictures and measure size, ink and colour; the later ones call layout and
 * study its lines, since each line records the code point where it starts in the source. Those
 * starts are compared with word boundaries, or with lists of words that must stay whole, over many
 * box widths so that the line end falls in many places. The last test follows a layout into
 * rasterize and counts how much text was shaped on the way.
 */
#include "Headless.h"
#include "base/Utf8.h"
#include "platform/LineBreaks.h"
#include "platform/sdl/SdlText.h"

#include <gtest/gtest.h>

#include <cmath>

using bb::Picture;
using bb::platform::TextAlign;
using bb::platform::TextBox;
using bb::platform::TextLayout;
using bb::platform::TextStyle;

namespace {

/// Columns that hold any ink, as [first, last]; {-1, -1} for none.
struct Span {
    int first, last;
};

// Scans columns from left to right, so the first hit sets first and the latest one leaves last.
// Rows run from y0 up to but not including y1, and y1 must not exceed the picture's height. Alpha
// of 64 or less is taken as a faint edge, not ink.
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
    // The order matters: members are built from top to bottom and destroyed in reverse, so the
    // platform is gone before its folder, and the reference to its rasterizer is taken once the
    // platform exists.
    bb::test::TempDir dir;
    std::unique_ptr<bb::platform::Platform> platform = bb::test::headless(dir);
    bb::platform::TextRasterizer& text = platform->text();
};

TEST_F(TextTest, TheNotoFontsAreFound) {
    // The cast is unchecked, so it holds only while the headless platform's rasterizer is an
    // SdlText.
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
        // At size 32, a height between 32 and 64 means a single line, and a width over 64 means
        // more than a couple of glyphs.
        EXPECT_GT(p.width, 32 * 2);
        EXPECT_GT(p.height, 32);
        EXPECT_LT(p.height, 32 * 2);
        // Glyphs are really there (not boxes of a missing font, which would be few and thin).
        EXPECT_GT(solidPixels(p), 100);
        // Picks a fully opaque pixel, because the soft edges of glyphs need not show the plain
        // colour. The style's 0.5 green is 127.5 of 255 and comes out as 128.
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
    // A picture of n lines is one line's height plus n - 1 steps, and a step is the font size
    // times the spacing, rounded. A spacing of 1.2, for example, would give 24 pixels.
    const int lineStep = static_cast<int>(std::lround(20 * style.lineSpacing));

    EXPECT_EQ(text.render("Music\nSound", style).height, oneLine + lineStep);
    // The empty line between the two newlines takes a full step of its own.
    EXPECT_EQ(text.render("Music\n\nSound", style).height, oneLine + 2 * lineStep);

    struct Case {
        const char* what;
        const char* text;
    };
    const Case wrapped[] = {
        {"words", "The quick brown fox jumps over the lazy dog and keeps on running"},
        {"Japanese", "むかしむかしあるところにおじいさんとおばあさんがすんでいました"},
        {"Thai", "กาลครั้งหนึ่งนานมาแล้วมีเจ้าหญิงองค์หนึ่งอาศัยอยู่ในปราสาท"},
    };
    style.wrapWidth = 150;
    for (const auto& c : wrapped) {
        SCOPED_TRACE(c.what);
        Picture p = text.render(c.text, style);
        EXPECT_LE(p.width, 150);
        // Two steps more than one line means at least three lines. The Japanese and Thai samples
        // have no spaces, so their breaks must come from the characters or words themselves.
        EXPECT_GE(p.height, oneLine + 2 * lineStep);
    }
    // A word wider than the line is not cut: it is drawn smaller.
    Picture word = text.render("Supercalifragilisticexpialidociousness", style);
    EXPECT_LE(word.width, 150);
    EXPECT_LT(word.height, oneLine);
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

    // The rows above the split hold just the short "Hi", so the spans show where that line was
    // placed within the width set by the longer one.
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
    // An outline of 3 pixels adds 3 on each side, so 6 to both width and height.
    EXPECT_EQ(outlined.width, plain.width + 6);
    EXPECT_EQ(outlined.height, plain.height + 6);

    int white = 0, black = 0;
    for (int y = 0; y < outlined.height; ++y)
        for (int x = 0; x < outlined.width; ++x) {
            const auto* px = outlined.pixel(x, y);
            // Pixels that are not fully opaque are left out. Both colours are greys, so the red
            // channel alone tells fill from outline, and blended pixels count as neither.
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
    // A character without a glyph is passed over while its neighbours are still drawn. The literal
    // is split because "b" is a hex digit and would otherwise be read as part of the \x80 escape.
    EXPECT_FALSE(text.render("a\xee\x80\x80" "b", style).empty());
}

// Gives one element per code point. A line's start counts code points too, so it can index this
// string directly, which would go wrong in UTF-8, where a Thai letter takes three bytes.
std::u32string decode(const std::string& s) {
    auto v = bb::utf8::decode(s);
    return std::u32string(v.begin(), v.end());
}

std::string encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) bb::utf8::append(out, c);
    return out;
}

/// Chinese and Japanese break between any two of their characters (but for the punctuation rules).
bool isCjk(char32_t c) {
    // Korean and Thai letters lie outside these ranges, so their line starts are held to the word
    // boundaries.
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

/// The line starts that fall inside a word of the text.
std::vector<std::u32string> breaksInsideWords(const std::string& utf8, const TextLayout& layout) {
    std::u32string all = decode(utf8);
    auto words = bb::platform::wordBoundaries(all);
    std::vector<std::u32string> bad;
    // The first line is skipped because it starts the text and follows no break.
    for (std::size_t i = 1; i < layout.lines.size(); ++i) {
        std::size_t at = layout.lines[i].start;
        // A start after a newline or space is between words by definition. The test for 0 comes
        // first because the others read the character before it.
        if (at == 0 || all[at - 1] == U'\n' || all[at - 1] == U' ') continue;
        // Breaks between two such characters are accepted without asking for a boundary, so this
        // helper does not notice a Japanese or Chinese word that was cut. The test with the word
        // lists does.
        if (isCjk(all[at - 1]) && isCjk(all[at])) continue;
        // The binary search needs the boundaries in ascending order.
        if (!std::binary_search(words.begin(), words.end(), at)) bad.push_back(layout.lines[i].text);
    }
    return bad;
}

TEST_F(TextTest, ALabelShrinksOnItsLineBeforeItWrapsAndNeverCutsAWord) {
    struct Case {
        const char* what;
        const char* text;
        TextBox box;
        std::size_t lines; // expected number of lines
    };
    // A button's label box (190 x 110 at 44 pixels) and a title box; floors at 60 %.
    const Case cases[] = {
        {"French save", "Enregistrer", {190, 110, true, 26.4f}, 1},
        {"French delete", "Supprimer", {190, 110, true, 26.4f}, 1},
        {"German save", "Speichern", {190, 110, true, 26.4f}, 1},
        {"Russian save", "Сохранить", {190, 110, true, 26.4f}, 1},
        {"Thai save avatar", "บันทึกอวาตาร์", {190, 110, true, 26.4f}, 1},
        {"title that must wrap", "Salon de toilettage de poche pour animaux", {460, 140, true, 26.4f}, 2},
        {"one line that fits", "Play", {190, 110, true, 26.4f}, 1},
    };
    TextStyle style;
    style.size = 44;
    style.bold = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextLayout l = text.layout(c.text, style, c.box);
        ASSERT_FALSE(l.empty());
        EXPECT_TRUE(l.fits);
        EXPECT_FALSE(l.wordBroken);
        EXPECT_LE(l.width, c.box.width);
        EXPECT_LE(l.height, c.box.height);
        EXPECT_EQ(l.lines.size(), c.lines);
        // Shrinking may lower the size from the style's 44 but nothing raises it. One-line labels
        // must stay at 26 or more, just under the box's floor of 26.4, which leaves room for a
        // size in whole pixels.
        EXPECT_LE(l.size, 44);
        if (c.lines == 1) {
            EXPECT_GE(l.size, 26);
        }
        EXPECT_TRUE(breaksInsideWords(c.text, l).empty());
    }
}

TEST_F(TextTest, LinesBreakBetweenWordsInEveryScript) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"Thai", "ชุดนี้ยังไม่ได้บันทึกอวาตาร์ กดปุ่มบันทึกอวาตาร์เพื่อเก็บไว้ในตู้ของคุณ"},
        {"Japanese", "保存していないデータは消えてしまいます。リセットしますか？"},
        {"Chinese", "未保存的数据将会丢失。要重新开始吗？"},
        {"Korean", "저장하지 않은 데이터는 사라집니다. 다시 시작할까요?"},
        {"German", "Nicht gespeicherte Daten gehen verloren. Möchtest du neu beginnen?"},
        {"Russian", "Несохранённые данные будут потеряны. Начать заново?"},
    };
    TextStyle style;
    style.size = 40;
    for (int width : {260, 420, 700}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(width));
            // A height of 0 sets no limit, so the text may take as many lines as it needs.
            TextLayout l = text.layout(c.text, style, TextBox{width, 0, true, 0});
            EXPECT_GE(l.lines.size(), width < 700 ? 2u : 1u);
            EXPECT_LE(l.width, width);
            auto bad = breaksInsideWords(c.text, l);
            EXPECT_TRUE(bad.empty()) << "a line starts inside a word: " << encode(bad.empty() ? U"" : bad[0]);
            // Closing marks never start a line.
            for (const auto& line : l.lines)
                if (!line.text.empty()) {
                    // Finding nothing means the line does not begin with one of these marks. Empty
                    // lines are skipped because they have no first character.
                    EXPECT_EQ(std::u32string(U"。、？！）」").find(line.text[0]), std::u32string::npos);
                }
        }
    }
}

TEST_F(TextTest, WordsOfScriptsWithoutSpacesStayWholeWhereverTheLineEnds) {
    struct Case {
        const char* text;
        std::vector<const char*> words; // none of these may be cut by a line's end
        // Below this width a listed word might have to be cut, and the test would fail for a break
        // that is allowed.
        int narrowest;                  // the narrowest box tried: the longest word fits it
    };
    const Case cases[] = {
        {"ถ้าอยากใช้อวาตาร์นี้ในตกแต่งฉากหลัง ต้องบันทึกอวาตาร์ก่อนนะ", {"อวาตาร์", "บันทึก", "ตกแต่ง", "ก่อน", "ฉากหลัง"}, 120},
        {"แตะปุ่ม '+' เพื่อไปที่ตกแต่งอวาตาร์", {"ตกแต่ง", "อวาตาร์", "เพื่อ"}, 120},
        {"แต่ใช้ได้เฉพาะอวาตาร์ที่บันทึกไว้ในตกแต่งอวาตาร์เท่านั้น", {"เฉพาะ", "อวาตาร์", "บันทึก", "ตกแต่ง", "เท่านั้น"}, 120},
        {"ลากอวาตาร์หรือไอเทมที่อยากลบไปวางที่ถังขยะ", {"ลาก", "อวาตาร์", "ไอเทม", "ถังขยะ"}, 120},
        {"ภาพหน้าจอจะบันทึกเป็น png และวิดีโอเป็น gif", {"บันทึก", "หน้าจอ", "วิดีโอ"}, 120},
        {"ต้องการเริ่มโหมดสตูดิโอไหม", {"สตูดิโอ", "โหมด", "เริ่ม"}, 120},
        {"แตะปุ่มหมวดหมู่ที่เลือกอยู่อีกครั้งเพื่อกลับไปยังตำแหน่งเดิม", {"หมวดหมู่", "ตำแหน่ง", "เลือก"}, 160},
        // Japanese: katakana words, and the kana that close a phrase stay with it.
        {"今えらんでいるカテゴリーボタンをもう一度タップすると、元の位置にもどります。",
         {"カテゴリー", "ボタンを", "タップすると、", "もう一度", "位置に", "えらんでいる"}, 300},
        {"置いたアイテムをタップすると、左側にレイヤー変更とミラーのメニューが出ます。",
         {"アイテムを", "タップすると、", "レイヤー", "ミラーの", "メニューが", "出ます。"}, 300},
        {"スクリーンショットはpng、動画はgifで、次のフォルダに保存されます：",
         {"スクリーン", "ショット", "フォルダに", "保存されます"}, 280},
        {"ふきだしを動かしたいときは、ドラッグしてね。", {"ふきだしを", "ドラッグ", "とき"}, 220},
        // Chinese: between the words of the dictionary.
        {"再次点击当前选中的分类按钮，就能回到原来的位置。", {"再次", "当前", "分类", "按钮", "回到", "原来", "位置"}, 120},
        {"拖放衣服和物品，就能装扮角色。", {"拖放", "衣服", "物品", "装扮", "角色"}, 120},
        {"點擊目前選取的分類按鈕，就能回到原來的位置。", {"目前", "分類", "按鈕", "回到", "原來", "位置"}, 120},
    };
    TextStyle style;
    style.size = 40;
    for (const auto& c : cases) {
        const std::u32string all = decode(c.text);
        // Small steps move the line end through the text: from 120 to 700 by 20 makes 30 layouts
        // for one sample.
        for (int width = c.narrowest; width <= 700; width += 20) {
            TextLayout l = text.layout(c.text, style, TextBox{width, 0, true, 0});
            for (std::size_t i = 1; i < l.lines.size(); ++i) {
                const std::size_t at = l.lines[i].start;
                for (const char* w : c.words) {
                    const std::u32string word = decode(w);
                    // Looks at every place where the word occurs. For a word of 4 characters found
                    // at 3, a line starting at 4, 5 or 6 cuts it, while 3 starts with it and 7
                    // follows it.
                    for (std::size_t k = all.find(word); k != std::u32string::npos; k = all.find(word, k + 1))
                        EXPECT_FALSE(at > k && at < k + word.size())
                            << encode(l.lines[i - 1].text) << " / " << encode(l.lines[i].text) << " cuts " << w
                            << " at " << width;
                }
            }
        }
    }
}

TEST_F(TextTest, AWordWiderThanItsLineBreaksBetweenItsCharactersAtFullSize) {
    struct Case {
        const char* text;
        int width;
    };
    // Each has one word wider than the box at 40 pixels; a typed speech bubble can be that narrow.
    const Case cases[] = {
        {"スクリーンショットをとる", 200},
        {"カテゴリーボタン", 160},
        {"สตูดิโอสตูดิโอ", 120},
    };
    TextStyle style;
    style.size = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout l = text.layout(c.text, style, TextBox{c.width, 0, true, 0});
        // The size stays at 40 and the word is split instead, unlike in render with a wrap width,
        // which draws such a word smaller. The result still counts as fitting.
        EXPECT_EQ(l.size, 40);
        EXPECT_TRUE(l.fits);
        EXPECT_LE(l.width, c.width);
        EXPECT_GE(l.lines.size(), 2u);
    }
}

TEST_F(TextTest, AThaiParagraphDoesNotEndInOneShortWord) {
    const char* const paragraphs[] = {
        "ลากและวางเสื้อผ้าและไอเทมเพื่อแต่งอวาตาร์ได้ตามใจชอบ",
        "แตะปุ่มหมวดหมู่ที่เลือกอยู่อีกครั้งเพื่อกลับไปยังตำแหน่งเดิม",
        "แต่ใช้ได้เฉพาะอวาตาร์ที่บันทึกไว้ในตกแต่งอวาตาร์เท่านั้น",
        "ถ้าอยากย้ายลูกโป่งคำพูด ให้ลากไปได้เลย",
    };
    TextStyle style;
    style.size = 40;
    int checked = 0;
    for (const char* p : paragraphs) {
        const std::u32string all = decode(p);
        const auto words = bb::platform::wordBoundaries(all);
        for (int width = 200; width <= 800; width += 10) {
            TextLayout l = text.layout(p, style, TextBox{width, 0, true, 0});
            // A text on one line has no last line to judge.
            if (l.lines.size() < 2) continue;
            ++checked;
            // Words inside a line: none when it holds one word.
            auto wordsIn = [&](const bb::platform::TextLine& line) {
                const std::size_t end = line.start + line.text.size();
                // Counts the boundaries strictly inside the line, one fewer than its words. A line
                // from 10 to 18 with boundaries at 10, 14 and 18 gives 1, so it holds two words; a
                // single word gives 0.
                return std::count_if(words.begin(), words.end(), [&](std::size_t k) { return k > line.start && k < end; });
            };
            const bb::platform::TextLine& last = l.lines.back();
            // Where the line before holds one word too, there is nothing to bring down.
            if (wordsIn(l.lines[l.lines.size() - 2]) == 0) continue;
            // The last line passes with two words or more, or with one word that fills at least
            // half the width, such as 150 pixels in a box of 300.
            EXPECT_TRUE(wordsIn(last) > 0 || last.width >= width / 2)
                << encode(l.lines[l.lines.size() - 2].text) << " / " << encode(last.text) << " at " << width;
        }
    }
    // Widths that give one line are skipped, so without this count the test would pass even if
    // wrapping stopped and nothing was compared.
    EXPECT_GT(checked, 50);
}

TEST_F(TextTest, AJapaneseParagraphDoesNotEndInALoneShortLine) {
    TextStyle style;
    style.size = 48;
    style.bold = true;
    const std::string question = "保存していないデータは消えてしまいます。";
    // Find widths where greedy filling would leave the last two characters alone.
    int checked = 0;
    for (int width = 300; width <= 900; width += 10) {
        TextLayout l = text.layout(question, style, TextBox{width, 0, true, 0});
        if (l.lines.size() < 2) continue;
        ++checked;
        SCOPED_TRACE(width);
        // "ます。" may close a paragraph whose last phrase is wider than the line; "す。" may not.
        EXPECT_GT(l.lines.back().text.size(), 2u) << encode(l.lines.back().text);
    }
    // Makes sure that enough of the 61 widths wrapped for the check above to mean something.
    EXPECT_GT(checked, 10);
}

TEST_F(TextTest, ATextThatDoesNotFitAtAnySizeIsMarked) {
    TextStyle style;
    style.size = 40;
    TextLayout l = text.layout("Unbreakablewordthatcannotfitanywhere", style, TextBox{20, 10, true, 24});
    // Either outcome is accepted: the word was broken to get it in, or the text is reported as not
    // fitting.
    EXPECT_TRUE(l.wordBroken || !l.fits);
    // The size drops to 4 or less although the box names 24, so that floor is not a hard lower
    // bound when the text cannot fit.
    EXPECT_LE(l.size, 4);
}

} // namespace

namespace {

TEST_F(TextTest, ATextFarLongerThanItsBoxIsShapedOnlyAsFarAsTheBoxCouldShowIt) {
    struct Case {
        const char* what;
        std::string unit; // repeated to 5 MB
    };
    const Case cases[] = {
        {"Latin words", "Hello world! "},
        {"one endless word", "a"},
        {"Thai and emoji", "สวัสดีครับ👍🏽 น้ำกิ่ 👨‍👩‍👧 "},
        {"Chinese", "你好世界。"},
        {"combining marks", "e\u0301o\u0308\u0323 "},
        {"lines", "Hi\n"},
    };
    // A speech bubble's box at a phone's size.
    TextStyle style;
    style.size = 46;
    const TextBox box{320, 150, true, 27.6f};
    // The limit comes from the style and the box alone, not from the text, so it is the same for
    // each case below.
    const std::size_t bound = bb::platform::shownCodePointsAtMost(style, box);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string s;
        while (s.size() < (5u << 20)) s += c.unit;
        // The counter keeps running across calls, so the work of one layout is the difference
        // between two readings.
        const long before = text.shapedCodePoints();
        TextLayout l = text.layout(s, style, box);
        ASSERT_FALSE(l.empty());
        EXPECT_FALSE(l.fits);
        // The layout holds just the part that was kept and says so through this flag, while its
        // height still respects the box.
        EXPECT_TRUE(l.cut);
        EXPECT_LE(l.height, box.height);
        // The text is shaped a few times over what the box can show, never as a whole.
        EXPECT_LE(text.shapedCodePoints() - before, static_cast<long>(8 * bound));
        auto pictures = text.rasterize(l, style);
        // Rasterizing works from the shortened layout, so the picture is as high as the lines
        // kept, not as high as the full text would be.
        EXPECT_EQ(pictures.fill.height, l.height);
    }
}

} // namespace
