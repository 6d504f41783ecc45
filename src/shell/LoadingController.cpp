#include "shell/LoadingController.h"

#include "assets/Pictures.h"
#include "core/Singleton.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "platform/LateFiles.h"

#include <algorithm>

namespace bb::shell {

void LoadingController::bind() { m_view = views::LoadingView::bind(*this); }

void LoadingController::start() {
    core::Singleton::instance->stopMusic();
    startRoutine(loading());
}

LoadingController::Target LoadingController::targetFor(core::Destination to) {
    switch (to) {
    case core::Destination::Scene: return {"04.Scene", pic::loading::kScene, 1};
    case core::Destination::Avatar: return {"05.Avatar", pic::loading::kAvatar, 2};
    case core::Destination::Studio: return {"06.Studio", pic::loading::kStudio, 3};
    case core::Destination::Menu: break;
    }
    return {"02.Main", pic::loading::kScene, 1};
}

float LoadingController::smoothStep(float v, float p, float& t) {
    float c = std::clamp(t, 0.0f, 1.0f);
    if (p < 0.9f) {
        v = v + (p - v) * c;
        if (v >= p) t = 0;
    } else {
        v = v + (1 - v) * c;
    }
    return v;
}

engine::Routine LoadingController::loading() {
    const Target target = targetFor(core::Singleton::instance->destination());
    m_view.Img_Background->setPicture(target.background);
    m_view.GO_Item[static_cast<std::size_t>(target.item - 1)]->setActive(true);

    // In the browser the screens after this one draw from the part of the asset tree that the
    // page fetches in the background; until it is in, the bar stays empty and the frames go on.
    while (!platform::late::assetsArrived()) co_await engine::nextFrame();

    auto load = engine().screens().loadAsync(target.screen, false);
    engine::Slider& bar = *m_view.Sli_Loading;
    float t = 0;
    for (;;) {
        co_await engine::nextFrame();
        t += engine().time().delta;
        float v = smoothStep(bar.value(), load.progress(), t);
        bar.setValue(v);
        if (load.progress() >= 0.9f && v == 1.0f) {
            load.allowActivation(true);
            co_return;
        }
    }
}

} // namespace bb::shell
