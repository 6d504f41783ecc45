#pragma once
// What the editors' message windows share: one text, a set of answer buttons of which each
// message shows the ones that fit it, and a sound. The answers are every child of the window's
// frame but its text (the layouts put nothing else there), so the windows bind alike: bind() here
// binds the frame, the text and the answers (all hidden), then the window's own view. An accepted
// answer only records what was accepted; the window runs it in runAnswer() once it has finished
// closing, and only once, so the child sees the screen as it was under the closing window. A
// message that arrives while the window shrinks away is shown once it has gone.
#include "core/WindowController.h"
#include "views/core/MessageFrameView.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace bb::core {

/// The questions both editors ask before they throw the child's work away.
enum class Question { Reset, Leave };

class MessageWindow : public WindowController {
public:
    /// The text shown now (for tests and scripts).
    const std::string& shownText() const;

    /// Binds the frame, the text, the answers (hidden) and then the window's own view.
    void bind() final;
    void update() override;

protected:
    enum class Sound { None, Click, Warning };

    /// Binds the window's own view: its answers by name and its handlers.
    virtual void bindView() = 0;
    /// Shows a message: its sound, its buttons, its text; `remember` stores what the message is
    /// about (the question, the file number) once it is on the screen.
    void show(Sound sound, std::initializer_list<engine::Node*> buttons, std::string text,
              std::function<void()> remember = {});
    /// Replaces the text on the screen (a report that follows an answer).
    void setText(std::string text);
    /// The window shrinks away; the accepted answer, if any, runs when it is gone.
    void close();
    void stopMusic();
    void hideButtons();

    /// A message replaced the one on the screen before its answer: forget that question.
    virtual void onMessageReplaced() {}
    /// Runs what the child accepted, once the window closed by an answer has gone.
    virtual void runAnswer() = 0;

    // Every message window of a screen shares the one message flag.
    Window flag() const final { return Window::Info; }
    void onWindowHidden() final;

private:
    views::MessageFrameView m_message;
    std::vector<engine::Node*> m_buttons;
    bool m_closedByMe = false;
    /// The frame a message was put up in: the back key that raised it must not also close it.
    std::int64_t m_shownFrame = -1;
    /// A message that arrived while the window was shrinking, shown once it has closed.
    std::function<void()> m_next;
};

} // namespace bb::core
