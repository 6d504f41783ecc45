/*
 * Ties the trash's hit area to its colour and to the scene controller's delete flag, so the two
 * change together; nothing is deleted here.
 */
#include "scene/Trash.h"

#include "engine/FrameAnimation.h"
#include "engine/HitArea.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "scene/SceneController.h"

namespace bb {

void Trash::bind() {
    auto& area = node().getOrAdd<engine::HitArea>();
    area.onEnter = [this](engine::HitArea& other) {
        // An empty held name matches nothing, so objects that enter before SetObjectName supplies
        // one are ignored.
        if (sObjectName.empty() || other.node().name() != sObjectName) return;
        if (auto* idle = node().get<engine::FrameAnimation>()) idle->stop();
        tint(kLit);
        if (SC_Controller) SC_Controller->DeleteIcon(true);
    };
    area.onLeave = [this](engine::HitArea&) {
        tint(kUnlit);
        if (SC_Controller) SC_Controller->DeleteIcon(false);
    };
}

void Trash::tint(Color c) {
    C_Area = c;
    if (auto* image = node().get<engine::Image>()) image->setColor(c);
}

} // namespace bb
