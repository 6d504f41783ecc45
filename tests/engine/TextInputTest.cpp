// A text field keeps at most its length of a text, cut once between graphemes, however long the
// text set or typed into it, and draws what it keeps.
#include "TestApp.h"
#include "base/Utf8.h"
#include "engine/TextInput.h"
#include "support/LongTexts.h"

#include <gtest/gtest.h>

namespace bb::engine::test {
namespace {

using bb::test::LongText;

/// The app's limited fields: their boxes, text sizes and lengths.
struct Field {
    Vec2 size;
    // Canvas units, like the box: the tests pass both straight to setSize and setTextStyle, and
    // the engine's mapping turns them into pixels.
    float textSize;
};
constexpr Field kSceneTitle{{770, 104}, 58}; // 24 characters
constexpr Field kMovieTitle{{590, 120}, 52}; // 20 characters
constexpr Field kBubble{{320, 150}, 46};     // 40 characters

// Holds one app whose screen is a single field. Its constructor already runs a frame, so whatever
// the empty field needs drawn is done before a test takes its first count.
struct FieldScreen {
    TestApp app;
    TextInput* input = nullptr;

    // The builder captures the parameters by reference, so it may run only during the loadNow
    // below, not from a later load of "S". The check is an EXPECT because gtest's ASSERT macros
    // return from the function, which a constructor does not allow.
    FieldScreen(const Field& field, int limit) {
        app.engine().screens().registerScreen("S", [&](Screen& s) {
            Node& n = s.root().createChild("IF_Field");
            n.setSize(field.size);
            input = &n.add<TextInput>();
            input->setCharacterLimit(limit);
            input->setTextStyle(field.textSize, Color::black());
        });
        EXPECT_TRUE(app.engine().screens().loadNow("S"));
        app.frames(1);
    }
    long rasterised() { return app.platform().text().rasterizations(); }
};

// The cut is checked twice over: the kept text must equal the expected one, and the field must
// rasterise once for it, whether the input had a few hundred thousand bytes or five million.
TEST(TextInputLength, AnyLengthOfTextIsCutOnceBetweenGraphemesAndDrawn) {
    const std::size_t MB = 1 << 20;
    struct Case {
        Field field;
        LongText text;
    };
    const std::vector<Case> cases = {
        {kSceneTitle, {"1 MB Latin scene title", 24, 1 * MB, "", {"B", "u", "b", "l", "e", " "}}},
        {kMovieTitle, {"5 MB Latin movie title", 20, 5 * MB, "", {"a", "b", "c", " "}}},
        {kBubble, {"200 000 characters of a bubble", 40, 200000, "", {"H", "e", "l", "o", " ", "!"}}},
        {kBubble, {"Thai and emoji in a bubble", 40, 13000 * 3, "", {"กิ่", "น้ำ", "👍🏽", "ส", "วั", "ส", "ดี", "👨‍👩‍👧"}}},
        {kMovieTitle, {"joined families in a movie title", 20, 5 * MB, "a", {"👨‍👩‍👧‍👦"}}},
        {kSceneTitle, {"combining marks in a scene title", 24, 1 * MB, "", {"e\u0301", "o\u0308\u0323"}}},
        {kMovieTitle, {"flags in a movie title", 20, 1 * MB, "x", {"🇯🇵", "🇰🇷"}}},
        {kBubble, {"Chinese in a bubble", 40, 200000, "", {"你", "好", "。"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.what);
        // A fresh app for each case, so no texture cached by an earlier one can hide a
        // rasterisation.
        FieldScreen s(c.field, static_cast<int>(c.text.limit));
        auto [text, expected] = bb::test::makeLongText(c.text);
        const long before = s.rasterised();
        // The text is moved in and must not be read afterwards; only the expected string is
        // compared.
        s.input->setText(std::move(text));
        // No frame has run yet, so the cut must come from setText itself and not from drawing.
        EXPECT_EQ(s.input->text(), expected);
        s.app.frames(1);
        EXPECT_EQ(s.rasterised(), before + 1);
    }
}

// Unlike setText, typing adds to what the field holds, so the free places decide what gets in.
TEST(TextInputLength, TypingStopsAtTheLimitWithoutSplittingAGrapheme) {
    FieldScreen s(kSceneTitle, 24);
    s.input->focus();
    // A huge paste keeps what fits.
    std::string paste;
    while (paste.size() < (5u << 20)) paste += "Bubble Bloom ";
    s.input->typeText(paste);
    // The paste is plain ASCII, so 24 bytes are 24 characters: one whole "Bubble Bloom " of 13 and
    // the 11 of "Bubble Bloo".
    EXPECT_EQ(s.input->text(), paste.substr(0, 24));

    struct Step {
        const char* what;
        std::string start, typed, result;
    };
    // One place short of the limit. The limit counts code points: "e" with its mark takes two, 23
    // + 2 = 25 is over 24, and the pair stays out whole instead of leaving a bare "e".
    const std::string a23(23, 'a');
    const std::vector<Step> steps = {
        {"a mark typed apart joins its letter", "e", "\u0301", "e\u0301"},
        {"a letter and its mark that do not fit stay out", a23, "e\u0301", a23},
        {"an emoji and its skin tone that do not fit stay out", a23, "👍🏽", a23},
        {"a mark for a full field's last letter stays out", a23 + "b", "\u0301", a23 + "b"},
        {"what fits goes in up to the limit", a23, "bc", a23 + "b"},
    };
    for (const Step& step : steps) {
        // The same focused field serves all steps; setText replaces what the step before left.
        s.input->setText(step.start);
        s.input->typeText(step.typed);
        EXPECT_EQ(s.input->text(), step.result) << step.what;
    }
}

TEST(TextInputLook, OnlyATitleTooLongForItsFieldEndsInAnEllipsisAndEditingShowsItWhole) {
    struct Case {
        const char* what;
        std::string text;
        bool ellipsis;
    };
    // No text may exceed the 20 characters of the field, or setText would cut it and the length
    // compared at the end would differ. The ellipsis thus depends on width alone.
    const Case cases[] = {
        {"a short title", "Zoo", false},
        {"a whole Latin title", "Our Big Adventure Mo", false},
        {"wide letters", "WWWWWWWWWWWWWWWWWWWW", true},
        {"Japanese", "わたしたちのだいぼうけんのえいがだよね", true},
        {"a whole Cyrillic title", "Наше большое приключ", false},
    };
    FieldScreen s(kMovieTitle, 20);
    s.input->setPadding(34);
    s.input->setEllipsis(true);
    // Width left for letters, in pixels as the layout reports it: 590 - 2 * 34 = 522 units, times
    // the mapping's scale.
    const float inner = (kMovieTitle.size.x - 2 * 34) * s.app.engine().mapping().scale();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.input->setText(c.text);
        s.app.frames(1);
        const platform::TextLayout& shown = s.input->drawnLayout();
        // Must stop the test when it fails, as the lines below read the first line.
        ASSERT_EQ(shown.lines.size(), 1u);
        EXPECT_EQ(shown.ellipsized, c.ellipsis);
        EXPECT_EQ(shown.lines[0].text.back() == U'\u2026', c.ellipsis);
        EXPECT_LE(shown.width, inner + 1);
        // While the child edits it, the whole title shows, however small.
        s.input->focus();
        s.app.frames(1);
        EXPECT_FALSE(s.input->drawnLayout().ellipsized);
        // Both sides count code points, so a letter dropped while editing would show here.
        EXPECT_EQ(s.input->drawnLayout().lines[0].text.size(), utf8::length(c.text));
        // Editing switches the ellipsis off, so it has to end before the next case is drawn.
        s.input->endEdit();
    }
}

} // namespace
} // namespace bb::engine::test
