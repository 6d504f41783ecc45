#pragma once
// The scene editor off-screen, with helpers that make scene records and pictures by hand.
#include "scene/SceneFixture.h"

#include "base/Base64.h"
#include "base/Png.h"
#include "core/records/Records.h"

#include <string>

namespace bb::testing {

class StorageFixture : public SceneFixture {
protected:
    /// A w x h RGBA picture of one colour, as the record carries it (Base64 PNG).
    static std::string pngText(int w, int h, std::uint8_t r = 200, std::uint8_t g = 80, std::uint8_t b = 40) {
        Picture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto* px = p.pixel(x, y);
                px[0] = r, px[1] = g, px[2] = b, px[3] = 255;
            }
        return base64::encode(png::encode(p).value());
    }
    /// An empty record at the lengths the app writes.
    static SSaveData emptyRecord() {
        SSaveData r;
        r.Init(20, 100);
        return r;
    }
    static void addAvatar(SSaveData& r, std::string picture, int x, int y, int z, bool mirrored = false) {
        const auto i = static_cast<std::size_t>(r.iCountAvatar++);
        (*r.SAvatarImage)[i] = std::move(picture);
        (*r.iAvatarX)[i] = x, (*r.iAvatarY)[i] = y, (*r.iAvatarZ)[i] = z;
        (*r.bMAvatar)[i] = mirrored;
    }
    static void addPet(SSaveData& r, std::string code, int x, int y, int z, bool mirrored = false) {
        const auto i = static_cast<std::size_t>(r.iCountPet++);
        (*r.sPet)[i] = std::move(code);
        (*r.iPetX)[i] = x, (*r.iPetY)[i] = y, (*r.iPetZ)[i] = z;
        (*r.bMPet)[i] = mirrored;
    }
    static void addFont(SSaveData& r, std::string code, int x, int y, int z, bool mirrored = false) {
        const auto i = static_cast<std::size_t>(r.iCountFont++);
        (*r.sFont)[i] = std::move(code);
        (*r.iFontX)[i] = x, (*r.iFontY)[i] = y, (*r.iFontZ)[i] = z;
        (*r.bMFont)[i] = mirrored;
    }
    static void addBubble(SSaveData& r, std::string code, std::string text, int x, int y, int z, bool mirrored = false) {
        const auto i = static_cast<std::size_t>(r.iCountSpeechBubble++);
        (*r.sSpeechBubble)[i] = std::move(code);
        (*r.sSpeechBubbleText)[i] = std::move(text);
        (*r.iSpeechBubbleX)[i] = x, (*r.iSpeechBubbleY)[i] = y, (*r.iSpeechBubbleZ)[i] = z;
        (*r.bMSpeechBubble)[i] = mirrored;
    }
};

} // namespace bb::testing
