#pragma once
// Long texts made of graphemes of one kind, and the prefix a field of a given length must keep:
// as many whole graphemes as the length holds.
#include "base/Utf8.h"

#include <string>
#include <utility>
#include <vector>

namespace bb::test {

struct LongText {
    const char* what;
    std::size_t limit;                  // the field's length, in code points
    std::size_t bytes;                  // the text is at least this long
    std::string lead;                   // written once, before the graphemes repeat
    std::vector<std::string> graphemes; // repeated in turn; each one is a single grapheme
};

/// The text, and the prefix of it that holds the most whole graphemes within the limit.
inline std::pair<std::string, std::string> makeLongText(const LongText& c) {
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

} // namespace bb::test
