// Cutting a text to a field's length: the cut keeps whole graphemes (a letter with its marks, a
// Thai syllable's vowel and tone marks, an emoji with its modifier or its joined family, a flag),
// never more code points than the limit, and it costs what the limit costs, not the text.
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace bb;

namespace {

struct LongText {
    const char* what;
    std::size_t limit;          // the field's limit, in code points
    std::size_t bytes;          // the text is at least this long
    std::string lead;           // written once, before the graphemes repeat
    std::vector<std::string> graphemes; // repeated in turn; each one is a single grapheme
};

// The text and the prefix a cut must give: as many whole graphemes as the limit holds.
std::pair<std::string, std::string> make(const LongText& c) {
    std::string text = c.lead, expected;
    std::size_t used = utf8::length(c.lead);
    bool full = used > c.limit;
    if (!full) expected = c.lead;
    for (std::size_t k = 0; text.size() < c.bytes; ++k) {
        const std::string& g = c.graphemes[k % c.graphemes.size()];
        text += g;
        if (full) continue;
        used += utf8::length(g);
        if (used > c.limit) full = true;
        else expected += g;
    }
    return {text, expected};
}

TEST(Utf8Cut, LongTextsAreCutToTheLimitBetweenGraphemes) {
    const std::size_t MB = 1 << 20;
    const std::vector<LongText> cases = {
        {"scene title, Latin", 24, 1 * MB, "", {"a", "b", " "}},
        {"scene title, Thai syllables with vowel and tone marks", 24, 5 * MB, "", {"กิ่", "น้ำ", "ก"}},
        {"movie title, skin tones and a joined family", 20, 5 * MB, "", {"👍🏽", "👨‍👩‍👧‍👦"}},
        {"bubble, joined families only", 40, 200000, "", {"👨‍👩‍👧‍👦"}},
        {"scene title, combining marks", 24, 1 * MB, "", {"e\u0301", "a\u0308\u0323"}},
        {"movie title, flags after one letter", 20, 1 * MB, "a", {"🇯🇵", "🇰🇷"}},
        {"bubble, hearts with a variation selector", 40, 200000, "", {"❤️", "a"}},
        {"movie title, Chinese and Japanese", 20, 5 * MB, "", {"漢", "字", "。", "す"}},
        {"movie title, Korean from jamo", 20, 1 * MB, "", {"\u1112\u1161\u11AB"}},
        {"bubble, a text shorter than the field", 40, 30, "", {"ab", "\xff"}},
        {"malformed bytes, one code point each", 5, 1000, "aaa", {"\xff"}},
        {"a letter whose mark lies past the limit", 1, 10, "", {"e\u0301"}},
        {"no room at all", 0, 10, "", {"a"}},
    };
    for (const LongText& c : cases) {
        auto [text, expected] = make(c);
        std::string cut = utf8::cutToLength(text, c.limit);
        EXPECT_EQ(cut, expected) << c.what;
        EXPECT_LE(utf8::length(cut), c.limit) << c.what;
        EXPECT_EQ(utf8::cutLengthBytes(text, c.limit), cut.size()) << c.what;
    }
}

} // namespace
