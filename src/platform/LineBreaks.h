#pragma once
// Where a line of text may break, by the Unicode line-breaking rules (ICU's break iterator):
// spaces and hyphens, between the characters of Chinese and Japanese with their punctuation
// rules (no closing mark or small kana starts a line, no opening mark ends one), and between the
// words of Thai, Lao, Khmer and Burmese, which have no spaces, by dictionary. Korean breaks at its
// spaces only, so its words stay whole.
#include <cstddef>
#include <string>
#include <vector>

namespace bb::platform {

/// Indexes i (0 < i < size) of the characters a line may start with; sorted.
std::vector<std::size_t> lineBreaks(const std::u32string& text);

/// Indexes (0 … size) where a word starts or ends, by the Unicode word rules with the same
/// dictionaries; a line that breaks anywhere else breaks inside a word.
std::vector<std::size_t> wordBoundaries(const std::u32string& text);

} // namespace bb::platform
