#pragma once
// The loading screen between the modes: it loads the screen named by the global object's load
// state behind a progress bar that eases toward the real progress and fills up only once the
// target is ready.
#include "engine/Controller.h"

namespace bb {

class Singleton;

namespace engine {
class Slider;
class Image;
}

class LoadingController : public engine::Controller {
public:
    Singleton* S_Singleton = nullptr;
    engine::Slider* Sli_Loading = nullptr;
    engine::Image* Img_Background = nullptr;
    engine::Node* GO_Item1 = nullptr;
    engine::Node* GO_Item2 = nullptr;
    engine::Node* GO_Item3 = nullptr;

    /// The screen, background and decoration for a load state (anything unknown leads to the menu).
    struct Target {
        const char* screen;
        const char* background;
        int item;
    };
    static Target TargetFor(int loadState);

    /// One smoothing step of the bar: returns the new bar value and updates t.
    /// `progress` is the load's progress (0.9 once ready with activation held back).
    static float SmoothStep(float value, float progress, float& t);

    void bind() override;
    void start() override;

private:
    engine::Routine Loading();
};

} // namespace bb
