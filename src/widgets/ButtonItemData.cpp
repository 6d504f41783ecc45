/*
 * Stores the flag before raising, so listeners reading selected() see the new value.
 */
#include "widgets/ButtonItemData.h"

namespace bb::widgets {

void ButtonItemData::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    m_selectedChanged.raise(selected);
}

} // namespace bb::widgets
