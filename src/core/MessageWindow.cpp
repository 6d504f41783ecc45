#include "core/MessageWindow.h"

#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "engine/Engine.h"
#include "engine/Text.h"

#include <utility>

namespace bb::core {

void MessageWindow::bind() {
    bindWindow();
    m_message = views::MessageFrameView::bind(*this);
    engine::Node& window = frame();
    const engine::Node& text = m_message.Txt_Info->node();
    for (std::size_t i = 0; i < window.childCount(); ++i) {
        engine::Node& answer = window.child(i);
        if (&answer == &text) continue;
        m_buttons.push_back(&answer);
        answer.setActive(false);
    }
    bindView();
}

void MessageWindow::update() {
    if (engine().time().frameCount == m_shownFrame) return;
    WindowController::update();
}

void MessageWindow::hideButtons() {
    for (engine::Node* n : m_buttons) n->setActive(false);
}

const std::string& MessageWindow::shownText() const { return m_message.Txt_Info->text(); }

void MessageWindow::setText(std::string text) { m_message.Txt_Info->setText(std::move(text)); }

void MessageWindow::show(Sound sound, std::initializer_list<engine::Node*> buttons, std::string text,
                         std::function<void()> remember) {
    if (closing()) {
        // The window is on its way out; this message follows once it has gone (and once the
        // answer of the one before has run), so nothing it remembers changes that answer.
        std::vector<engine::Node*> kept(buttons);
        m_next = [this, sound, kept, text, remember] {
            show(sound, {}, text, remember);
            for (engine::Node* n : kept) n->setActive(true);
        };
        return;
    }
    if (sound == Sound::Click && sounds()) sounds()->playClick();
    if (sound == Sound::Warning && sounds()) sounds()->playWarning();
    // A message that replaces another one shown takes its place whole: the buttons of the
    // question before would otherwise answer a question no longer on the screen.
    if (isOpen()) {
        hideButtons();
        onMessageReplaced();
    }
    open();
    m_shownFrame = engine().time().frameCount;
    for (engine::Node* n : buttons) n->setActive(true);
    setText(std::move(text));
    if (remember) remember();
}

void MessageWindow::close() {
    m_closedByMe = true;
    closeWindow();
}

void MessageWindow::stopMusic() {
    if (global() && global()->musicPlaying()) global()->stopMusic();
}

void MessageWindow::onWindowHidden() {
    hideButtons();
    if (!m_closedByMe) return; // hidden by the screen itself (its start), not by an answer
    m_closedByMe = false;
    runAnswer();
    if (auto next = std::exchange(m_next, {})) next();
}

} // namespace bb::core
