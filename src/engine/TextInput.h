#pragma once
// A single-line text field. A tap focuses it and opens the platform's keyboard / IME over the
// field; typed text, the composition and backspace go to it; enter or a tap elsewhere ends the
// edit and fires onEndEdit. Only well-formed UTF-8 enters the field.
#include "engine/Component.h"
#include "engine/Text.h"

#include <functional>
#include <string>
#include <string_view>

namespace bb::engine {

class TextInput : public Component {
public:
    const std::string& text() const { return m_text; }
    /// Sets the text without firing onEndEdit: control characters left out, then cut to the
    /// character limit between graphemes. Only the part kept is read (plus one code point), so a
    /// text of megabytes costs what the field holds; that part must be UTF-8, or nothing changes.
    void setText(std::string_view text);
    const std::string& placeholder() const { return m_placeholder; }
    /// The text size in units (from the layout unless set).
    float textSize() const { return m_size; }
    void setPlaceholder(std::string p) { m_placeholder = std::move(p); }
    /// Maximum number of characters (code points); 0 = no limit. Texts set or typed are cut to it
    /// between graphemes, so an accent, a Thai vowel or an emoji's skin tone never stands alone.
    int characterLimit() const { return m_limit; }
    void setCharacterLimit(int limit) { m_limit = limit; }
    void setTextStyle(float size, Color color) { m_size = size; m_color = color; }
    const std::string& handler() const { return m_handler; }
    void setHandler(std::string name) { m_handler = std::move(name); }

    /// Fired with the final text when an edit ends.
    std::function<void(const std::string&)> onEndEdit;

    /// An interactable field starts editing on a tap.
    bool interactable() const { return m_interactable; }
    void setInteractable(bool on);
    bool focused() const { return m_focused; }
    /// The IME's uncommitted text while editing.
    const std::string& composition() const { return m_composition; }
    void focus();
    /// Ends editing and fires onEndEdit (does nothing when not editing).
    void endEdit();

    // Called by the engine with this frame's keyboard input while focused. A grapheme that
    // would pass the limit stays out whole.
    void typeText(const std::string& utf8);
    void setComposition(std::string utf8) { m_composition = std::move(utf8); }
    void backspace();

    PointerKind pointerKinds() const override { return PointerKind::Click; }
    void onPointerClick(PointerData&) override;
    bool raycastTarget() const override { return true; }
    void draw(DrawContext& ctx) override;
    void onHide() override { endEdit(); }
    void onDestroy() override;

private:
    std::string m_text;
    std::string m_placeholder;
    std::string m_composition;
    std::string m_handler;
    int m_limit = 0;
    float m_size = 44;
    Color m_color = Color::black();
    bool m_interactable = true;
    bool m_focused = false;
    TextCache m_cache;
};

} // namespace bb::engine
