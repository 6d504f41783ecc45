#pragma once
// An item picker grid: the buttons of one category of the avatar editor (parts or colours) or
// of the scene editor, in rows of a virtualised list. It builds its entries from the category
// when it starts, fills the rows the list asks for, keeps the selection in the entries, and
// reports a tapped button to the editor that owns it.
//
// The owning editor tells the grid, in its own bind(), whom it reports to and what it lists
// (setSceneGrid, setAvatarPartGrid, setAvatarColourGrid); that bind() may run before or after
// this controller's, and nothing here changes the set-up before start().
#include "engine/Controller.h"
#include "engine/ListView.h"
#include "widgets/ButtonItem.h"
#include "widgets/ButtonItemData.h"
#include "widgets/GridOwners.h"

#include <string>

namespace bb::engine {
class ScrollView;
}

namespace bb::widgets {

/// What a grid lists, and so where its pictures and counts come from and whom it tells.
enum class GridKind {
    /// The scene editor's presets ("B"), backgrounds ("C") or one kind of object ("D" … "H").
    Scene,
    /// The avatar editor's parts of one category, five bigger buttons a row.
    AvatarParts,
    /// The avatar editor's colours of one category, two swatches a row.
    AvatarColours,
};

class ScrollerController : public engine::Controller, public engine::ListDelegate {
public:
    /// Registers "ScrollerController" and the row parts "ButtonView" and "ButtonItem".
    static void registerControllers();

    /// Makes this one of the scene editor's grids, before it starts: category `letter` (a
    /// capital; "B" the presets, "C" the backgrounds, "D" … "H" the objects), reporting taps to
    /// `owner`.
    void setSceneGrid(SceneGridOwner& owner, std::string letter);
    /// Makes this one of the avatar editor's grids, before it starts: the parts of the category
    /// whose capital letter is `letter`, or the colours of that palette, reporting taps to `owner`.
    void setAvatarPartGrid(AvatarGridOwner& owner, std::string letter);
    void setAvatarColourGrid(AvatarGridOwner& owner, std::string letter);

    GridKind kind() const { return m_kind; }
    /// The category's capital letter; scene categories start at "C" (with "B" for the presets).
    const std::string& letter() const { return m_letter; }
    /// True once the entries are built and the list is filled.
    bool built() const { return m_built; }
    /// The entries, in grid order (empty before start(), and for a grid that could not be built).
    const ButtonItemList& entries() const { return m_entries; }
    /// Buttons per row: 4 for the scene presets, 5 for the avatar part grids, 2 for the colour
    /// grids, 6 otherwise.
    int columns() const { return m_columns; }
    /// The row template, "Prefab/ButtonRow<columns>" (set at start).
    const std::string& rowTemplate() const { return m_rowTemplate; }
    /// The list the rows live in: the ListView on this node (none before start()).
    engine::ListView* list() const { return m_list; }
    /// The list's scroll view (the editors scroll grids back to the top).
    engine::ScrollView& scrollView();

    /// Marks the first entry with item number `item` (the first entry when none has it) once the
    /// grid is built; works when called before start().
    void checkSelected(int item);
    /// Clears the marks once the grid is built.
    void clearSelected();
    /// Clears every mark now.
    void clearSelectedNow();

    // ListDelegate
    int rowCount(engine::ListView& list) override;
    float rowHeight(engine::ListView& list, int row) override;
    engine::Node& rowView(engine::ListView& list, int row) override;

    void start() override;
    void onDestroy() override;

private:
    void setAvatarGrid(AvatarGridOwner& owner, GridKind kind, std::string letter);
    /// A tapped button: marks it (in the grids that show a choice) and tells the owner.
    void buttonTapped(const ButtonItem& button);
    /// Fills the entries for the category; false (after logging why) when it cannot be built.
    bool buildEntries();
    /// Reads entry `category` of a count list ("Data/AvatarItemCount"); -1 after logging why.
    int readCount(const std::string& asset, int category) const;
    /// Makes every row view let go of its entries (before they are replaced, or when going).
    void releaseRows(bool keepRows);
    /// "avatar part grid \"D\" on GO_Category3", for messages.
    std::string describe() const;
    /// True for the scene's preset grid ("B").
    bool presets() const { return m_kind == GridKind::Scene && m_letter == "B"; }
    engine::Routine checkSelectedRoutine(int item);
    engine::Routine clearSelectedRoutine();

    AvatarGridOwner* m_avatarOwner = nullptr;
    SceneGridOwner* m_sceneOwner = nullptr;
    GridKind m_kind = GridKind::Scene;
    std::string m_letter;
    ButtonItemList m_entries;
    engine::ListView* m_list = nullptr;
    std::string m_rowTemplate;
    /// The folder of the category folders of button pictures.
    std::string m_picturePath;
    int m_columns = 6;
    bool m_built = false;
    engine::AliveToken m_listAlive;
    bool m_warnedColumns = false;
};

} // namespace bb::widgets
