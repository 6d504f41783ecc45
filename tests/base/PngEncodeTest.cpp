// The encoder chooses one row filter for a picture by compressing a few bands of its rows, and
// every file it writes gives back the very pixels when libspng reads it.
#include "base/Png.h"
#include "base/PngFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

using namespace bb;

namespace {

std::uint8_t noise(int x, int y, int c) {
    unsigned v = static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u ^ static_cast<unsigned>(c) * 97u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    return static_cast<std::uint8_t>(v >> 24);
}

Picture make(int w, int h, const std::function<std::uint8_t(int, int, int)>& channel) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) p.pixel(x, y)[c] = channel(x, y, c);
    return p;
}

struct Case {
    const char* what;
    Picture picture;
    png::Filter expected;
};

} // namespace

TEST(PngEncode, ChoosesTheFilterUnderWhichTheRowsPackSmallestAndRoundTrips) {
    const Case cases[] = {
        // Each row the one above moved along, as sprites repeat at other places: the compressor
        // finds the repeats best unfiltered.
        {"shifted", make(300, 300, [](int x, int y, int c) { return noise(x + 13 * y, 0, c); }), png::Filter::None},
        // The same row of noise all the way down: each row is the one above.
        {"columns", make(257, 300, [](int x, int, int c) { return noise(x, 0, c); }), png::Filter::Up},
        // A smooth slope both ways with a little noise: only Paeth predicts both directions.
        {"slope",
         make(300, 300, [](int x, int y, int c) {
             return static_cast<std::uint8_t>(c == 3 ? 255 : (x * 3 + y * 5 + (c * 37)) / 4 + (noise(x, y, c) & 1));
         }),
         png::Filter::Paeth},
    };
    for (const Case& k : cases) {
        for (bool alpha : {true, false}) {
            SCOPED_TRACE(std::string(k.what) + (alpha ? " RGBA" : " RGB"));
            EXPECT_EQ(png::chooseFilter(k.picture, alpha), k.expected);
            auto bytes = png::encode(k.picture, {.alpha = alpha});
            ASSERT_TRUE(bytes);
            auto back = png::decode(*bytes);
            ASSERT_TRUE(back);
            Picture expected = k.picture;
            if (!alpha)
                for (std::size_t i = 3; i < expected.rgba.size(); i += 4) expected.rgba[i] = 255;
            EXPECT_EQ(back->rgba, expected.rgba);
        }
    }
}

// Every filter, on the first row too, is undone exactly by a standard reader.
TEST(PngEncode, EveryFilterIsUndoneByTheReader) {
    const Picture p = make(37, 9, [](int x, int y, int c) { return static_cast<std::uint8_t>(noise(x, y, c) & 0xf0); });
    for (png::Filter f : {png::Filter::None, png::Filter::Sub, png::Filter::Up, png::Filter::Average, png::Filter::Paeth}) {
        for (bool alpha : {true, false}) {
            SCOPED_TRACE(static_cast<int>(f));
            const int bpp = alpha ? 4 : 3;
            const std::size_t rowBytes = static_cast<std::size_t>(p.width * bpp);
            const Scratch rows = png::filteredRows(p, alpha, f);
            ASSERT_EQ(rows.size(), (rowBytes + 1) * static_cast<std::size_t>(p.height));
            // Undone here as the format defines it, row by row.
            std::vector<std::uint8_t> prior(rowBytes, 0), out(rowBytes);
            for (int y = 0; y < p.height; ++y) {
                const std::uint8_t* line = rows.data() + (rowBytes + 1) * static_cast<std::size_t>(y);
                ASSERT_EQ(line[0], static_cast<std::uint8_t>(f));
                for (std::size_t i = 0; i < rowBytes; ++i) {
                    const int a = i >= static_cast<std::size_t>(bpp) ? out[i - static_cast<std::size_t>(bpp)] : 0;
                    const int b = prior[i];
                    const int c = i >= static_cast<std::size_t>(bpp) ? prior[i - static_cast<std::size_t>(bpp)] : 0;
                    int predicted = 0;
                    switch (f) {
                    case png::Filter::None: predicted = 0; break;
                    case png::Filter::Sub: predicted = a; break;
                    case png::Filter::Up: predicted = b; break;
                    case png::Filter::Average: predicted = (a + b) / 2; break;
                    case png::Filter::Paeth: {
                        const int q = a + b - c, pa = std::abs(q - a), pb = std::abs(q - b), pc = std::abs(q - c);
                        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                        break;
                    }
                    }
                    out[i] = static_cast<std::uint8_t>(line[1 + i] + predicted);
                }
                for (int x = 0; x < p.width; ++x)
                    for (int ch = 0; ch < bpp; ++ch)
                        ASSERT_EQ(out[static_cast<std::size_t>(x * bpp + ch)], p.pixel(x, y)[ch]) << x << "," << y;
                prior = out;
            }
        }
    }
}
