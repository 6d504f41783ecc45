#pragma once
// The heaviest scene a child can make, for the benchmarks of the scene editor: 20 avatars and 100
// objects of each of the five item kinds (520 objects, the animated ones playing), placed at
// fixed random spots at a phone's 1080 x 1920, every picture decoded and on its texture before
// anything is timed.
#include "base/Base64.h"
#include "base/Picture.h"
#include "base/Png.h"
#include "composition/SceneModel.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PictureCache.h"
#include "scene/SceneController.h"

#include <cstdint>
#include <memory>
#include <string>

namespace bb::bench {

/// A figure-like avatar picture: opaque in an oval, clear around it, as a cropped avatar is.
inline Picture avatarPicture(int w, int h, int shade) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
            auto* px = p.pixel(x, y);
            px[0] = static_cast<std::uint8_t>(shade);
            px[1] = static_cast<std::uint8_t>(x * 255 / w);
            px[2] = static_cast<std::uint8_t>(y * 255 / h);
            px[3] = dx * dx + dy * dy <= 1 ? 255 : 0;
        }
    return p;
}

/// Fills the open scene editor; gives the front-most object (the last letter placed). With
/// `savedPictures` the avatars carry their pictures as a saved avatar does (Base64 PNG), so that
/// whatever rebuilds the scene from its document (an undo, a load) decodes them as it would.
inline engine::Node* fillHeavyScene(engine::Engine& engine, scene::SceneController& editor, bool savedPictures = false) {
    unsigned seed = 2024;
    auto rnd = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 8) % static_cast<unsigned>(hi - lo));
    };
    composition::SceneModel& m = editor.model();
    for (int i = 0; i < 20; ++i) {
        Picture picture = avatarPicture(360, 540, 40 + 10 * i);
        auto png = std::make_shared<const std::string>("png");
        if (savedPictures)
            if (auto encoded = png::encode(picture)) png = std::make_shared<const std::string>(base64::encode(*encoded));
        auto entry = engine.pictures().entry("bench/avatar/" + std::to_string(i),
                                             [picture]() -> Result<Picture> { return picture; });
        engine::Node* n = editor.placeAvatar(entry, 360, 540, i, png);
        if (n) n->setWorldPosition({float(rnd(-420, 420)), float(rnd(-300, 700))});
    }
    using namespace composition;
    for (int c : {kEtc, kPet, kCartoon, kSpeechBubble, kFont}) {
        const int offered = m.pickCount(c);
        for (int i = 0; i < 100; ++i) {
            editor.addItem(*scene::categoryOf(c), i % offered);
            m.objects(c).back()->setWorldPosition({float(rnd(-460, 460)), float(rnd(-350, 850))});
        }
    }
    engine::Node* front = m.objects(composition::kFont).back();
    for (int i = 0; i < 600 && (i < 30 || engine.pictures().pendingCount() > 0); ++i) engine.runFrame();
    return front;
}

} // namespace bb::bench
