#pragma once
// What every window of the app does the same way: it is opened by its screen, which sets the
// window's open flag in the global object and shows it; its dimming panel shows and hides with
// it; it pops back to full size on every opening (closing leaves it at scale 0); the back key
// closes it while its flag is set; and closing shrinks the frame to nothing over 0.4 s with an
// in-back easing on real time, then hides the window and clears the flag.
#include "engine/Controller.h"

#include <functional>

namespace bb {

class Singleton;
class SoundsController;

class WindowController : public engine::Controller {
public:
    /// Sets the open flag and shows the window (the opener plays its own click first).
    void Open();
    bool isOpen() const;
    bool closing() const { return m_closing; }
    /// The end of the closing: the open flag is cleared and the window hidden.
    void CallbackShowOff();

protected:
    engine::Node* GO_Panel = nullptr;
    engine::Node* GO_Window = nullptr;
    Singleton* S_Singleton = nullptr;
    SoundsController* SC_Sounds = nullptr;

    /// The global object's flag for this window.
    virtual bool openFlag() const = 0;
    virtual void setOpenFlag(bool open) = 0;
    /// When the back key counts for this window (default: while its flag is set).
    virtual bool backKeyApplies() const { return openFlag(); }
    /// What the back key does: usually the close button.
    virtual void OnBackKey() = 0;
    /// Hook for subclasses when the window is shown / hidden, after the panel followed.
    virtual void onWindowShown() {}
    virtual void onWindowHidden() {}

    /// Looks up GO_Panel, GO_Window and the screen's sound player; call from bind().
    void bindWindow();
    /// Shrinks the window away; when done: flag cleared, window hidden, then `after` runs.
    void CloseWindow(std::function<void()> after = {});

    void onShow() override;
    void onHide() override;
    void update() override;

private:
    bool m_closing = false;
};

} // namespace bb
