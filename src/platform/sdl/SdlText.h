#pragma once
// Text on SDL2_ttf (FreeType with HarfBuzz shaping) and Debian's Noto fonts.
//
// Implements: per-character font fallback (Noto Sans, then Noto Sans Thai, then Noto Sans CJK),
// shaped runs on one baseline, word wrap at spaces and between CJK or Thai characters, "\n"
// breaks, alignment, line spacing and an outline drawn behind the text.
// Leaves out: right-to-left scripts, hyphenation and dictionary-based Thai breaking.
//
// The picture is as wide as the widest line (plus the outline on each side) and as tall as the
// lines; the caller places it. Every picture of one size has the same line box, whichever fonts it
// used, so labels in different languages line up.
#include "platform/TextRasterizer.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace bb::platform::sdl {

class SdlText final : public TextRasterizer {
public:
    SdlText();
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    Picture render(std::string_view utf8, const TextStyle& style) override;

    /// The font files found, regular and bold per family, in fallback order (for diagnostics).
    const std::vector<std::filesystem::path>& fontFiles() const { return m_files; }

private:
    struct Face;
    struct Run;
    Face* face(int family, int size, bool bold, int outline);
    std::vector<Run> runs(const std::u32string& text, int size, bool bold);
    int measure(const std::u32string& text, int size, bool bold);
    std::vector<std::u32string> wrap(const std::u32string& paragraph, int size, bool bold, int width);

    std::mutex m_mutex; // SDL_ttf is not thread-safe, and screens may be built off the main thread
    bool m_ttf = false;
    std::vector<std::filesystem::path> m_files; // family * 2 + bold; empty path when missing
    std::map<std::tuple<int, int, bool, int>, std::unique_ptr<Face>> m_faces;
};

} // namespace bb::platform::sdl
