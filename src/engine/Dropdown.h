#pragma once
// A drop-down list: the node shows the chosen option in its caption label; a tap opens the list
// of options in front of everything, over a click blocker that closes it. The list stays inside
// the rectangle of a node the style names (its window), below the box when the rows fit there
// and above it otherwise, and a list longer than it shows carries a scroll bar.
#include "engine/Component.h"
#include "engine/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace bb::engine {

struct DropdownStyle {
    std::string listPicture;       // the list's background, nine-sliced
    float listBorder = 0;          // its slice border in picture pixels
    float rowHeight = 96;          // canvas units per option row
    int visibleRows = 6;           // rows shown before the list scrolls
    std::string highlightPicture;  // drawn behind the chosen option
    float textSize = 44;
    Color textColor = Color::black();
    /// The node, by name anywhere on the screen, whose rectangle the open list stays inside;
    /// empty (or not found) for the whole canvas.
    std::string boundsNode;
    /// The scroll bar's colour: a track at a quarter of its alpha, the thumb at its whole.
    Color scrollBarColor = Color{0, 0, 0, 0.35f};
};

class Dropdown : public Component {
public:
    Dropdown() = default;

    const std::vector<std::string>& options() const { return m_options; }
    void setOptions(std::vector<std::string> options);
    int value() const { return m_value; }
    /// Sets the chosen option (clamped) and fires onValueChanged when it changed.
    void setValue(int v);
    void setValueWithoutNotify(int v);

    /// Name of the child node whose Text shows the chosen option.
    void setCaption(std::string childName) { m_captionName = std::move(childName); }
    void setStyle(DropdownStyle style) { m_style = std::move(style); }
    const DropdownStyle& style() const { return m_style; }
    const std::string& handler() const { return m_handler; }
    void setHandler(std::string name) { m_handler = std::move(name); }

    /// Fired when the user picks an option (and by setValue when the value changes).
    std::function<void(int)> onValueChanged;

    void open();
    void close();
    bool isOpen() const { return m_listAlive.alive(); }
    /// The open list's root node in the overlay layer (null when closed).
    Node* listNode() const { return isOpen() ? m_list : nullptr; }
    /// How many rows the open list shows at once (0 when closed).
    int shownRows() const { return isOpen() ? m_shownRows : 0; }

    PointerKind pointerKinds() const override { return PointerKind::Click; }
    void onPointerClick(PointerData&) override;
    bool raycastTarget() const override { return true; }
    void onAttach() override { refreshCaption(); }
    void onHide() override { close(); }
    void onDestroy() override { close(); }

private:
    void refreshCaption();
    void pick(int option);

    std::vector<std::string> m_options;
    int m_value = 0;
    std::string m_captionName = "Label";
    std::string m_handler;
    DropdownStyle m_style;
    Node* m_list = nullptr;
    AliveToken m_listAlive;
    int m_shownRows = 0;
};

} // namespace bb::engine
