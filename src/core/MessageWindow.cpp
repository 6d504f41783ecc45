#include "core/MessageWindow.h"

#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "engine/Engine.h"
#include "engine/Text.h"

#include <utility>

namespace bb {

void MessageWindow::bindMessageWindow(std::string_view what) {
    bindWindow();
    Txt_Info = find("Txt_Info").get<engine::Text>();
    if (!Txt_Info) throw engine::BindError(std::string(what) + ": Txt_Info has no text");
}

engine::Node* MessageWindow::answerButton(const char* name) {
    engine::Node* n = &find(name);
    m_buttons.push_back(n);
    n->setActive(false);
    return n;
}

bool MessageWindow::openFlag() const { return S_Singleton && S_Singleton->GetShowInfoPopup(); }
void MessageWindow::setOpenFlag(bool open) { Singleton::instance->SetShowInfoPopup(open); }

void MessageWindow::update() {
    if (engine().time().frameCount == m_shownFrame) return;
    WindowController::update();
}

void MessageWindow::hideButtons() {
    for (engine::Node* n : m_buttons) n->setActive(false);
}

const std::string& MessageWindow::shownText() const { return Txt_Info->text(); }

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
    if (sound == Sound::Click && SC_Sounds) SC_Sounds->PlayClick();
    if (sound == Sound::Warning && SC_Sounds) SC_Sounds->PlayWarning();
    // A message that replaces another one shown takes its place whole: the buttons of the
    // question before would otherwise answer a question no longer on the screen.
    if (isOpen()) {
        hideButtons();
        onMessageReplaced();
    }
    Open();
    m_shownFrame = engine().time().frameCount;
    for (engine::Node* n : buttons) n->setActive(true);
    Txt_Info->setText(std::move(text));
    if (remember) remember();
}

void MessageWindow::close() {
    m_closedByMe = true;
    CloseWindow();
}

void MessageWindow::stopMusic() {
    if (S_Singleton && S_Singleton->IsPlayMusic()) S_Singleton->StopMusic();
}

void MessageWindow::onWindowHidden() {
    hideButtons();
    if (!m_closedByMe) return; // hidden by the screen itself (its start), not by an answer
    m_closedByMe = false;
    runAnswer();
    if (auto next = std::exchange(m_next, {})) next();
}

} // namespace bb
