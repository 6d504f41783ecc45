/*
 * Stores an entry's selection before notifying, so listeners read the new value.
 */
#include "widgets/ButtonItemData.h"

namespace bb {

void ButtonItemData::SetSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    selectedChanged.raise(selected);
}

} // namespace bb
