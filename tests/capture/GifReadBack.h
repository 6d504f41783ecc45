#pragma once
// Reads a GIF from memory with giflib, as a viewer shows it: every frame composed over the ones
// before (transparent pixels keep what was there, and each frame's disposal is honoured), with its
// delay and the file's loop setting.
#include "base/Picture.h"

#include <gif_lib.h>

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace bb::capture::test {

struct ReadGif {
    int width = 0;
    int height = 0;
    bool loops = false;
    std::vector<Picture> frames;      // composed, opaque
    std::vector<int> delays;          // centiseconds
    std::vector<bool> hasPalette;     // a colour table of its own
    std::string error;
};

inline ReadGif readGif(const std::vector<std::uint8_t>& bytes) {
    struct Source {
        const std::vector<std::uint8_t>* bytes;
        std::size_t at = 0;
    } source{&bytes};
    auto reader = [](GifFileType* gif, GifByteType* out, int length) -> int {
        auto* s = static_cast<Source*>(gif->UserData);
        std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), s->bytes->size() - s->at);
        std::memcpy(out, s->bytes->data() + s->at, n);
        s->at += n;
        return static_cast<int>(n);
    };
    ReadGif out;
    int error = 0;
    GifFileType* gif = DGifOpen(&source, reader, &error);
    if (!gif) {
        out.error = GifErrorString(error) ? GifErrorString(error) : "cannot open";
        return out;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        out.error = GifErrorString(gif->Error) ? GifErrorString(gif->Error) : "cannot read";
        DGifCloseFile(gif, &error);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    Picture canvas(out.width, out.height);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = image.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < image.ExtensionBlockCount) {
                const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
                out.loops = data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
            }
        }
        GraphicsControlBlock gcb{};
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        out.hasPalette.push_back(image.ImageDesc.ColorMap != nullptr);
        const GifImageDesc& d = image.ImageDesc;
        // Disposal 3 puts the canvas back as it was before this frame once it has been shown.
        Picture restore = gcb.DisposalMode == DISPOSE_PREVIOUS ? canvas : Picture();
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                int index = image.RasterBits[y * d.Width + x];
                if (index == gcb.TransparentColor || !map || index >= map->ColorCount) continue;
                int cx = d.Left + x, cy = d.Top + y;
                if (cx >= out.width || cy >= out.height) continue;
                std::uint8_t* p = canvas.pixel(cx, cy);
                p[0] = map->Colors[index].Red;
                p[1] = map->Colors[index].Green;
                p[2] = map->Colors[index].Blue;
                p[3] = 255;
            }
        out.frames.push_back(canvas);
        out.delays.push_back(gcb.DelayTime);
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = std::move(restore);
        } else if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            // Disposal 2 clears the frame's rectangle (to transparent, as browsers do).
            for (int y = d.Top; y < std::min(out.height, d.Top + d.Height); ++y)
                for (int x = d.Left; x < std::min(out.width, d.Left + d.Width); ++x) std::memset(canvas.pixel(x, y), 0, 4);
        }
    }
    DGifCloseFile(gif, &error);
    return out;
}

/// Mean square error over the colour channels of two pictures of one size, as a PSNR in dB.
inline double psnr(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.empty()) return 0;
    double sum = 0;
    const std::size_t n = static_cast<std::size_t>(a.width) * a.height;
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            double d = static_cast<double>(a.rgba[i * 4 + c]) - static_cast<double>(b.rgba[i * 4 + c]);
            sum += d * d;
        }
    double mse = sum / static_cast<double>(n * 3);
    return mse <= 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

} // namespace bb::capture::test
