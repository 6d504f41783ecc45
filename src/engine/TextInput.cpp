#include "engine/TextInput.h"

#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"

#include <cmath>

namespace bb::engine {

namespace {

// Keeps a single line: control characters (new lines, tabs) do not enter the field.
bool printable(char32_t cp) { return cp >= 0x20 && cp != 0x7f; }

// A full field shakes its text for this long, three times to each side, fading out.
constexpr float kShakeSeconds = 0.36f;
constexpr float kShakeUnits = 10;
constexpr float kShakeCycles = 3;

bool anyPrintable(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        int n = utf8::next(s, i, cp);
        if (!n) return false;
        if (printable(cp)) return true;
        i += static_cast<std::size_t>(n);
    }
    return false;
}

/// The text with a line break before each of the given code points (the first line starts at 0).
std::string withBreaks(std::string_view text, const std::vector<std::size_t>& starts) {
    std::string out;
    out.reserve(text.size() + starts.size());
    std::size_t next = 0, index = 0;
    for (std::size_t i = 0; i < text.size(); ++index) {
        while (next < starts.size() && starts[next] <= index) {
            if (starts[next] > 0 && !out.empty()) out += '\n';
            ++next;
        }
        char32_t cp;
        int n = utf8::next(text, i, cp);
        if (!n) n = 1;
        out.append(text.substr(i, static_cast<std::size_t>(n)));
        i += static_cast<std::size_t>(n);
    }
    return out;
}

/// Appends the printable code points of s to out, counting them in count, until count reaches
/// stopAt; the rest of s is not read. False when the part read is not well-formed UTF-8.
bool appendPrintable(std::string& out, std::size_t& count, std::string_view s, std::size_t stopAt) {
    for (std::size_t i = 0; i < s.size() && count < stopAt;) {
        char32_t cp;
        int n = utf8::next(s, i, cp);
        if (!n) return false;
        if (printable(cp)) {
            out.append(s.substr(i, static_cast<std::size_t>(n)));
            ++count;
        }
        i += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void TextInput::setText(std::string_view text) {
    // One code point past the limit tells whether the last one kept ends its grapheme; nothing
    // further is read, so a text of any length costs what the field holds.
    const std::size_t stopAt = m_limit > 0 ? static_cast<std::size_t>(m_limit) + 1 : std::string_view::npos;
    std::string kept;
    std::size_t count = 0;
    if (!appendPrintable(kept, count, text, stopAt)) {
        log::warn("text field \"" + (m_nodeOrNull() ? node().name() : std::string()) + "\": text that is not UTF-8 is refused");
        return;
    }
    m_text = m_limit > 0 ? utf8::cutToLength(kept, static_cast<std::size_t>(m_limit)) : std::move(kept);
}

void TextInput::typeText(const std::string& utf8text) {
    if (!m_focused) return;
    if (m_limit <= 0) {
        std::string typed;
        std::size_t count = 0;
        if (appendPrintable(typed, count, utf8text, std::string_view::npos)) m_text += typed;
        return;
    }
    const auto limit = static_cast<std::size_t>(m_limit);
    std::size_t count = utf8::length(m_text);
    if (count >= limit) {
        if (anyPrintable(utf8text)) limitReached();
        return;
    }
    std::string joined = m_text;
    if (!appendPrintable(joined, count, utf8text, limit + 1)) return;
    // A grapheme that does not fit whole stays out; what is already there is never taken back
    // (a mark typed for a full field's last letter leaves the letter alone).
    std::string cut = utf8::cutToLength(joined, limit);
    const bool refused = cut.size() < joined.size();
    if (cut.size() > m_text.size()) m_text = std::move(cut);
    if (refused) limitReached();
}

void TextInput::limitReached() {
    m_shake = kShakeSeconds;
    if (onLimitReached) onLimitReached();
}

void TextInput::setShownLines(std::string forText, std::vector<std::size_t> starts, float size) {
    m_lines = ShownLines{std::move(forText), std::move(starts), size};
}

void TextInput::tick(const FrameTime& time) {
    // Real time: the field answers a child's typing even while the scene's clock stands still.
    if (m_shake > 0) m_shake = std::max(0.0f, m_shake - time.realDelta);
}

void TextInput::backspace() {
    // An open composition blocks the key, so that correcting it does not also eat committed text.
    if (m_focused && m_composition.empty()) utf8::popBack(m_text);
}

void TextInput::setInteractable(bool on) {
    m_interactable = on;
    if (!on) endEdit();
}

void TextInput::focus() {
    if (!m_interactable || m_focused) return;
    Engine* e = engineOrNull();
    m_focused = true;
    m_composition.clear();
    if (e) e->setFocusedInput(this);
}

void TextInput::endEdit() {
    if (!m_focused) return;
    // Cleared before the callback, so a handler that hides or disables the field returns at once
    // from here instead of reporting twice.
    m_focused = false;
    m_composition.clear();
    if (Engine* e = engineOrNull(); e && e->focusedInput() == this) e->setFocusedInput(nullptr);
    if (onEndEdit) onEndEdit(m_text);
}

void TextInput::onPointerClick(PointerData&) { focus(); }

void TextInput::onDestroy() {
    // A field that goes away ends its edit without reporting it: there is nothing left to edit.
    if (!m_focused) return;
    m_focused = false;
    if (Engine* e = engineOrNull(); e && e->focusedInput() == this) e->setFocusedInput(nullptr);
}

platform::TextStyle TextInput::style() const {
    platform::TextStyle style;
    style.size = m_size;
    style.align = m_align;
    return style;
}

TextFit TextInput::fit() const {
    // The same fitting as every label: a long entry shrinks rather than run out of the field.
    TextFit fit;
    fit.box = node().size();
    fit.box.x = std::max(1.0f, std::abs(fit.box.x) - 2 * m_padding);
    fit.wrap = false;
    if (m_ellipsis && !m_focused) {
        fit.ellipsis = true;
        fit.floorFraction = kEllipsisFloorFraction;
    }
    return fit;
}

void TextInput::draw(DrawContext& ctx) {
    std::string shown = shownText();
    const bool placeholder = shown.empty() && !m_focused;
    if (placeholder) shown = m_placeholder;
    platform::TextStyle style = this->style();
    const TextFit fit = this->fit();
    if (!placeholder && m_lines && m_lines->text == shown) {
        shown = withBreaks(shown, m_lines->starts);
        style.size = m_lines->size;
    }
    const float pixelScale = textPixelScale(ctx, node());
    const TextCache::Drawing* d = m_cache.get(ctx, shown, style, fit, pixelScale);

    // The box inside the padding, moved by the shake of a full field.
    const float unitsX = ctx.mapping().scale() * std::abs(ctx.transform().scale.x);
    const float shake = m_shake > 0 ? kShakeUnits * (m_shake / kShakeSeconds) *
                                          std::sin((1 - m_shake / kShakeSeconds) * kShakeCycles * 2 * 3.14159265f)
                                    : 0.0f;
    RectF w = ctx.windowRect();
    const float inset = std::min(m_padding * unitsX, w.w / 2);
    w = RectF{w.x + inset + shake * unitsX, w.y, w.w - 2 * inset, w.h};
    if (d) drawTextIn(ctx, w, *d, m_align, m_color, Color::clear(), placeholder ? 0.5f : 1.0f);
    if (!m_focused) return;

    // The caret stands after the last line's last letter.
    const float drawn = ctx.mapping().scale() * std::abs(ctx.transform().scale.y);
    float x = m_align == platform::TextAlign::Left ? w.x : m_align == platform::TextAlign::Right ? w.x + w.w : w.x + w.w / 2;
    float h = m_size * drawn;
    float top = w.y + (w.h - h) / 2;
    if (d && !d->layout.lines.empty() && d->pixelScale > 0) {
        const platform::TextLayout& l = d->layout;
        const float k = drawn / d->pixelScale;
        const float picture = static_cast<float>(l.width) * k;
        const float left = m_align == platform::TextAlign::Left    ? w.x
                           : m_align == platform::TextAlign::Right ? w.x + w.w - picture
                                                                   : w.x + (w.w - picture) / 2;
        const platform::TextLine& last = l.lines.back();
        const int inner = l.width - 2 * l.outline;
        const int lineLeft = l.outline + (m_align == platform::TextAlign::Center  ? (inner - last.width) / 2
                                          : m_align == platform::TextAlign::Right ? inner - last.width
                                                                                  : 0);
        x = left + static_cast<float>(lineLeft + last.width) * k;
        h = l.size * k;
        const float textTop = w.y + (w.h - static_cast<float>(l.height) * k) / 2;
        const float baseline = static_cast<float>(l.outline + l.ascent) +
                               static_cast<float>((l.lines.size() - 1) * static_cast<std::size_t>(l.lineHeight));
        top = textTop + (baseline - 0.8f * l.size) * k;
    }
    Color c = m_color;
    c.a *= ctx.opacity();
    ctx.renderer().fillRect(RectF{std::round(x + 2), std::round(top), std::max(2.0f, drawn * 3), h}, c);
    ctx.countDraw();
}

} // namespace bb::engine
