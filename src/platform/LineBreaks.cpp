#include "platform/LineBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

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

std::vector<std::size_t> boundaries(const std::u32string& text, Kind kind) {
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

} // namespace

std::vector<std::size_t> lineBreaks(const std::u32string& text) { return boundaries(text, Kind::Line); }

std::vector<std::size_t> wordBoundaries(const std::u32string& text) { return boundaries(text, Kind::Word); }

} // namespace bb::platform
