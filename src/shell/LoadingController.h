#pragma once
// The loading screen between the modes: it loads the screen of the global object's destination
// behind a progress bar that eases toward the real progress and fills up only once the target is
// ready.
#include "core/Navigation.h"
#include "engine/Controller.h"
#include "views/shell/LoadingView.h"

namespace bb::shell {

class LoadingController : public engine::Controller {
public:
    /// The screen, background and decoration (GO_Item1 … GO_Item3) of a destination; the menu's
    /// for anything else.
    struct Target {
        const char* screen;
        const char* background;
        int item;
    };
    static Target targetFor(core::Destination to);

    /// One smoothing step of the bar: returns the new bar value and updates t.
    /// `progress` is the load's progress (0.9 once ready with activation held back).
    static float smoothStep(float value, float progress, float& t);

    void bind() override;
    void start() override;

private:
    engine::Routine loading();

    views::LoadingView m_view;
};

} // namespace bb::shell
