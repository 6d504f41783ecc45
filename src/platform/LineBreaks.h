#pragma once
// Where a line of text may break, by the Unicode line-breaking rules (ICU's break iterator):
// spaces and hyphens, between the characters of Chinese and Japanese with their punctuation
// rules (no closing mark or small kana starts a line, no opening mark ends one), and between the
// words of Thai, Lao, Khmer and Burmese, which have no spaces, by dictionary. Korean breaks at its
// spaces only, so its words stay whole.
//
// Chinese and Japanese may break between any two characters, but a reader expects a line to end
// between words: the opportunities inside a word (by ICU's dictionary word breaker, and inside a
// run of katakana) and before the kana that close a Japanese phrase (particles, endings) are
// marked, and a layout takes them only for a word or phrase that is wider than its line.
#include <cstddef>
#include <string>
#include <vector>

namespace bb::platform {

/// How willingly a line ends at a break: freely, between two words of one phrase (a Japanese
/// word and the particle or ending after it), or inside a word. A layout takes the last two only
/// for a phrase, or a word, that is wider than a whole line.
enum class BreakKind : unsigned char { Free, InsidePhrase, InsideWord };

/// A place where a line may end: the index of the character the next line starts with.
struct LineBreak {
    std::size_t at = 0;
    BreakKind kind = BreakKind::Free;
};

/// Every line-break opportunity (0 < at < size), sorted. Linear in the text's length.
std::vector<LineBreak> lineBreakOpportunities(const std::u32string& text);

/// Indexes i (0 < i < size) of the characters a line may start with, inside words or not; sorted.
std::vector<std::size_t> lineBreaks(const std::u32string& text);

/// Indexes (0 … size) where a word starts or ends, by the Unicode word rules with the same
/// dictionaries; a line that breaks anywhere else breaks inside a word.
std::vector<std::size_t> wordBoundaries(const std::u32string& text);

} // namespace bb::platform
