#include "composition/BackdropSurround.h"

#include "base/Files.h"
#include "base/Png.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bb::composition::surround {

namespace {

// A twelfth of a 1080-unit backdrop is 90 pixels: enough for its colours and their layout, too
// little for any outline, so nothing in the surround reads as part of the scene.
constexpr int kShrink = 12;
// Three box blurs of this radius come close to a Gaussian blur.
constexpr int kBlurRadius = 2;
constexpr int kBlurPasses = 3;
// The surround is a little darker and greyer than the scene, so the scene's edge shows.
constexpr float kBrightness = 0.88f;
constexpr float kSaturation = 0.9f;
// The small picture is enlarged four times here, smoothly, so that a renderer that enlarges it
// the rest of the way without interpolating shows no steps.
constexpr int kEnlarge = 4;

/// One box blur along rows (dx 1) or columns, over float channels, edges held.
void boxBlur(std::vector<float>& px, int w, int h, bool rows) {
    const int n = rows ? w : h, lines = rows ? h : w;
    std::vector<float> line(static_cast<std::size_t>(n) * 3);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float* {
            const int x = rows ? i : l, y = rows ? l : i;
            return &px[(static_cast<std::size_t>(y) * w + x) * 3];
        };
        for (int i = 0; i < n; ++i) {
            float sum[3] = {0, 0, 0};
            for (int k = -kBlurRadius; k <= kBlurRadius; ++k) {
                const float* p = at(std::clamp(i + k, 0, n - 1));
                for (int c = 0; c < 3; ++c) sum[c] += p[c];
            }
            for (int c = 0; c < 3; ++c) line[static_cast<std::size_t>(i) * 3 + c] = sum[c] / (2 * kBlurRadius + 1);
        }
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) at(i)[c] = line[static_cast<std::size_t>(i) * 3 + c];
    }
}

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

} // namespace

Picture soften(const Picture& backdrop) {
    if (backdrop.empty()) return {};
    const int w = std::max(1, backdrop.width / kShrink), h = std::max(1, backdrop.height / kShrink);
    // Each small pixel is the mean of the backdrop's pixels under it, weighted by their alpha.
    std::vector<float> px(static_cast<std::size_t>(w) * h * 3, 0.0f);
    for (int y = 0; y < h; ++y) {
        const int y0 = y * backdrop.height / h, y1 = std::max(y0 + 1, (y + 1) * backdrop.height / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * backdrop.width / w, x1 = std::max(x0 + 1, (x + 1) * backdrop.width / w);
            float sum[3] = {0, 0, 0}, weight = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = backdrop.pixel(sx, sy);
                    const float a = p[3] / 255.0f;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
                    weight += a;
                }
            float* out = &px[(static_cast<std::size_t>(y) * w + x) * 3];
            for (int c = 0; c < 3; ++c) out[c] = weight > 0 ? sum[c] / weight : 255.0f;
        }
    }
    for (int pass = 0; pass < kBlurPasses; ++pass) {
        boxBlur(px, w, h, true);
        boxBlur(px, w, h, false);
    }
    Picture out(w * kEnlarge, h * kEnlarge);
    for (int y = 0; y < out.height; ++y) {
        // Bilinear, sampling at pixel centres, edges held.
        const float fy = std::clamp((static_cast<float>(y) + 0.5f) / kEnlarge - 0.5f, 0.0f, static_cast<float>(h - 1));
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, h - 1);
        const float ty = fy - static_cast<float>(y0);
        for (int x = 0; x < out.width; ++x) {
            const float fx = std::clamp((static_cast<float>(x) + 0.5f) / kEnlarge - 0.5f, 0.0f, static_cast<float>(w - 1));
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, w - 1);
            const float tx = fx - static_cast<float>(x0);
            auto at = [&](int xx, int yy) { return &px[(static_cast<std::size_t>(yy) * w + xx) * 3]; };
            float p[3];
            for (int c = 0; c < 3; ++c) {
                const float top = at(x0, y0)[c] + (at(x1, y0)[c] - at(x0, y0)[c]) * tx;
                const float bottom = at(x0, y1)[c] + (at(x1, y1)[c] - at(x0, y1)[c]) * tx;
                p[c] = top + (bottom - top) * ty;
            }
            const float grey = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
            std::uint8_t* o = out.pixel(x, y);
            for (int c = 0; c < 3; ++c) o[c] = toByte((grey + (p[c] - grey) * kSaturation) * kBrightness);
            o[3] = 255;
        }
    }
    return out;
}

Color dimmed(Color c) {
    const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    auto f = [&](float v) { return std::clamp((grey + (v - grey) * kSaturation) * kBrightness, 0.0f, 1.0f); };
    return {f(c.r), f(c.g), f(c.b), 1};
}

void showFile(engine::Engine& engine, engine::Node& surround, const std::optional<std::filesystem::path>& file) {
    auto& image = surround.getOrAdd<engine::Image>();
    image.setMode(engine::ImageMode::Simple);
    image.setCover(true);
    if (!file) {
        image.setPicture("");
        return;
    }
    image.setColor(Color::white());
    const std::filesystem::path path = *file;
    // The key names the file, which the asset tree never changes while the app runs.
    auto entry = engine.pictures().entry("surround/" + path.generic_string(), [path]() -> Result<Picture> {
        auto bytes = files::readAll(path);
        if (!bytes) return bytes.error();
        auto picture = png::decode(*bytes);
        if (!picture) return picture.error();
        return soften(*picture);
    });
    image.setPictureEntry(std::move(entry));
}

void showColour(engine::Node& surround, Color colour) {
    auto& image = surround.getOrAdd<engine::Image>();
    image.setMode(engine::ImageMode::Simple);
    image.setCover(false);
    image.setPicture("UI/White");
    image.setColor(dimmed(colour));
}

} // namespace bb::composition::surround
