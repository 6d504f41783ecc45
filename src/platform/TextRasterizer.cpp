/*
 * Turns styled text into one coloured picture, and bounds the code points a box can show from
 * style and size alone, without a layout. Rendering lays the text out, rasterizes fill and outline
 * coverage, then blends each in its own colour.
 */
#include "platform/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace bb::platform {
namespace {

/// Straight-alpha "over" of white coverage in `color` onto the picture (same size).
void over(Picture& dst, const Picture& coverage, Color color) {
    if (coverage.empty()) return;
    float cr = std::clamp(color.r, 0.0f, 1.0f), cg = std::clamp(color.g, 0.0f, 1.0f);
    float cb = std::clamp(color.b, 0.0f, 1.0f), ca = std::clamp(color.a, 0.0f, 1.0f);
    for (int y = 0; y < dst.height && y < coverage.height; ++y) {
        for (int x = 0; x < dst.width && x < coverage.width; ++x) {
            float sa = coverage.pixel(x, y)[3] / 255.0f * ca;
            // Skipping zero coverage also keeps oa above zero for the division in mix.
            if (sa <= 0) continue;
            std::uint8_t* d = dst.pixel(x, y);
            float da = d[3] / 255.0f;
            // Straight alpha divides the weighted colours by oa: red 1 at sa 0.5 over opaque red 0
            // gives oa 1 and a stored 128.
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
}

} // namespace

std::size_t shownCodePointsAtMost(const TextStyle& style, const TextBox& box) {
    if (box.width <= 0 || box.height <= 0) return 0;
    const int nominal = std::max(1, static_cast<int>(std::lround(style.size)));
    // Smaller text fits more lines, so the bound takes the lower size.
    const int smallest = std::min(nominal, kSmallestTextSize);
    const int lineHeight = std::max(1, static_cast<int>(std::lround(smallest * style.lineSpacing)));
    const auto lines = static_cast<std::size_t>(box.height / lineHeight + 1);
    // With a lineHeight of 10, a box 100 wide and 50 high gives 6 * 101 * 4 = 2424.
    return lines * (static_cast<std::size_t>(box.width) + 1) * 4;
}

Picture TextRasterizer::render(std::string_view utf8, const TextStyle& style) {
    TextBox box;
    box.width = style.wrapWidth;
    box.wrap = style.wrapWidth > 0;
    TextLayout laid = layout(utf8, style, box);
    if (laid.empty()) return {};
    TextPictures pictures = rasterize(laid, style);
    if (pictures.fill.empty()) return {};
    Picture out(pictures.fill.width, pictures.fill.height);
    // The outline goes down first so that the fill covers it; an empty outline changes nothing.
    over(out, pictures.outline, style.outlineColor);
    over(out, pictures.fill, style.color);
    return out;
}

} // namespace bb::platform
