#include "shell/LoadingController.h"

#include "core/Singleton.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "platform/LateFiles.h"

#include <algorithm>

namespace bb {

void LoadingController::bind() {
    Sli_Loading = find("Sli_Loading").get<engine::Slider>();
    Img_Background = find("Img_Background").get<engine::Image>();
    GO_Item1 = &find("GO_Item1");
    GO_Item2 = &find("GO_Item2");
    GO_Item3 = &find("GO_Item3");
    if (!Sli_Loading || !Img_Background) throw engine::BindError("03.Loading: Sli_Loading or Img_Background has the wrong kind");
}

void LoadingController::start() {
    S_Singleton = Singleton::instance;
    S_Singleton->StopMusic();
    startRoutine(Loading());
}

LoadingController::Target LoadingController::TargetFor(int loadState) {
    switch (loadState) {
    case 1: return {"04.Scene", "Images/Loading/Scene", 1};
    case 2: return {"05.Avatar", "Images/Loading/Avatar", 2};
    case 3: return {"06.Studio", "Images/Loading/Studio", 3};
    default: return {"02.Main", "Images/Loading/Scene", 1};
    }
}

float LoadingController::SmoothStep(float v, float p, float& t) {
    float c = std::clamp(t, 0.0f, 1.0f);
    if (p < 0.9f) {
        v = v + (p - v) * c;
        if (v >= p) t = 0;
    } else {
        v = v + (1 - v) * c;
    }
    return v;
}

engine::Routine LoadingController::Loading() {
    Target target = TargetFor(S_Singleton->GetLoadState());
    Img_Background->setPicture(target.background);
    engine::Node* items[] = {GO_Item1, GO_Item2, GO_Item3};
    items[target.item - 1]->setActive(true);

    // In the browser the screens after this one draw from the part of the asset tree that the
    // page fetches in the background; until it is in, the bar stays empty and the frames go on.
    while (!platform::late::assetsArrived()) co_await engine::nextFrame();

    auto load = engine().screens().loadAsync(target.screen, false);
    float t = 0;
    for (;;) {
        co_await engine::nextFrame();
        t += engine().time().delta;
        float v = SmoothStep(Sli_Loading->value(), load.progress(), t);
        Sli_Loading->setValue(v);
        if (load.progress() >= 0.9f && v == 1.0f) {
            load.allowActivation(true);
            co_return;
        }
    }
}

} // namespace bb
