#pragma once
// Text on SDL2_ttf (FreeType with HarfBuzz shaping) and Debian's Noto fonts.
//
// Implements: per-character font fallback (Noto Sans, then Noto Sans Thai, then Noto Sans CJK),
// shaped runs on one baseline, fitting into a box (shrinking, wrapping at the Unicode
// line-break opportunities, Japanese and Chinese between phrases and words where they fit a line,
// Japanese, Chinese and Thai paragraphs kept from ending in a lone short line), a single line
// ended in "…" when it does not fit at its floor size, "\n" breaks, alignment, line spacing and
// an outline drawn behind the text. A text longer
// than its box can show at the smallest size is laid out from as much of it as the box could show,
// and keeps the lines the box holds, so its cost is bounded by the box, not by its length.
// Leaves out: right-to-left scripts and hyphenation.
//
// The picture is as wide as the widest line (plus the outline on each side) and as tall as the
// lines; the caller places it. Every picture of one size has the same line box, whichever fonts it
// used, so labels in different languages line up.
#include "platform/TextRasterizer.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace bb::platform::sdl {

class SdlText final : public TextRasterizer {
public:
    SdlText();
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    TextLayout layout(std::string_view utf8, const TextStyle& style, const TextBox& box) override;
    TextPictures rasterize(const TextLayout& layout, const TextStyle& style) override;
    long rasterizations() const override { return m_rasterizations.load(); }
    long shapedCodePoints() const override { return m_shaped.load(); }

    /// The font files found, regular and bold per family, in fallback order (for diagnostics).
    const std::vector<std::filesystem::path>& fontFiles() const { return m_files; }

    struct Face;
    struct Run;

private:
    Face* face(int family, int size, bool bold, int outline);
    std::vector<Run> runs(std::u32string_view text, int size, bool bold);
    int measure(std::u32string_view text, int size, bool bold);
    /// The line box of a size: the tallest ascent and descent of the fonts.
    std::pair<int, int> lineBox(int size, bool bold);

    std::mutex m_mutex; // SDL_ttf is not thread-safe, and screens may be built off the main thread
    bool m_ttf = false;
    std::vector<std::filesystem::path> m_files; // family * 2 + bold; empty path when missing
    std::map<std::tuple<int, int, bool, int>, std::unique_ptr<Face>> m_faces;
    std::atomic<long> m_rasterizations{0};
    std::atomic<long> m_shaped{0};
};

} // namespace bb::platform::sdl
