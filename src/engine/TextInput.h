#pragma once
// A single-line text field. A tap focuses it and opens the platform's keyboard / IME over the
// field; typed text, the composition and backspace go to it; enter or a tap elsewhere ends the
// edit and fires onEndEdit. Only well-formed UTF-8 enters the field.
#include "engine/Component.h"
#include "engine/Text.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    /// Room kept free inside the field's left and right edges, in units, so the text never
    /// touches the field's frame.
    float padding() const { return m_padding; }
    void setPadding(float units) { m_padding = units; }
    /// Where the text sits across the field.
    platform::TextAlign alignment() const { return m_align; }
    void setAlignment(platform::TextAlign a) { m_align = a; }
    /// When not editing, a text too long for the field at its floor size ends in "…" instead of
    /// shrinking further (editing shows all of it, shrunk to fit).
    bool ellipsis() const { return m_ellipsis; }
    void setEllipsis(bool on) { m_ellipsis = on; }
    /// Draws the text on these lines, each given by the code point it starts at, at `size` units,
    /// for as long as what is shown (the text and the composition) is `forText`; any other text is
    /// drawn on one line. The owner decides the lines once for every window size, so they break at
    /// the same places on screen, in pictures and in playback.
    void setShownLines(std::string forText, std::vector<std::size_t> starts, float size);
    /// The text and the composition as they are drawn while editing.
    std::string shownText() const { return m_focused ? m_text + m_composition : m_text; }

    /// The style and box the field lays out what it shows with, as it is now (editing or not).
    platform::TextStyle style() const;
    TextFit fit() const;

    /// True while the field shows its placeholder (it is empty and not being edited).
    bool showsPlaceholder() const { return m_text.empty() && !m_focused && !m_placeholder.empty(); }
    /// The layout of what the field drew last (empty before it drew, or when it drew nothing).
    const platform::TextLayout& drawnLayout() const { return m_cache.last().layout; }

    /// Fired when something typed stays out because the field is full; the field shakes too.
    std::function<void()> onLimitReached;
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
    void tick(const FrameTime& time) override;
    void draw(DrawContext& ctx) override;
    void onHide() override { endEdit(); }
    void onDestroy() override;

private:
    struct ShownLines {
        std::string text;
        std::vector<std::size_t> starts;
        float size = 0;
    };
    void limitReached();

    std::string m_text;
    std::string m_placeholder;
    std::string m_composition;
    std::string m_handler;
    int m_limit = 0;
    float m_size = 44;
    Color m_color = Color::black();
    bool m_interactable = true;
    bool m_focused = false;
    float m_padding = 0;
    platform::TextAlign m_align = platform::TextAlign::Left;
    bool m_ellipsis = false;
    std::optional<ShownLines> m_lines;
    float m_shake = 0; // seconds of shaking left
    TextCache m_cache;
};

} // namespace bb::engine
