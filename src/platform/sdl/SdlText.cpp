#include "platform/sdl/SdlText.h"

#include "base/Log.h"
#include "base/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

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

// Opening a face costs a file handle and FreeType's caches; sizes come and go with animations.
constexpr std::size_t kMaxFaces = 48;

bool inRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool isCombining(char32_t c) {
    return inRange(c, 0x0300, 0x036F) || c == 0x0E31 || inRange(c, 0x0E34, 0x0E3A) || inRange(c, 0x0E47, 0x0E4E) ||
           inRange(c, 0x1AB0, 0x1AFF) || inRange(c, 0x1DC0, 0x1DFF) || inRange(c, 0x20D0, 0x20FF) ||
           inRange(c, 0x3099, 0x309A) || inRange(c, 0xFE00, 0xFE0F) || inRange(c, 0xFE20, 0xFE2F) || c == 0x200D;
}

// Scripts written without spaces, where a line may break between characters.
bool isCjk(char32_t c) {
    return inRange(c, 0x2E80, 0x2FFF) || inRange(c, 0x3000, 0x30FF) || inRange(c, 0x3400, 0x4DBF) ||
           inRange(c, 0x4E00, 0x9FFF) || inRange(c, 0xF900, 0xFAFF) || inRange(c, 0xFF00, 0xFFEF) ||
           inRange(c, 0x20000, 0x2FFFF);
}

bool isThai(char32_t c) { return inRange(c, 0x0E00, 0x0E7F); }
bool isThaiLeadingVowel(char32_t c) { return inRange(c, 0x0E40, 0x0E44); }
bool isThaiConsonant(char32_t c) { return inRange(c, 0x0E01, 0x0E2E); }

// Closing marks and small kana never start a line; opening marks never end one.
bool noBreakBefore(char32_t c) {
    static constexpr char32_t kList[] = {U'、', U'。', U'，', U'．', U'！', U'？', U'：', U'；', U'」', U'』', U'）',
                                         U'】', U'〕', U'〉', U'》', U'ー', U'々', U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ',
                                         U'っ', U'ゃ', U'ゅ', U'ょ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ',
                                         U'ュ', U'ョ', U'・', U'…', U'’', U'”', U')', U']', U'.', U',', U'!', U'?',
                                         U':', U';', U'%'};
    return isCombining(c) || std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}
bool noBreakAfter(char32_t c) {
    static constexpr char32_t kList[] = {U'「', U'『', U'（', U'【', U'〔', U'〈', U'《', U'‘', U'“', U'(', U'['};
    return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

/// Whether a line may end just before s[i].
bool canBreakBefore(const std::u32string& s, std::size_t i) {
    char32_t prev = s[i - 1], cur = s[i];
    if (cur == U' ') return false; // spaces stay at the end of the line they follow
    if (prev == U' ') return true;
    if (noBreakBefore(cur) || noBreakAfter(prev)) return false;
    if (isCjk(cur) || isCjk(prev)) return true;
    if (isThai(prev) && !isThaiLeadingVowel(prev) && (isThaiConsonant(cur) || isThaiLeadingVowel(cur))) {
        // A consonant silenced by the thanthakhat belongs to the syllable before it.
        for (std::size_t k = i + 1; k < s.size() && k <= i + 2; ++k) {
            if (s[k] == 0x0E4C) return false;
            if (!isCombining(s[k])) break;
        }
        return true;
    }
    return false;
}

std::u32string trimRight(std::u32string s) {
    while (!s.empty() && s.back() == U' ') s.pop_back();
    return s;
}

/// Straight-alpha "over" of a white coverage surface in `color` onto the picture.
void composite(Picture& dst, SDL_Surface* surface, int x0, int y0, Color color) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    float cr = std::clamp(color.r, 0.0f, 1.0f), cg = std::clamp(color.g, 0.0f, 1.0f);
    float cb = std::clamp(color.b, 0.0f, 1.0f), ca = std::clamp(color.a, 0.0f, 1.0f);
    for (int y = 0; y < rgba->h; ++y) {
        int dy = y0 + y;
        if (dy < 0 || dy >= dst.height) continue;
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            int dx = x0 + x;
            if (dx < 0 || dx >= dst.width) continue;
            float sa = row[x * 4 + 3] / 255.0f * ca;
            if (sa <= 0) continue;
            std::uint8_t* d = dst.pixel(dx, dy);
            float da = d[3] / 255.0f;
            float oa = sa + da * (1 - sa);
            auto mix = [&](float s, std::uint8_t dv) {
                return static_cast<std::uint8_t>(std::lround((s * sa + dv / 255.0f * da * (1 - sa)) / oa * 255.0f));
            };
            d[0] = mix(cr, d[0]);
            d[1] = mix(cg, d[1]);
            d[2] = mix(cb, d[2]);
            d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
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

std::vector<SdlText::Run> SdlText::runs(const std::u32string& text, int size, bool bold) {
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

int SdlText::measure(const std::u32string& text, int size, bool bold) {
    int total = 0;
    for (const Run& run : runs(text, size, bold)) {
        int w = 0, h = 0;
        Face* f = face(run.family, size, bold, 0);
        if (f && TTF_SizeUTF8(f->font, run.utf8.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

std::vector<std::u32string> SdlText::wrap(const std::u32string& s, int size, bool bold, int width) {
    std::vector<std::u32string> lines;
    std::size_t start = 0, n = s.size();
    while (start < n) {
        // The longest stretch up to a break opportunity that still fits.
        std::size_t best = 0;
        for (std::size_t pos = start + 1; pos <= n; ++pos) {
            if (pos < n && !canBreakBefore(s, pos)) continue;
            if (measure(trimRight(s.substr(start, pos - start)), size, bold) > width) break;
            best = pos;
        }
        if (best == 0) {
            // One word wider than the line: break it between characters, never before a mark.
            best = start + 1;
            while (best < n && isCombining(s[best])) ++best;
            for (std::size_t pos = best + 1; pos <= n; ++pos) {
                if (pos < n && isCombining(s[pos])) continue;
                if (measure(s.substr(start, pos - start), size, bold) > width) break;
                best = pos;
            }
        }
        lines.push_back(trimRight(s.substr(start, best - start)));
        start = best;
        while (start < n && s[start] == U' ') ++start;
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

Picture SdlText::render(std::string_view utf8Text, const TextStyle& style) {
    std::lock_guard lock(m_mutex);
    if (!m_ttf || utf8Text.empty()) return {};
    if (m_faces.size() > kMaxFaces) m_faces.clear();

    int size = std::max(1, static_cast<int>(std::lround(style.size)));
    int outline = style.outlineWidth > 0 && style.outlineColor.a > 0
                      ? std::max(1, static_cast<int>(std::lround(style.outlineWidth)))
                      : 0;

    // Paragraphs at "\n", each wrapped to the width left inside the outline.
    std::vector<std::u32string> lines;
    std::u32string paragraph;
    auto endParagraph = [&] {
        if (style.wrapWidth > 0) {
            for (auto& line : wrap(paragraph, size, style.bold, std::max(1, style.wrapWidth - 2 * outline)))
                lines.push_back(std::move(line));
        } else {
            lines.push_back(trimRight(paragraph));
        }
        paragraph.clear();
    };
    for (char32_t c : utf8::decode(utf8Text)) {
        if (c == U'\n') {
            endParagraph();
        } else if (c == U'\t') {
            paragraph += U' ';
        } else if (c >= 0x20 && c != 0x7F) {
            paragraph += c;
        }
    }
    endParagraph();

    // One line box for every text of this size, from the tallest of the fonts.
    int ascent = 0, descent = 0;
    for (int k = 0; k < kFamilies; ++k) {
        if (Face* f = face(k, size, style.bold, 0)) {
            ascent = std::max(ascent, f->ascent);
            descent = std::max(descent, f->descent);
        }
    }
    int lineHeight = std::max(1, static_cast<int>(std::lround(size * style.lineSpacing)));

    std::vector<std::vector<Run>> lineRuns;
    std::vector<int> widths;
    int maxWidth = 0;
    for (const auto& line : lines) {
        lineRuns.push_back(runs(line, size, style.bold));
        widths.push_back(measure(line, size, style.bold));
        maxWidth = std::max(maxWidth, widths.back());
    }
    if (maxWidth == 0) return {};

    int height = ascent + descent + static_cast<int>(lines.size() - 1) * lineHeight;
    Picture picture(maxWidth + 2 * outline, height + 2 * outline);

    // The outline of every line goes down first, so that no outline covers a neighbour's letters.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        int ring = pass == 0 ? outline : 0;
        Color color = pass == 0 ? style.outlineColor : style.color;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            int x = outline;
            if (style.align == TextAlign::Center) x += (maxWidth - widths[i]) / 2;
            if (style.align == TextAlign::Right) x += maxWidth - widths[i];
            int baseline = outline + ascent + static_cast<int>(i) * lineHeight;
            for (const Run& run : lineRuns[i]) {
                Face* plain = face(run.family, size, style.bold, 0);
                Face* f = face(run.family, size, style.bold, ring);
                if (!plain || !f) continue;
                int w = 0, h = 0;
                TTF_SizeUTF8(plain->font, run.utf8.c_str(), &w, &h);
                if (!run.blank) {
                    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f->font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
                        composite(picture, s, x - ring, baseline - plain->ascent - ring, color);
                        SDL_FreeSurface(s);
                    }
                }
                x += w;
            }
        }
    }
    return picture;
}

} // namespace bb::platform::sdl
