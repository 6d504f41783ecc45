#pragma once
// What every window of the app does the same way: it is opened by its screen, which sets the
// window's open flag in the global object and shows it; its dimming panel shows and hides with
// it; it pops back to full size on every opening (closing leaves it at scale 0); the back key
// closes it while its flag is set; and closing shrinks the frame to nothing over 0.4 s with an
// in-back easing on real time, then hides the window and clears the flag.
#include "core/Singleton.h"
#include "engine/Controller.h"
#include "views/core/WindowFrameView.h"

#include <functional>

namespace bb::core {

class SoundsController;

class WindowController : public engine::Controller {
public:
    /// Sets the open flag and shows the window (the opener plays its own click first).
    void open();
    bool isOpen() const;
    bool closing() const { return m_closing; }
    /// Ends the window at once: the open flag is cleared and the window hidden (the end of the
    /// closing does this).
    void hide();

protected:
    /// Which of the global object's flags is this window's.
    virtual Window flag() const = 0;
    /// Whether this window's flag is set; false until the window was first shown.
    bool openFlag() const;
    /// When the back key counts for this window (default: while its flag is set).
    virtual bool backKeyApplies() const { return openFlag(); }
    /// What the back key does: usually the close button.
    virtual void onBackKey() = 0;
    /// Hook for subclasses when the window is shown / hidden, after the panel followed.
    virtual void onWindowShown() {}
    virtual void onWindowHidden() {}

    /// Binds the window's frame (its panel, the window, the screen's sound player); call from
    /// bind().
    void bindWindow();
    /// Shrinks the window away; when done: flag cleared, window hidden, then `after` runs.
    void closeWindow(std::function<void()> after = {});

    /// The screen's sound player; null on a screen without one.
    SoundsController* sounds() const { return m_frame.GO_Sounds; }
    /// The window's frame: the part that pops in and shrinks away.
    engine::Node& frame() const { return *m_frame.GO_Window; }
    /// The global object, from the window's first showing on (null before: the flag reads as
    /// unset until then). A window that needs it earlier takes it in its start().
    Singleton* global() const { return m_global; }
    void takeGlobal();

    void onShow() override;
    void onHide() override;
    void update() override;

private:
    views::WindowFrameView m_frame;
    Singleton* m_global = nullptr;
    bool m_closing = false;
};

} // namespace bb::core
