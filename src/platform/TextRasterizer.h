#pragma once
// Turns text into pictures, in all the app's scripts (Latin, Cyrillic, Thai, CJK, Hangul).
//
// Two steps: `layout` fits a text into a box (the size it is drawn at and where its lines break)
// and `rasterize` draws a finished layout as white coverage, so that colour is a tint applied when
// drawing and one picture serves every colour, press effect and scale animation.
#include "base/Geometry.h"
#include "base/Picture.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bb::platform {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float size = 48;              // pixel height of the font
    bool bold = false;
    Color color = Color::white();
    int wrapWidth = 0;            // pixels; 0 = one line per "\n" only (used by `render`)
    TextAlign align = TextAlign::Center;
    float lineSpacing = 1.15f;    // line height as a multiple of size
    Color outlineColor = Color::clear();
    float outlineWidth = 0;       // pixels, 0 = none
};

/// The box a text has to fit, in pixels.
struct TextBox {
    int width = 0;       // 0 = no limit (one line per "\n")
    int height = 0;      // 0 = no limit
    bool wrap = true;    // lines may break at the break opportunities of the text
    /// A label shrinks down to this size (pixels) on its own lines before it wraps. Below it the
    /// text still shrinks rather than overflow; 0 = the style's size (wrap at once).
    float floorSize = 0;
    /// A single line (no wrap) that does not fit at the floor size is drawn at the floor size,
    /// cut between characters and ended with "…", instead of shrinking further.
    bool ellipsis = false;
    /// A word wider than the box at this size (pixels) is cut between its characters instead of
    /// the whole text shrinking below it (0 = only a word too wide at the smallest size is cut).
    float smallestWordSize = 0;
};

/// The smallest size (pixels) a text is shrunk to before a word that is still too wide gets cut.
inline constexpr int kSmallestTextSize = 4;

/// The most code points of a text that a layout in `box` can show: at the smallest size, as many
/// lines as the box's height holds, each with at most four code points per pixel of its width (a
/// letter drawn at that size is at least a pixel wide; Thai syllables, accented letters and emoji
/// with modifiers take up to four code points). A longer text is laid out from that many of its
/// first code points only. 0 when the box is open in either direction (no bound).
std::size_t shownCodePointsAtMost(const TextStyle& style, const TextBox& box);

struct TextLine {
    std::u32string text;  // without the spaces it broke at
    std::size_t start = 0; // index of its first character in the whole text (code points, "\n" counted)
    int width = 0;        // pixels, without the outline
};

struct TextLayout {
    std::vector<TextLine> lines;
    float size = 0;       // the pixel size chosen (at most the style's)
    int outline = 0;      // outline width in pixels
    int ascent = 0;       // of the first line's baseline below the top of the text box
    int lineHeight = 0;
    int width = 0;        // size of the picture, outline included
    int height = 0;
    bool fits = true;     // the whole text lies inside the box
    bool wordBroken = false; // a word wider than the box even at the smallest size was cut
    /// The text does not fit even at the smallest size: only the lines the box holds are kept
    /// (and only the code points a box can show were laid out; see shownCodePointsAtMost).
    bool cut = false;
    /// The line was cut to end with "…" (see TextBox::ellipsis).
    bool ellipsized = false;
    bool empty() const { return width == 0 || height == 0; }
};

/// White coverage of a laid-out text: the letters and, when the style has one, the ring of
/// the outline (drawn under the letters, each tinted with its own colour).
struct TextPictures {
    Picture fill;
    Picture outline;
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;

    /// Fits UTF-8 text into `box` at the style's size or smaller. Lines break at "\n" and, when
    /// the box wraps, at the Unicode line-break opportunities (dictionary breaking for Thai, the
    /// rules of Chinese and Japanese punctuation), between the words and phrases of Chinese and
    /// Japanese unless one is wider than a line, and never inside a word of other scripts unless
    /// it is wider than the box at the smallest size. Characters that no font has are left out.
    virtual TextLayout layout(std::string_view utf8, const TextStyle& style, const TextBox& box) = 0;
    /// Draws a layout as white coverage (empty pictures for an empty layout).
    virtual TextPictures rasterize(const TextLayout& layout, const TextStyle& style) = 0;
    /// How many layouts have been rasterised so far (for tests and benchmarks).
    virtual long rasterizations() const = 0;
    /// How many code points have been given to the shaper so far, measured or drawn (for tests and
    /// benchmarks: the work of a layout is bounded by its box, never by the length of its text).
    virtual long shapedCodePoints() const = 0;

    /// Layout and rasterisation in one, with the style's colours composited (outline under the
    /// letters): wraps to `style.wrapWidth` at the style's size. An empty string gives an empty
    /// picture.
    Picture render(std::string_view utf8, const TextStyle& style);
};

} // namespace bb::platform
