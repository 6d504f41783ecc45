#pragma once
// A tappable node. Its handler name (and optional int argument) is bound to a controller when
// the screen loads; code may also set a callback directly.
#include "engine/Component.h"

#include <functional>
#include <optional>
#include <string>

namespace bb::engine {

class Button : public Component {
public:
    Button() = default;
    explicit Button(std::string handler, std::optional<int> arg = std::nullopt)
        : m_handler(std::move(handler)), m_arg(arg) {}

    /// The handler's name ("OnClickAd") and its argument, if the binding has one.
    const std::string& handler() const { return m_handler; }
    std::optional<int> argument() const { return m_arg; }
    void setHandler(std::string name, std::optional<int> arg = std::nullopt) {
        m_handler = std::move(name);
        m_arg = arg;
    }
    /// "OnClickAd(2)", or "OnClickPlay" without an argument; empty when no handler is named.
    std::string label() const;

    /// Called on every click while interactable.
    std::function<void()> onClick;

    /// A button that is not interactable ignores presses (and keeps no pressed look).
    bool interactable() const { return m_interactable; }
    void setInteractable(bool on) { m_interactable = on; }
    /// True while pressed and the pointer is over the button.
    bool pressedLook() const { return m_held && m_over; }

    /// Runs the click as a tap would (tests and keyboard shortcuts).
    void click();

    PointerKind pointerKinds() const override;
    void onPointerDown(PointerData&) override;
    void onPointerUp(PointerData&) override;
    void onPointerEnter(PointerData&) override;
    void onPointerExit(PointerData&) override;
    void onPointerClick(PointerData&) override;
    void onHide() override;
    bool raycastTarget() const override { return true; }

private:
    void updateLook();

    std::string m_handler;
    std::optional<int> m_arg;
    bool m_interactable = true;
    bool m_held = false;
    bool m_over = false;
};

} // namespace bb::engine
