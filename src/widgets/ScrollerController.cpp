/*
 * Builds one picker grid's entries from its kind and category letter, feeds them to a list view
 * row by row, and passes taps to the editor that owns the grid. An editor first names itself and
 * the category; start() then builds the entries and reloads the list, which calls back for row
 * counts, heights and views. Rows hold plain pointers into m_entries, so they have to let go
 * before entries are replaced or destroyed. Selection lives in the entries, and the visible
 * buttons follow it through their subscriptions. Selection requests made before the grid is built
 * wait for it.
 */
#include "widgets/ScrollerController.h"

#include "base/Log.h"
#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "widgets/ButtonView.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <utility>

namespace bb::widgets {

namespace {

// Row heights in list units: the scene presets are big pictures, the colour swatches are flat
// but their rows stay tall enough that each swatch's cell is a finger-sized target (104 list
// units are 145 canvas units in the avatar editor's colour grids).
constexpr float kPresetRowHeight = 150;
constexpr float kColorRowHeight = 104;
constexpr float kItemRowHeight = 96;
// The avatar's part grids show five bigger buttons a row: its categories hold ten to sixteen
// parts, which then fill the panel in two or three rows instead of leaving half of it empty.
constexpr float kPartRowHeight = 128;
constexpr int kPartColumns = 5;

/// The picture file number: zero-filled to `digits`, the sign in front ("-001").
std::string padded(int n, int digits) {
    // Padding is applied to the digits alone and the sign added last: -1 with three digits goes
    // "1", "001", "-001". A number already longer than `digits` is left whole.
    std::string s = std::to_string(std::abs(n));
    if (s.size() < static_cast<std::size_t>(digits)) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
    return n < 0 ? "-" + s : s;
}

} // namespace

// Row templates and layouts attach these controllers to nodes by these names, so the strings have
// to match the ones used there.
void ScrollerController::registerControllers() {
    engine::ControllerRegistry::add<ScrollerController>("ScrollerController");
    engine::ControllerRegistry::add<ButtonView>("ButtonView");
    engine::ControllerRegistry::add<ButtonItem>("ButtonItem");
}

// Call this before start(), which reads the kind and letter to build the entries. The owner is
// kept as a plain pointer and has to outlive the taps. Clearing the other owner leaves one editor
// at most to report to.
void ScrollerController::setSceneGrid(SceneGridOwner& owner, std::string letter) {
    m_sceneOwner = &owner;
    m_avatarOwner = nullptr;
    m_kind = GridKind::Scene;
    m_letter = std::move(letter);
}

void ScrollerController::setAvatarPartGrid(AvatarGridOwner& owner, std::string letter) {
    setAvatarGrid(owner, GridKind::AvatarParts, std::move(letter));
}

void ScrollerController::setAvatarColourGrid(AvatarGridOwner& owner, std::string letter) {
    setAvatarGrid(owner, GridKind::AvatarColours, std::move(letter));
}

// Parts and colours share one owner interface; the kind stored here later decides which of its two
// click methods a tap reaches.
void ScrollerController::setAvatarGrid(AvatarGridOwner& owner, GridKind kind, std::string letter) {
    m_avatarOwner = &owner;
    m_sceneOwner = nullptr;
    m_kind = kind;
    m_letter = std::move(letter);
}

// Opens the log messages here, so that a failure names the grid, its category and its node.
std::string ScrollerController::describe() const {
    const char* kind = m_kind == GridKind::Scene         ? "scene item grid"
                       : m_kind == GridKind::AvatarParts ? "avatar part grid"
                                                         : "avatar colour grid";
    return std::string(kind) + " \"" + m_letter + "\" on " + node().name();
}

// The scroll view belongs on the list's node, which need not be this controller's own. Before a
// list is known, this node is used.
engine::ScrollView& ScrollerController::scrollView() {
    if (m_list) return m_list->node().getOrAdd<engine::ScrollView>();
    return node().getOrAdd<engine::ScrollView>();
}

void ScrollerController::start() {
    // Buttons keep pointers to the entries; they let go before the entries are replaced.
    releaseRows(true);
    // Destroys the old entries, which is possible only because the buttons were detached from them
    // just above.
    m_entries.clear();
    if (!m_list) m_list = node().get<engine::ListView>();
    if (!m_list) {
        log::error(describe() + ": no list view on the grid's node (give it \"list\": {}); the grid stays empty");
        // Set on the failure path too: routines waiting for m_built would otherwise wait forever.
        // They then find no entries and change nothing.
        m_built = true;
        return;
    }
    // The token tells later whether the list's node still exists, since m_list itself would dangle
    // after the node is destroyed.
    m_listAlive = m_list->node().aliveToken();
    m_list->setDelegate(this);

    // When this fails, m_entries stays empty and the reload below still runs, so the list asks
    // again and gets zero rows. A template name that is already set wins over the derived one,
    // such as "Prefab/ButtonRow5" for five columns.
    if (buildEntries()) {
        if (m_rowTemplate.empty()) m_rowTemplate = "Prefab/ButtonRow" + std::to_string(m_columns);
        if (m_columns < 1) {
            log::error(describe() + ": " + std::to_string(m_columns) + " columns; the grid stays empty");
            m_entries.clear();
        } else if (!engine().assets().dataPath(m_rowTemplate)) {
            log::error(describe() + ": the row template \"" + m_rowTemplate + "\" is missing; the grid stays empty");
            m_entries.clear();
        }
    }
    // Building a row can throw, for instance when a template has no ButtonView on its root or no
    // buttons in it. With the entries cleared, rowCount() gives 0, so the second reload has no row
    // to build and the error does not recur.
    try {
        m_list->reload();
    } catch (const engine::BindError& e) {
        log::error(describe() + ": its rows cannot be built (" + e.what() + "); the grid stays empty");
        m_entries.clear();
        m_list->reload();
    }
    m_built = true;
}

// Fills m_entries and sets the picture path and, for most kinds, the column count. False means
// that the cause has been logged and no entry was added.
bool ScrollerController::buildEntries() {
    if (m_letter.size() != 1 || m_letter[0] < 'A' || m_letter[0] > 'Z') {
        log::error(describe() + ": the category is not one capital letter; the grid stays empty");
        return false;
    }
    // The count lists are indexed by category; the scene's item categories start at "C".
    int category = m_letter[0] - 'A';
    // "C" becomes index 0 and "D" index 1. An earlier letter gives a negative index, which
    // readCount() rejects; the preset branch does not use the index.
    if (m_kind == GridKind::Scene) category -= 2;

    int first = 0;
    int count = 0;
    switch (m_kind) {
    case GridKind::Scene:
        m_picturePath = "ClothesButtons/Scene/";
        if (presets()) {
            // The presets have no count list: there are as many as the baked pictures.
            count = static_cast<int>(engine().assets().listPictures(m_picturePath + "B").size());
            if (count == 0) log::error(describe() + ": no preset pictures in " + m_picturePath + "B");
            m_columns = 4;
        } else {
            // The column count is not touched here, so these grids keep the one they already have.
            count = readCount("Data/SceneItemCount", category);
        }
        break;
    case GridKind::AvatarParts:
        m_picturePath = "ClothesButtons/Avatar/";
        count = readCount("Data/AvatarItemCount", category);
        m_columns = kPartColumns;
        break;
    case GridKind::AvatarColours:
        m_picturePath = "ClothesButtons/Avatar/";
        count = readCount("Data/AvatarItemCount", category);
        m_columns = 2;
        // The odd-eye and hair-tint grids start with a "none" swatch, item -1.
        if (m_letter == "Q" || m_letter == "S") first = -1;
        break;
    }
    // Only a negative count is a failure; zero is a valid, empty category.
    if (count < 0) return false;
    // The avatar's I, J and K part pictures have four-digit numbers.
    const bool fourDigits = m_kind == GridKind::AvatarParts && (m_letter == "I" || m_letter == "J" || m_letter == "K");
    // The count leaves out the extra swatch: a count of 5 in "Q" gives items -1 to 4, six entries
    // in three rows of two. Pictures are found by number alone, so item 7 of part grid "K" needs
    // "ClothesButtons/Avatar/K/0007".
    for (int i = first; i < count; ++i)
        m_entries.push_back(std::make_unique<ButtonItemData>(i, m_picturePath + m_letter + "/" + padded(i, fourDigits ? 4 : 3)));
    return true;
}
// Returns the category's entry in the asset's "iItemCount" list, or -1 after logging why there is
// none. Each check guards the access after it, so malformed data ends in an empty grid rather than
// an exception.
int ScrollerController::readCount(const std::string& asset, int category) const {
    const std::string why = describe() + ": ";
    const std::string after = "; the grid stays empty";
    auto doc = engine().assets().readJson(asset);
    if (!doc) {
        log::error(why + "cannot read its button count: " + doc.error().message + after);
        return -1;
    }
    if (!doc->is_object() || !doc->contains("iItemCount") || !(*doc)["iItemCount"].is_array()) {
        log::error(why + asset + " has no \"iItemCount\" list" + after);
        return -1;
    }
    const auto& counts = (*doc)["iItemCount"];
    if (category < 0 || static_cast<std::size_t>(category) >= counts.size()) {
        log::error(why + asset + " lists " + std::to_string(counts.size()) + " categories, none for number " +
                   std::to_string(category) + after);
        return -1;
    }
    const auto& v = counts[static_cast<std::size_t>(category)];
    // Compared as long long before narrowing: the upper limit keeps the value within int and stops
    // a bad number from creating a huge grid.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 100000) {
        log::error(why + asset + " entry " + std::to_string(category) + " is not a count: " + v.dump() + after);
        return -1;
    }
    return v.get<int>();
}

int ScrollerController::rowCount(engine::ListView&) {
    if (m_columns < 1) return 0;
    // Rounds up so that a part-filled last row counts: 10 entries in 4 columns give 13 / 4 = 3
    // rows, and no entries give 3 / 4 = 0.
    return (static_cast<int>(m_entries.size()) + m_columns - 1) / m_columns;
}

float ScrollerController::rowHeight(engine::ListView&, int) {
    // Tested first because the preset grid is also of kind Scene and would otherwise get the plain
    // item height.
    if (presets()) return kPresetRowHeight;
    if (m_kind == GridKind::AvatarColours) return kColorRowHeight;
    if (m_kind == GridKind::AvatarParts) return kPartRowHeight;
    return kItemRowHeight;
}

engine::Node& ScrollerController::rowView(engine::ListView& list, int row) {
    // The row may be a recycled one still showing other entries; setData() below replaces the
    // entry, position and callback of every button in it.
    engine::Node& v = list.dequeueRow(m_rowTemplate);
    // The list sizes the row right after this; the buttons are placed now, for that size.
    v.setSize({list.node().size().x, rowHeight(list, row)});
    auto* bv = v.get<ButtonView>();
    if (!bv) throw engine::BindError("row template \"" + m_rowTemplate + "\" has no ButtonView on its root");
    // Rows advance by m_columns, whatever the template holds. With 5 columns and 4 buttons,
    // entries 4, 9 and so on would have no button. One warning per grid is enough, as rows are
    // requested repeatedly while scrolling.
    if (!m_warnedColumns && static_cast<int>(bv->buttons().size()) != m_columns) {
        m_warnedColumns = true;
        log::warn(describe() + ": row template \"" + m_rowTemplate + "\" has " + std::to_string(bv->buttons().size()) +
                  " buttons for " + std::to_string(m_columns) + " columns");
    }
    // Row 2 of a four-column grid starts at entry 8. Cells past the end of the list get no entry.
    // The callback captures this grid, which is why onDestroy() makes the buttons drop it.
    bv->setData(m_entries, row * m_columns, [this](ButtonItem& b) { buttonTapped(b); });
    return v;
}

void ScrollerController::buttonTapped(const ButtonItem& button) {
    const int p = button.position();
    // An empty cell can hold a position past the end, and a blanked one holds -1; neither has an
    // entry to report.
    if (p < 0 || p >= static_cast<int>(m_entries.size())) return;
    // The scene's object grids place a new object on every tap, so they show no choice.
    const bool showsChoice = m_kind != GridKind::Scene || m_letter == "B" || m_letter == "C";
    // Compares places in the list, not item numbers, which differ in "Q" and "S": place 0 there is
    // item -1. The marks change before the editor hears of the tap.
    if (showsChoice)
        for (std::size_t i = 0; i < m_entries.size(); ++i) m_entries[i]->setSelected(static_cast<int>(i) == p);

    const int item = m_entries[static_cast<std::size_t>(p)]->item();
    if (m_kind != GridKind::Scene) {
        if (!m_avatarOwner) {
            log::warn(describe() + ": a tap with no avatar editor to tell");
            return;
        }
        if (m_kind == GridKind::AvatarColours)
            m_avatarOwner->onClickColorItem(item);
        else
            m_avatarOwner->onClickItem(item);
        return;
    }
    if (!m_sceneOwner) {
        log::warn(describe() + ": a tap with no scene editor to tell");
        return;
    }
    if (m_letter == "B")
        m_sceneOwner->onClickPreset(item);
    else if (m_letter == "C")
        m_sceneOwner->onClickBackground(item);
    else
        m_sceneOwner->onClickItem(item);
}

// The mark may change some frames after this returns, if the grid is still to be built. The editor
// gets no click call for it.
void ScrollerController::checkSelected(int item) { startRoutine(checkSelectedRoutine(item)); }

void ScrollerController::clearSelected() { startRoutine(clearSelectedRoutine()); }

engine::Routine ScrollerController::checkSelectedRoutine(int item) {
    // The editors restore their choice in their own start(), which may come before this grid's.
    while (!m_built) co_await engine::nextFrame();
    if (m_entries.empty()) co_return;
    // An item that is not in the grid falls back to the first entry, so a grid with entries ends
    // up with exactly one marked.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->item() == item) {
            pos = i;
            break;
        }
    // Clearing first keeps the choice single; an entry that was already chosen is switched off and
    // on again.
    clearSelectedNow();
    m_entries[pos]->setSelected(true);
}

engine::Routine ScrollerController::clearSelectedRoutine() {
    while (!m_built) co_await engine::nextFrame();
    clearSelectedNow();
}

void ScrollerController::clearSelectedNow() {
    for (auto& entry : m_entries)
        if (entry->selected()) entry->setSelected(false);
}

// Detaches the buttons in the list's content from their entries. With keepRows they are also
// blanked and stop taking taps, as the rows stay in use; without it they only drop their pointers
// and callback, leaving the nodes as they are.
void ScrollerController::releaseRows(bool keepRows) {
    // The list may be torn down before this grid, so the token is checked before m_list is
    // followed.
    if (!m_list || !m_listAlive.alive()) return;
    auto* sv = m_list->node().get<engine::ScrollView>();
    engine::Node* content = sv ? sv->content() : nullptr;
    if (!content) return;
    for (std::size_t i = 0; i < content->childCount(); ++i) {
        auto* bv = content->child(i).get<ButtonView>();
        if (!bv) continue;
        for (ButtonItem* b : bv->buttons()) {
            if (keepRows)
                b->setData(-1, nullptr, {});
            else
                b->release();
        }
    }
}

void ScrollerController::onDestroy() {
    // Has to come before the members go: the buttons unsubscribe through their entry pointers, so
    // m_entries must still exist.
    releaseRows(false);
    // The delegate is cleared only if it is still this grid, so that one set by someone else since
    // then stays in place.
    if (m_list && m_listAlive.alive() && m_list->delegate() == this) m_list->setDelegate(nullptr);
    engine::Controller::onDestroy();
}

} // namespace bb::widgets
