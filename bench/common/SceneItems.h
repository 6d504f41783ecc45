#pragma once
// The scene the capture benchmarks record: a few props and two animated ones across a phone's
// canvas, so that frames differ where the animations move, as a child's recorded scene does.
#include "base/Geometry.h"
#include "engine/FrameAnimation.h"
#include "engine/Image.h"
#include "engine/Node.h"

namespace bb::bench {

inline void addSceneItems(engine::Node& scene) {
    struct Item {
        const char* picture;
        const char* animation;
        float x, y, size;
    };
    const Item items[] = {
        {"Images/Scene/D/D0000", nullptr, -300, -450, 300}, {"Images/Scene/D/D0040", nullptr, 300, -500, 280},
        {"Images/Scene/E/E0000", nullptr, -250, 80, 320},   {"Images/Scene/F/F0010", nullptr, 280, 620, 260},
        {nullptr, "ImagesAni/E/E0161", 250, 50, 320},       {nullptr, "ImagesAni/F/F0181", -300, 650, 260},
    };
    for (const Item& it : items) {
        engine::Node& n = scene.createChild(it.picture ? it.picture : it.animation);
        n.setPosition(Vec2{it.x, it.y});
        n.setSize(Vec2{it.size, it.size});
        if (it.picture) {
            n.add<engine::Image>(it.picture);
        } else {
            n.add<engine::Image>();
            n.add<engine::FrameAnimation>(it.animation).play();
        }
    }
}

} // namespace bb::bench
