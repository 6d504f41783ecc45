#include "platform/sdl/SdlText.h"

#include "base/Log.h"
#include "base/Utf8.h"
#include "platform/LineBreaks.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace bb::platform::sdl {
namespace {

// Fallback order: the first family that has a character draws it.
constexpr int kFamilies = 3;
constexpr const char* kFontNames[kFamilies][2] = {
    {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"},
    {"NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf"},
    {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"},
};
// Where Debian's fonts-noto-core and fonts-noto-cjk put them.
constexpr const char* kFontDirs[] = {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"};

// Opening a face costs a file handle and FreeType's caches. Labels shrunk to fit their boxes use
// sizes of their own, so a screen holds a few dozen; past this many they are all let go.
constexpr std::size_t kMaxFaces = 96;

bool inRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool isCombining(char32_t c) {
    return inRange(c, 0x0300, 0x036F) || c == 0x0E31 || inRange(c, 0x0E34, 0x0E3A) || inRange(c, 0x0E47, 0x0E4E) ||
           inRange(c, 0x1AB0, 0x1AFF) || inRange(c, 0x1DC0, 0x1DFF) || inRange(c, 0x20D0, 0x20FF) ||
           inRange(c, 0x3099, 0x309A) || inRange(c, 0xFE00, 0xFE0F) || inRange(c, 0xFE20, 0xFE2F) || c == 0x200D;
}

// Chinese and Japanese: paragraphs of these may end in a lone short line worth avoiding.
bool isCjk(char32_t c) {
    return inRange(c, 0x2E80, 0x2FFF) || inRange(c, 0x3000, 0x30FF) || inRange(c, 0x3400, 0x4DBF) ||
           inRange(c, 0x4E00, 0x9FFF) || inRange(c, 0xF900, 0xFAFF) || inRange(c, 0xFF00, 0xFFEF) ||
           inRange(c, 0x20000, 0x2FFFF);
}

bool isThai(char32_t c) { return inRange(c, 0x0E00, 0x0E7F); }

constexpr int kSmallestSize = kSmallestTextSize;

/// A stretch between two line-break opportunities: a word (or a CJK character with its marks)
/// and the spaces after it, which vanish at the end of a line. `before` says how willingly a line
/// ends before it (inside a phrase or a word only when that does not fit on a line of its own).
struct Piece {
    std::size_t begin = 0, coreEnd = 0, end = 0;
    BreakKind before = BreakKind::Free;
};

struct Paragraph {
    std::u32string text;
    std::vector<std::size_t> origin; // index of each character in the whole text
    std::vector<Piece> pieces;
    bool cjk = false;
    bool thai = false;
};

struct Widths {
    std::vector<float> core, full;
    std::vector<BreakKind> before;
};

struct Wrapped {
    std::vector<std::pair<std::size_t, std::size_t>> lines; // piece ranges [first, last)
    std::vector<float> widths;
    float maxWidth = 0;
    bool tooWide = false;
    int insideWords = 0; // lines that start inside a phrase or word too wide for a line
};

std::vector<Piece> piecesOf(const std::u32string& text, const std::vector<LineBreak>& breaks) {
    std::vector<Piece> out;
    std::size_t begin = 0;
    BreakKind before = BreakKind::Free;
    auto add = [&](std::size_t end, BreakKind next) {
        std::size_t core = end;
        while (core > begin && text[core - 1] == U' ') --core;
        out.push_back({begin, core, end, before});
        begin = end;
        before = next;
    };
    for (const LineBreak& b : breaks) add(b.at, b.kind);
    if (begin < text.size()) add(text.size(), BreakKind::Free);
    return out;
}

/// Every character its own piece, marks kept with their letter: the last resort for a word that
/// does not fit at any size.
std::vector<Piece> characterPieces(const std::u32string& text) {
    std::vector<LineBreak> breaks;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!isCombining(text[i])) breaks.push_back({i, BreakKind::Free});
    return piecesOf(text, breaks);
}

/// Greedy filling, in one pass over the measured pieces (widths times `factor`). A line ends
/// before a phrase that does not fit. A phrase wider than a whole line ends its line where the
/// next of its words does not fit, and a word wider than a line where the line is full (between
/// the characters of a Chinese or Japanese word).
Wrapped fill(const Widths& w, float factor, float limit, bool wrap) {
    Wrapped out;
    std::size_t n = w.core.size();
    if (n == 0) {
        out.lines.push_back({0, 0});
        out.widths.push_back(0);
        return out;
    }
    // Level 0 is the phrase, level 1 the word: a piece continues the unit of a level when the
    // break before it lies inside that unit.
    auto continues = [&](std::size_t i, int level) {
        return static_cast<int>(w.before[i]) > level;
    };
    // The width from each piece to the end of its phrase and of its word, from the back in one pass.
    std::vector<float> toEnd[2] = {std::vector<float>(n), std::vector<float>(n)};
    for (int level = 0; level < 2; ++level)
        for (std::size_t i = n; i-- > 0;)
            toEnd[level][i] = i + 1 < n && continues(i + 1, level) ? w.full[i] * factor + toEnd[level][i + 1]
                                                                  : w.core[i] * factor;
    std::size_t first = 0;
    float run = 0, width = 0;
    // Where the current phrase and word start, and the line's run and width just before them.
    struct Mark {
        std::size_t at = 0;
        float run = 0, width = 0;
    };
    Mark marks[2];
    auto endLineAt = [&](const Mark& m) {
        out.lines.push_back({first, m.at});
        out.widths.push_back(m.width);
        if (w.before[m.at] != BreakKind::Free) ++out.insideWords;
        const float shift = m.run;
        first = m.at;
        run -= shift;
        width -= shift;
        for (Mark& k : marks) {
            if (k.at >= first) {
                k.run -= shift;
                k.width -= shift;
            } else {
                k = Mark{first, 0, 0};
            }
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        float core = w.core[i] * factor, full = w.full[i] * factor;
        if (limit > 0 && core > limit) out.tooWide = true;
        for (int level = 0; level < 2; ++level)
            if (!continues(i, level) || i == first) marks[level] = Mark{i, run, width};
        if (wrap && limit > 0) {
            for (int level = 0; level < 2 && i > first && run + core > limit; ++level)
                if (marks[level].at > first && toEnd[level][marks[level].at] <= limit) endLineAt(marks[level]);
            if (i > first && run + core > limit) endLineAt(Mark{i, run, width});
        }
        width = run + core;
        run += full;
    }
    out.lines.push_back({first, n});
    out.widths.push_back(width);
    for (float x : out.widths) out.maxWidth = std::max(out.maxWidth, x);
    if (limit > 0 && out.maxWidth > limit) out.tooWide = true;
    return out;
}

/// Japanese and Chinese wrap between words and characters, so a paragraph can end with "す。"
/// alone, and Thai, which has no spaces and many short words, with one short word alone. The lines
/// are then narrowed as far as their number allows, which brings words down to the last one; the
/// number of lines stays, so the text still fits its box.
Wrapped balance(const Paragraph& p, const Widths& w, float factor, float limit, Wrapped wrapped) {
    if ((!p.cjk && !p.thai) || wrapped.lines.size() < 2 || wrapped.tooWide) return wrapped;
    auto [a, b] = wrapped.lines.back();
    const float last = wrapped.widths.back();
    bool orphan = last < limit / 4;
    if (p.cjk) orphan = orphan || (a < b ? p.pieces[b - 1].coreEnd - p.pieces[a].begin : 0) <= 3;
    else orphan = orphan || (b - a == 1 && last < limit / 2);
    if (!orphan) return wrapped;
    float lo = limit / 2, hi = limit;
    Wrapped best = wrapped;
    for (int step = 0; step < 12 && hi - lo > 1; ++step) {
        float mid = (lo + hi) / 2;
        Wrapped t = fill(w, factor, mid, true);
        // Narrower lines must not cut words that the greedy lines kept whole.
        if (!t.tooWide && t.lines.size() == wrapped.lines.size() && t.insideWords <= wrapped.insideWords) {
            best = t;
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return best;
}

} // namespace

struct SdlText::Face {
    TTF_Font* font = nullptr;
    int ascent = 0;
    int descent = 0; // positive, below the baseline

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

struct SdlText::Run {
    int family;
    std::string utf8;
    bool blank; // spaces only: measured, not drawn
};

SdlText::SdlText() {
    m_ttf = TTF_Init() == 0;
    if (!m_ttf) log::error(std::string("Text cannot be drawn, SDL_ttf did not start: ") + TTF_GetError());

    for (const auto& names : kFontNames) {
        for (const char* name : names) {
            std::filesystem::path found;
            for (const char* dir : kFontDirs) {
                std::error_code ec;
                std::filesystem::path candidate = std::filesystem::path(dir) / name;
                if (std::filesystem::exists(candidate, ec)) {
                    found = candidate;
                    break;
                }
            }
            if (found.empty()) {
                log::warn(std::string("Font ") + name +
                          " is missing (Debian packages fonts-noto-core and fonts-noto-cjk); its characters will "
                          "be drawn by another font or left out");
            }
            m_files.push_back(found);
        }
    }
}

SdlText::~SdlText() {
    m_faces.clear();
    if (m_ttf) TTF_Quit();
}

SdlText::Face* SdlText::face(int family, int size, bool bold, int outline) {
    auto key = std::make_tuple(family, size, bold, outline);
    auto it = m_faces.find(key);
    if (it != m_faces.end()) return it->second->font ? it->second.get() : nullptr;

    Face* f = m_faces.emplace(key, std::make_unique<Face>()).first->second.get();
    const auto& regular = m_files[static_cast<std::size_t>(family) * 2];
    const auto& boldFile = m_files[static_cast<std::size_t>(family) * 2 + 1];
    bool synthetic = bold && boldFile.empty();
    const auto& file = bold && !boldFile.empty() ? boldFile : regular;
    if (!m_ttf || file.empty()) return nullptr;

    f->font = TTF_OpenFont(file.string().c_str(), size);
    if (!f->font) {
        log::warn("Font " + file.string() + " could not be opened: " + TTF_GetError());
        return nullptr;
    }
    if (synthetic) TTF_SetFontStyle(f->font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(f->font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f->font, outline);
    f->ascent = TTF_FontAscent(f->font);
    f->descent = -TTF_FontDescent(f->font);
    return f;
}

std::vector<SdlText::Run> SdlText::runs(std::u32string_view text, int size, bool bold) {
    std::vector<Run> out;
    int current = -1;
    for (char32_t c : text) {
        int family = -1;
        // Stay in the running font while it has the character, so that spaces, digits and marks
        // do not cut a run and its shaping in two.
        if (current >= 0) {
            Face* f = face(current, size, bold, 0);
            if (f && TTF_GlyphIsProvided32(f->font, c)) family = current;
        }
        for (int k = 0; family < 0 && k < kFamilies; ++k) {
            Face* f = face(k, size, bold, 0);
            if (f && TTF_GlyphIsProvided32(f->font, c)) family = k;
        }
        if (family < 0) continue; // no font has it: left out
        if (family != current || out.empty()) {
            out.push_back({family, {}, true});
            current = family;
        }
        utf8::append(out.back().utf8, c);
        if (c != U' ') out.back().blank = false;
    }
    return out;
}

int SdlText::measure(std::u32string_view text, int size, bool bold) {
    m_shaped += static_cast<long>(text.size());
    int total = 0;
    for (const Run& run : runs(text, size, bold)) {
        int w = 0, h = 0;
        Face* f = face(run.family, size, bold, 0);
        if (f && TTF_SizeUTF8(f->font, run.utf8.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

std::pair<int, int> SdlText::lineBox(int size, bool bold) {
    int ascent = 0, descent = 0;
    for (int k = 0; k < kFamilies; ++k) {
        if (Face* f = face(k, size, bold, 0)) {
            ascent = std::max(ascent, f->ascent);
            descent = std::max(descent, f->descent);
        }
    }
    return {ascent, descent};
}

namespace {

/// One attempt at a size: the lines of every paragraph and whether they fit the box.
struct Trial {
    int size = 0;
    int outline = 0;
    std::vector<Wrapped> paragraphs;
    float maxWidth = 0;
    int height = 0;
    int ascent = 0;
    int lineHeight = 0;
    bool tooWide = false;
    bool fits = false;
};

} // namespace

TextLayout SdlText::layout(std::string_view utf8Text, const TextStyle& style, const TextBox& box) {
    std::lock_guard lock(m_mutex);
    TextLayout out;
    if (!m_ttf || utf8Text.empty()) return out;
    if (m_faces.size() > kMaxFaces) m_faces.clear();

    // A text longer than the box can show at the smallest size is laid out from the part it could
    // show (cut between graphemes): the rest is neither decoded nor shaped.
    bool capped = false;
    if (std::size_t cap = shownCodePointsAtMost(style, box); cap > 0 && utf8Text.size() > cap) {
        std::size_t bytes = utf8::cutLengthBytes(utf8Text, cap);
        capped = bytes < utf8Text.size();
        utf8Text = utf8Text.substr(0, bytes);
    }

    // Paragraphs at "\n"; tabs become spaces and other control characters go.
    std::vector<Paragraph> paragraphs(1);
    std::size_t index = 0;
    for (char32_t c : utf8::decode(utf8Text)) {
        std::size_t at = index++;
        if (c == U'\n') {
            paragraphs.emplace_back();
            continue;
        }
        if (c == U'\t') c = U' ';
        if (c < 0x20 || c == 0x7F) continue;
        paragraphs.back().text += c;
        paragraphs.back().origin.push_back(at);
        if (isCjk(c)) paragraphs.back().cjk = true;
        if (isThai(c)) paragraphs.back().thai = true;
    }
    for (Paragraph& p : paragraphs) {
        // Spaces at the end of a paragraph are never drawn.
        while (!p.text.empty() && p.text.back() == U' ') {
            p.text.pop_back();
            p.origin.pop_back();
        }
        p.pieces = piecesOf(p.text, box.wrap ? lineBreakOpportunities(p.text) : std::vector<LineBreak>{});
    }

    const int nominal = std::max(1, static_cast<int>(std::lround(style.size)));
    const bool outlined = style.outlineWidth > 0 && style.outlineColor.a > 0;
    auto outlineAt = [&](int size) {
        return outlined ? std::max(1, static_cast<int>(std::lround(style.outlineWidth * size / nominal))) : 0;
    };
    auto lineHeightAt = [&](int size) { return std::max(1, static_cast<int>(std::lround(size * style.lineSpacing))); };

    auto measureAll = [&](int size) {
        std::vector<Widths> all;
        int space = measure(U" ", size, style.bold);
        for (const Paragraph& p : paragraphs) {
            Widths w;
            for (const Piece& piece : p.pieces) {
                float core = static_cast<float>(
                    measure(std::u32string_view(p.text).substr(piece.begin, piece.coreEnd - piece.begin), size, style.bold));
                w.core.push_back(core);
                w.full.push_back(core + static_cast<float>(space * static_cast<int>(piece.end - piece.coreEnd)));
                w.before.push_back(piece.before);
            }
            all.push_back(std::move(w));
        }
        return all;
    };

    // Widths and line box at the style's size, scaled for the sizes tried: one measuring pass
    // finds the size, a second one at that size confirms it.
    std::vector<Widths> nominalWidths = measureAll(nominal);
    // Plain variables, not a structured binding: the lambdas below use them, and clang before 16
    // cannot capture a binding.
    const auto nominalBox = lineBox(nominal, style.bold);
    const int nominalAscent = nominalBox.first;
    const int nominalDescent = nominalBox.second;

    // `narrower` fills the lines that much short of the box (see `exact`).
    auto attempt = [&](int size, const std::vector<Widths>& widths, float factor, int ascent, int descent,
                       bool wrap, float narrower = 0) {
        Trial t;
        t.size = size;
        t.outline = outlineAt(size);
        t.lineHeight = lineHeightAt(size);
        t.ascent = ascent;
        float limit = box.width > 0 ? static_cast<float>(box.width - 2 * t.outline) - narrower : 0;
        if (box.width > 0 && limit < 1) limit = 1;
        std::size_t lines = 0;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            Wrapped w = fill(widths[i], factor, limit, wrap);
            if (wrap && limit > 0) w = balance(paragraphs[i], widths[i], factor, limit, std::move(w));
            t.maxWidth = std::max(t.maxWidth, w.maxWidth);
            t.tooWide = t.tooWide || w.tooWide;
            lines += w.lines.size();
            t.paragraphs.push_back(std::move(w));
        }
        t.height = ascent + descent + static_cast<int>(lines - 1) * t.lineHeight + 2 * t.outline;
        t.fits = !t.tooWide && (box.height <= 0 || t.height <= box.height);
        return t;
    };
    auto estimate = [&](int size, bool wrap) {
        float f = static_cast<float>(size) / static_cast<float>(nominal);
        return attempt(size, nominalWidths, f, static_cast<int>(std::lround(nominalAscent * f)),
                       static_cast<int>(std::lround(nominalDescent * f)), wrap);
    };
    // The lines measured as they will be drawn (shaping across the pieces included).
    // A line shaped whole can come out a few pixels wider than its pieces measured apart; then
    // the lines are filled again that much shorter, at the same size, before a smaller size is
    // tried, so a paragraph is not set a size smaller for one pixel. Twice at most.
    auto exact = [&](int size, bool wrap) {
        auto [ascent, descent] = lineBox(size, style.bold);
        const std::vector<Widths> measured = size == nominal ? std::vector<Widths>{} : measureAll(size);
        const std::vector<Widths>& widths = size == nominal ? nominalWidths : measured;
        Trial t;
        float narrower = 0;
        for (int round = 0; round < 3; ++round) {
            t = attempt(size, widths, 1, ascent, descent, wrap, narrower);
            float limit = box.width > 0 ? static_cast<float>(box.width - 2 * t.outline) : 0;
            t.maxWidth = 0;
            float overshoot = 0; // how much wider than its pieces the widest line too long came out
            for (std::size_t i = 0; i < paragraphs.size(); ++i) {
                const Paragraph& p = paragraphs[i];
                Wrapped& w = t.paragraphs[i];
                for (std::size_t k = 0; k < w.lines.size(); ++k) {
                    auto [a, b] = w.lines[k];
                    std::u32string_view line = a < b ? std::u32string_view(p.text).substr(
                                                           p.pieces[a].begin, p.pieces[b - 1].coreEnd - p.pieces[a].begin)
                                                     : std::u32string_view();
                    const float pieces = w.widths[k];
                    w.widths[k] = static_cast<float>(measure(line, size, style.bold));
                    t.maxWidth = std::max(t.maxWidth, w.widths[k]);
                    if (w.widths[k] > limit) overshoot = std::max(overshoot, w.widths[k] - pieces);
                }
            }
            if (box.width > 0 && t.maxWidth > limit) t.tooWide = true;
            t.fits = !t.tooWide && (box.height <= 0 || t.height <= box.height);
            if (t.fits || !wrap || box.width <= 0 || t.maxWidth <= limit) break;
            narrower += std::max(overshoot, t.maxWidth - limit) + 1;
        }
        return t;
    };
    // The largest size from `high` down to `low` at which the text fits. Estimates never fit a
    // larger size where a smaller one does not, so halving finds theirs in a handful of fillings.
    // The measured lines can come out a little wider than estimated: the sizes just below are
    // measured next, then halving again, so a text is shaped a bounded number of times.
    auto largestFitting = [&](int high, int low, bool wrap) -> std::optional<Trial> {
        if (low > high || !estimate(low, wrap).fits) return std::nullopt;
        int lo = low, hi = high;
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            if (estimate(mid, wrap).fits) lo = mid;
            else hi = mid - 1;
        }
        int size = lo;
        for (int tries = 0; tries < 3 && size >= low; ++tries, --size) {
            Trial t = exact(size, wrap);
            if (t.fits) return t;
        }
        std::optional<Trial> best;
        for (int a = low, b = size; a <= b;) {
            int mid = (a + b) / 2;
            Trial t = exact(mid, wrap);
            if (t.fits) {
                best = std::move(t);
                a = mid + 1;
            } else {
                b = mid - 1;
            }
        }
        return best;
    };

    std::optional<Trial> chosen;
    bool bounded = box.width > 0 || box.height > 0;
    if (!bounded) {
        chosen = exact(nominal, false);
    } else {
        const int floorSize = box.floorSize > 0 ? std::clamp(static_cast<int>(std::lround(box.floorSize)), 1, nominal)
                                                : nominal;
        // A box that holds two lines at full size is a paragraph: it wraps first. A label keeps
        // to its own lines while it can shrink to the floor, then wraps.
        const int twoLines = nominalAscent + nominalDescent + lineHeightAt(nominal) + 2 * outlineAt(nominal);
        const bool paragraphBox = box.wrap && box.width > 0 && (box.height <= 0 || box.height >= twoLines);
        const bool ellipsis = box.ellipsis && !box.wrap && box.width > 0;
        if (ellipsis) {
            chosen = largestFitting(nominal, floorSize, false);
            if (!chosen) {
                // Too long for its line even at the floor: the line keeps the floor size and ends
                // in "…" after as many whole characters as leave room for it.
                const float limit = static_cast<float>(std::max(1, box.width - 2 * outlineAt(floorSize)));
                for (Paragraph& p : paragraphs) {
                    if (static_cast<float>(measure(p.text, floorSize, style.bold)) <= limit) continue;
                    std::vector<std::size_t> ends{0};
                    for (const Piece& piece : characterPieces(p.text)) ends.push_back(piece.end);
                    auto withEllipsis = [&](std::size_t end) {
                        std::u32string s = p.text.substr(0, end);
                        while (!s.empty() && s.back() == U' ') s.pop_back();
                        return s + U'\u2026';
                    };
                    std::size_t lo = 0, hi = ends.size() - 1; // ends[lo] fits (the ellipsis alone, at worst)
                    while (lo < hi) {
                        std::size_t mid = (lo + hi + 1) / 2;
                        if (static_cast<float>(measure(withEllipsis(ends[mid]), floorSize, style.bold)) <= limit) lo = mid;
                        else hi = mid - 1;
                    }
                    std::u32string cutText = withEllipsis(ends[lo]);
                    std::vector<std::size_t> origin(p.origin.begin(), p.origin.begin() + static_cast<std::ptrdiff_t>(cutText.size() - 1));
                    origin.push_back(ends[lo] < p.origin.size() ? p.origin[ends[lo]] : (p.origin.empty() ? 0 : p.origin.back() + 1));
                    p.text = std::move(cutText);
                    p.origin = std::move(origin);
                    p.pieces = piecesOf(p.text, {});
                }
                nominalWidths = measureAll(nominal);
                chosen = exact(floorSize, false);
                out.ellipsized = true;
            }
        }
        if (!chosen && !paragraphBox && floorSize < nominal) chosen = largestFitting(nominal, floorSize, false);
        if (!chosen) chosen = largestFitting(nominal, std::min(nominal, kSmallestSize), box.wrap);
        const int wordFloor = box.smallestWordSize > 0
                                  ? std::clamp(static_cast<int>(std::lround(box.smallestWordSize)), 1, nominal)
                                  : 0;
        if (wordFloor > 0 && box.wrap && box.width > 0 && (!chosen || chosen->size < wordFloor) &&
            estimate(wordFloor, true).tooWide) {
            // A word wider than the box at that size is cut between its characters, and only
            // it: the other words stay whole and the text keeps a size that can be read.
            const float limit = static_cast<float>(std::max(1, box.width - 2 * outlineAt(wordFloor)));
            for (Paragraph& p : paragraphs) {
                std::vector<Piece> pieces;
                for (const Piece& piece : p.pieces) {
                    const std::u32string_view core = std::u32string_view(p.text).substr(piece.begin, piece.coreEnd - piece.begin);
                    if (static_cast<float>(measure(core, wordFloor, style.bold)) <= limit) {
                        pieces.push_back(piece);
                        continue;
                    }
                    for (Piece c : characterPieces(p.text.substr(piece.begin, piece.end - piece.begin))) {
                        c.begin += piece.begin, c.coreEnd += piece.begin, c.end += piece.begin;
                        pieces.push_back(c);
                    }
                }
                p.pieces = std::move(pieces);
            }
            nominalWidths = measureAll(nominal);
            chosen = largestFitting(nominal, std::min(nominal, kSmallestSize), true);
            out.wordBroken = true;
        }
        if (!chosen) {
            // One word is wider than the box even at the smallest size: only now is it cut.
            for (Paragraph& p : paragraphs) p.pieces = characterPieces(p.text);
            int size = std::min(nominal, kSmallestSize);
            chosen = exact(size, true);
            out.wordBroken = true;
        }
    }

    const Trial& t = *chosen;
    out.size = static_cast<float>(t.size);
    out.outline = t.outline;
    out.ascent = t.ascent;
    out.lineHeight = t.lineHeight;
    out.fits = t.fits && !capped && !out.ellipsized;
    // A text that does not fit even at the smallest size keeps the lines the box holds (one at
    // least): the rest could not be read in its place, and drawing it would cost without end.
    std::size_t lineCount = 0;
    for (const Wrapped& w : t.paragraphs) lineCount += w.lines.size();
    const int descent = t.height - t.ascent - static_cast<int>(lineCount - 1) * t.lineHeight - 2 * t.outline;
    std::size_t keep = lineCount;
    if (!(t.fits && !capped) && box.height > 0) {
        int room = box.height - t.ascent - descent - 2 * t.outline;
        keep = std::min(lineCount, room < 0 ? std::size_t{1} : static_cast<std::size_t>(room / t.lineHeight) + 1);
        out.cut = true;
    }
    int maxWidth = 0;
    for (std::size_t i = 0; i < paragraphs.size() && out.lines.size() < keep; ++i) {
        const Paragraph& p = paragraphs[i];
        const Wrapped& w = t.paragraphs[i];
        for (std::size_t k = 0; k < w.lines.size() && out.lines.size() < keep; ++k) {
            auto [a, b] = w.lines[k];
            TextLine line;
            if (a < b) {
                line.text = p.text.substr(p.pieces[a].begin, p.pieces[b - 1].coreEnd - p.pieces[a].begin);
                line.start = p.origin[p.pieces[a].begin];
            }
            line.width = static_cast<int>(w.widths[k]);
            maxWidth = std::max(maxWidth, line.width);
            out.lines.push_back(std::move(line));
        }
    }
    if (maxWidth == 0) return {};
    out.width = maxWidth + 2 * t.outline;
    out.height = t.ascent + descent + static_cast<int>(keep - 1) * t.lineHeight + 2 * t.outline;
    return out;
}

namespace {

/// Straight-alpha "over" of a white coverage surface onto a white coverage picture.
void cover(Picture& dst, SDL_Surface* surface, int x0, int y0) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        int dy = y0 + y;
        if (dy < 0 || dy >= dst.height) continue;
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            int dx = x0 + x;
            if (dx < 0 || dx >= dst.width) continue;
            int sa = row[x * 4 + 3];
            if (sa == 0) continue;
            std::uint8_t* d = dst.pixel(dx, dy);
            d[3] = static_cast<std::uint8_t>(sa + d[3] * (255 - sa) / 255);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

Picture whitePicture(int w, int h) {
    Picture p(w, h);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = 255;
    return p;
}

} // namespace

TextPictures SdlText::rasterize(const TextLayout& laid, const TextStyle& style) {
    std::lock_guard lock(m_mutex);
    TextPictures out;
    if (!m_ttf || laid.empty()) return out;
    ++m_rasterizations;
    if (m_faces.size() > kMaxFaces) m_faces.clear();

    const int size = std::max(1, static_cast<int>(std::lround(laid.size)));
    const int outline = laid.outline;
    const int inner = laid.width - 2 * outline;
    out.fill = whitePicture(laid.width, laid.height);
    if (outline > 0) out.outline = whitePicture(laid.width, laid.height);

    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
        const TextLine& line = laid.lines[i];
        int x = outline;
        if (style.align == TextAlign::Center) x += (inner - line.width) / 2;
        if (style.align == TextAlign::Right) x += inner - line.width;
        int baseline = outline + laid.ascent + static_cast<int>(i) * laid.lineHeight;
        m_shaped += static_cast<long>(line.text.size());
        for (const Run& run : runs(line.text, size, style.bold)) {
            Face* plain = face(run.family, size, style.bold, 0);
            if (!plain) continue;
            int w = 0, h = 0;
            TTF_SizeUTF8(plain->font, run.utf8.c_str(), &w, &h);
            if (!run.blank) {
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(plain->font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
                    cover(out.fill, s, x, baseline - plain->ascent);
                    SDL_FreeSurface(s);
                }
                Face* ring = outline > 0 ? face(run.family, size, style.bold, outline) : nullptr;
                if (ring) {
                    if (SDL_Surface* s = TTF_RenderUTF8_Blended(ring->font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
                        cover(out.outline, s, x - outline, baseline - plain->ascent - outline);
                        SDL_FreeSurface(s);
                    }
                }
            }
            x += w;
        }
    }
    return out;
}

} // namespace bb::platform::sdl
