#include "platform/LineBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace bb::platform {
namespace {

enum class Kind { Line, Word };

bool isHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

// Making an iterator loads its rules and dictionaries; each thread keeps one of each kind.
icu::BreakIterator* iterator(Kind kind) {
    thread_local std::unique_ptr<icu::BreakIterator> line, word;
    auto& slot = kind == Kind::Line ? line : word;
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale& root = icu::Locale::getRoot();
        slot.reset(kind == Kind::Line ? icu::BreakIterator::createLineInstance(root, status)
                                      : icu::BreakIterator::createWordInstance(root, status));
        if (U_FAILURE(status)) slot.reset();
    }
    return slot.get();
}

std::vector<std::size_t> icuBoundaries(const std::u32string& text, Kind kind) {
    std::vector<std::size_t> out;
    if (text.empty()) return out;
    icu::UnicodeString u = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                                        static_cast<int32_t>(text.size()));
    // UTF-16 offset -> index of the character (surrogate pairs count once).
    std::vector<std::size_t> index(static_cast<std::size_t>(u.length()) + 1, 0);
    std::size_t k = 0;
    for (int32_t i = 0; i < u.length(); ++k) {
        int32_t next = u.moveIndex32(i, 1);
        for (int32_t j = i; j < next; ++j) index[static_cast<std::size_t>(j)] = k;
        i = next;
    }
    index.back() = k;

    icu::BreakIterator* it = iterator(kind);
    if (!it) {
        // Without ICU's data, spaces are the only breaks.
        for (std::size_t i = 1; i < text.size(); ++i)
            if (text[i - 1] == U' ' && text[i] != U' ') out.push_back(i);
        if (kind == Kind::Word) {
            out.insert(out.begin(), 0);
            out.push_back(text.size());
        }
        return out;
    }
    it->setText(u);
    for (int32_t b = it->first(); b != icu::BreakIterator::DONE; b = it->next()) {
        std::size_t at = index[static_cast<std::size_t>(b)];
        if (kind == Kind::Line && (at == 0 || at >= text.size())) continue;
        // Korean is written with spaces between its words and breaks only there, as the
        // languages with spaces do (the Unicode default would break between any two syllables).
        if (kind == Kind::Line && isHangul(text[at - 1]) && isHangul(text[at])) continue;
        if (out.empty() || out.back() != at) out.push_back(at);
    }
    return out;
}

// Words of the app's Thai texts that ICU's dictionary lacks, loanwords mostly: without them it
// cuts "อวาตาร์" (avatar) into fragments and then misplaces the words around it ("บันทึกอ|วาตาร์",
// "ตกแต่|งอวาตาร์"). The app's compound terms (background, trash can, screen, decorate) are kept
// whole too, as a reader expects of the names of things on the screen (category among them).
constexpr std::u32string_view kThaiWords[] = {U"อวาตาร์", U"ไอเทม",  U"สตูดิโอ", U"บันทึก", U"เอฟเฟกต์",
                                              U"ฉากหลัง", U"ถังขยะ", U"หน้าจอ",  U"ตกแต่ง",
                                              U"หมวดหมู่"};

bool isThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

/// Inside a run of Thai that holds one of the app's words, the word stays whole and the stretches
/// between the words are segmented on their own.
std::vector<std::size_t> boundaries(const std::u32string& text, Kind kind) {
    std::vector<std::size_t> all = icuBoundaries(text, kind);
    std::vector<std::size_t> out;
    std::size_t kept = 0; // entries of `all` before the current run are copied
    auto keepUntil = [&](std::size_t limit, bool inclusive) {
        while (kept < all.size() && (all[kept] < limit || (inclusive && all[kept] == limit))) out.push_back(all[kept++]);
    };
    for (std::size_t i = 0; i < text.size();) {
        if (!isThai(text[i])) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < text.size() && isThai(text[i])) ++i;
        std::size_t end = i;
        // The app's words in the run, leftmost and longest first.
        std::vector<std::pair<std::size_t, std::size_t>> words;
        for (std::size_t k = start; k < end;) {
            std::size_t best = 0;
            for (std::u32string_view w : kThaiWords)
                if (w.size() > best && k + w.size() <= end && std::u32string_view(text).substr(k, w.size()) == w) best = w.size();
            if (best) {
                words.push_back({k, k + best});
                k += best;
            } else {
                ++k;
            }
        }
        if (words.empty()) continue;
        keepUntil(start, true);
        while (kept < all.size() && all[kept] < end) ++kept; // the run's own breaks are made again
        auto piece = [&](std::size_t a, std::size_t b) {
            if (a >= b) return;
            for (std::size_t p : icuBoundaries(text.substr(a, b - a), kind))
                if (p > 0 && p < b - a) out.push_back(a + p);
        };
        std::size_t at = start;
        for (auto [a, b] : words) {
            piece(at, a);
            if (a > start) out.push_back(a);
            if (b < end) out.push_back(b);
            at = b;
        }
        piece(at, end);
    }
    keepUntil(text.size(), true);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool isKatakana(char32_t c) {
    // The middle dot separates words and a line may end after it, so it does not join them.
    return ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F)) && c != 0x30FB;
}
bool isHiragana(char32_t c) { return c >= 0x3041 && c <= 0x309F; }
bool isHan(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x2FFFF) || c == 0x3005; // 々 repeats the character before it
}
bool isCjkLetter(char32_t c) { return isHan(c) || isKatakana(c) || isHiragana(c); }

/// Whether the word [from, to) is written in hiragana only (a particle, an ending, or a word of
/// a text for small children, who read kana before kanji).
bool hiraganaOnly(const std::u32string& text, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (!isHiragana(text[i])) return false;
    return from < to;
}

} // namespace

std::vector<LineBreak> lineBreakOpportunities(const std::u32string& text) {
    const std::vector<std::size_t> breaks = boundaries(text, Kind::Line);
    std::vector<LineBreak> out;
    out.reserve(breaks.size());
    bool cjk = false;
    for (char32_t c : text)
        if (isCjkLetter(c)) {
            cjk = true;
            break;
        }
    if (!cjk) {
        for (std::size_t at : breaks) out.push_back({at, BreakKind::Free});
        return out;
    }
    // Both lists are sorted, so one walk along the words serves every break.
    const std::vector<std::size_t> words = boundaries(text, Kind::Word);
    std::size_t w = 0;
    for (std::size_t at : breaks) {
        const char32_t before = text[at - 1], after = text[at];
        BreakKind kind = BreakKind::Free;
        if (isCjkLetter(before) && isCjkLetter(after)) {
            while (w < words.size() && words[w] < at) ++w;
            const bool wordStarts = w < words.size() && words[w] == at;
            const std::size_t wordEnd = wordStarts && w + 1 < words.size() ? words[w + 1] : text.size();
            if (!wordStarts) {
                kind = BreakKind::InsideWord;
            } else if (isKatakana(before) && isKatakana(after)) {
                // Loanwords the dictionary lacks come apart in its guesses ("レ|イヤー"), with a
                // piece of one character; two known words in a row ("カテゴリー|ボタン") may part.
                const std::size_t wordBegins = w > 0 ? words[w - 1] : 0;
                if (at - wordBegins < 2 || wordEnd - at < 2) kind = BreakKind::InsideWord;
            } else if (hiraganaOnly(text, at, wordEnd)) {
                // Japanese phrases end in kana: a particle or an ending stays with the word before
                // it (after kanji or katakana, or when it is as short as a particle), so a line
                // ends between phrases ("カテゴリーを / 選んで"), not before "を".
                if (!isHiragana(before) || wordEnd - at <= 2) kind = BreakKind::InsidePhrase;
            }
        }
        out.push_back({at, kind});
    }
    return out;
}

std::vector<std::size_t> lineBreaks(const std::u32string& text) { return boundaries(text, Kind::Line); }

std::vector<std::size_t> wordBoundaries(const std::u32string& text) { return boundaries(text, Kind::Word); }

} // namespace bb::platform
