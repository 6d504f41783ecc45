#include "base/PngFilter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <memory>

namespace bb::png {

namespace {

// The loops are kept plain, one byte at a time without branches where the filter allows, so the
// compiler turns None, Sub and Up into vector code.

void subRow(const std::uint8_t* row, std::size_t n, int bpp, std::uint8_t* out) {
    const auto b = static_cast<std::size_t>(bpp);
    for (std::size_t i = 0; i < b && i < n; ++i) out[i] = row[i];
    for (std::size_t i = b; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - row[i - b]);
}

void upRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t n, std::uint8_t* out) {
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
}

void averageRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t n, int bpp, std::uint8_t* out) {
    const auto b = static_cast<std::size_t>(bpp);
    for (std::size_t i = 0; i < b && i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - (above[i] >> 1));
    for (std::size_t i = b; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(row[i] - ((static_cast<unsigned>(row[i - b]) + above[i]) >> 1));
}

std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

void paethRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t n, int bpp, std::uint8_t* out) {
    const auto b = static_cast<std::size_t>(bpp);
    // With nothing to the left, the predictor is the byte above.
    for (std::size_t i = 0; i < b && i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
    for (std::size_t i = b; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - paeth(row[i - b], above[i], above[i - b]));
}

/// Row `y` in the file's layout: the picture's own bytes, or packed into `packed` without alpha.
const std::uint8_t* fileRow(const Picture& picture, int y, bool alpha, std::vector<std::uint8_t>& packed) {
    const std::uint8_t* src = picture.pixel(0, y);
    if (alpha) return src;
    const auto w = static_cast<std::size_t>(picture.width);
    packed.resize(w * 3);
    std::uint8_t* o = packed.data();
    for (std::size_t x = 0; x < w; ++x, src += 4, o += 3) {
        o[0] = src[0];
        o[1] = src[1];
        o[2] = src[2];
    }
    return packed.data();
}

/// The trial: a few bands of whole rows, each compressed with every filter as the encoder
/// would. Bands keep what the compressor finds along a row and from one row to the next.
constexpr int kBands = 4;
constexpr int kBandRows = 8;
constexpr int kSampleEvery = 64;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

} // namespace

void filterRow(Filter filter, const std::uint8_t* row, const std::uint8_t* above, std::size_t rowBytes, int bpp,
               std::uint8_t* out) {
    // The first row has a row of zeros above it: Up is then None, Average and Paeth look left only.
    if (!above) {
        switch (filter) {
        case Filter::Up: filter = Filter::None; break;
        case Filter::Paeth: filter = Filter::Sub; break;
        case Filter::Average: {
            const auto b = static_cast<std::size_t>(bpp);
            for (std::size_t i = 0; i < b && i < rowBytes; ++i) out[i] = row[i];
            for (std::size_t i = b; i < rowBytes; ++i) out[i] = static_cast<std::uint8_t>(row[i] - (row[i - b] >> 1));
            return;
        }
        default: break;
        }
    }
    switch (filter) {
    case Filter::None: std::memcpy(out, row, rowBytes); break;
    case Filter::Sub: subRow(row, rowBytes, bpp, out); break;
    case Filter::Up: upRow(row, above, rowBytes, out); break;
    case Filter::Average: averageRow(row, above, rowBytes, bpp, out); break;
    case Filter::Paeth: paethRow(row, above, rowBytes, bpp, out); break;
    }
}

Filter chooseFilter(const Picture& picture, bool alpha) {
    Compressor compressor(libdeflate_alloc_compressor(1));
    if (!compressor) return Filter::Up;
    return chooseFilter(picture, alpha, *compressor);
}

Filter chooseFilter(const Picture& picture, bool alpha, libdeflate_compressor& compressor) {
    if (picture.empty()) return Filter::None;
    const int bpp = alpha ? 4 : 3;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(bpp);
    // Average hardly ever wins on a screen and is left out of the trial.
    // Sub loses to Up on screens, where the rows above are as alike as the pixels to the left
    // and gradients run vertically; Paeth stands for both where they would win.
    constexpr std::array<Filter, 3> kFilters{Filter::None, Filter::Up, Filter::Paeth};
    // The bands of rows tried, spread over the picture: one row in kSampleEvery, at least
    // kBandRows (the whole of a small picture).
    const int sampled = std::min(picture.height, std::max(kBandRows, picture.height / kSampleEvery));
    const int bands = std::max(1, std::min(kBands, sampled / kBandRows));
    const int bandRows = sampled / bands;
    std::vector<std::uint8_t> sample((rowBytes + 1) * static_cast<std::size_t>(bands * bandRows));
    std::vector<std::uint8_t> packedRow, packedAbove;
    std::vector<std::uint8_t> out(libdeflate_deflate_compress_bound(&compressor, sample.size()));
    std::size_t best = 0, bestSize = 0;
    for (std::size_t f = 0; f < kFilters.size(); ++f) {
        std::uint8_t* line = sample.data();
        for (int b = 0; b < bands; ++b) {
            const int first = bands == 1 ? 0 : (picture.height - bandRows) * b / (bands - 1);
            for (int y = first; y < first + bandRows; ++y, line += rowBytes + 1) {
                const std::uint8_t* above = y > 0 ? fileRow(picture, y - 1, alpha, packedAbove) : nullptr;
                const std::uint8_t* row = fileRow(picture, y, alpha, packedRow);
                line[0] = static_cast<std::uint8_t>(kFilters[f]);
                filterRow(kFilters[f], row, above, rowBytes, bpp, line + 1);
            }
        }
        const std::size_t size =
            libdeflate_deflate_compress(&compressor, sample.data(), sample.size(), out.data(), out.size());
        // Ties (and a failed trial, size 0, which cannot happen with a bound-sized buffer) go to
        // the earlier, cheaper filter.
        if (f == 0 || (size > 0 && size < bestSize)) {
            best = f;
            bestSize = size;
        }
    }
    return kFilters[best];
}

Scratch filteredRows(const Picture& picture, bool alpha, Filter filter) {
    if (picture.empty()) return {};
    const int bpp = alpha ? 4 : 3;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(bpp);
    Scratch out((rowBytes + 1) * static_cast<std::size_t>(picture.height));
    std::vector<std::uint8_t> packedRow, packedAbove;
    const std::uint8_t* above = nullptr;
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* line = out.data() + (rowBytes + 1) * static_cast<std::size_t>(y);
        const std::uint8_t* row = fileRow(picture, y, alpha, packedRow);
        line[0] = static_cast<std::uint8_t>(filter);
        filterRow(filter, row, above, rowBytes, bpp, line + 1);
        if (!alpha) {
            // The packed row is the next row's row above.
            packedAbove.swap(packedRow);
            above = packedAbove.data();
        } else {
            above = row;
        }
    }
    return out;
}

} // namespace bb::png
