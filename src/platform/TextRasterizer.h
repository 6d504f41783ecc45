#pragma once
// Turns text into pictures, in all the app's scripts (Latin, Cyrillic, Thai, CJK, Hangul).
#include "base/Geometry.h"
#include "base/Picture.h"

#include <string_view>

namespace bb::platform {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float size = 48;              // pixel height of the font
    bool bold = false;
    Color color = Color::white();
    int wrapWidth = 0;            // pixels; 0 = one line per "\n" only
    TextAlign align = TextAlign::Center;
    float lineSpacing = 1.15f;    // line height as a multiple of size
    Color outlineColor = Color::clear();
    float outlineWidth = 0;       // pixels, 0 = none
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    /// Renders UTF-8 text; lines wrap at spaces (or between CJK/Thai characters) to wrapWidth.
    /// Characters that no font has are skipped. An empty string gives an empty picture.
    virtual Picture render(std::string_view utf8, const TextStyle& style) = 0;
};

} // namespace bb::platform
