#pragma once
// An item picker grid: the buttons of one category of the avatar editor (parts or colours) or
// of the scene editor, in rows of a virtualised list. It builds its entries from the category
// when it starts, fills the rows the list asks for, keeps the selection in the entries, and
// reports a tapped button to the editor that owns it.
//
// The owning editor sets the grid up in its own bind() (the avatar editor by setAvatarPartGrid or
// setAvatarColourGrid), which may run before or after this controller's; nothing here overwrites
// that before start().
#include "engine/Controller.h"
#include "engine/ListView.h"
#include "widgets/ButtonItem.h"
#include "widgets/ButtonItemData.h"
#include "widgets/GridOwners.h"

#include <string>

namespace bb::engine {
class ScrollView;
}

namespace bb {

class ScrollerController : public engine::Controller, public engine::ListDelegate {
public:
    /// Registers "ScrollerController" and the row parts "ButtonView" and "ButtonItem".
    static void registerControllers();

    /// Makes this one of the avatar editor's grids, before it starts: the parts of the category
    /// whose capital letter is `letter`, or the colours of that palette, reporting taps to `owner`.
    void setAvatarPartGrid(AvatarGridOwner& owner, std::string letter);
    void setAvatarColourGrid(AvatarGridOwner& owner, std::string letter);

    /// Where the avatar grids (iFlag 1 and 2) report taps.
    AvatarGridOwner* AC_Controller = nullptr;
    /// Where the scene grids (iFlag 0) report taps.
    SceneGridOwner* SC_Controller = nullptr;
    /// 0 scene item grid, 1 avatar part grid, 2 avatar colour grid.
    int iFlag = 0;
    /// The category's capital letter; scene categories start at "C" (with "B" for the presets).
    std::string sCategory;
    int iItemCount = 0;
    /// The entries, in grid order.
    ButtonItemList L_BID;
    /// The list the rows live in; at start, the ListView on this node when not set.
    engine::ListView* ES_Controller = nullptr;
    /// The row template; at start, "Prefab/ButtonRow<iColNumber>" when not set.
    std::string BV_Prefb;
    /// The folder of the category folders of button pictures (set at start).
    std::string sImagePath;
    /// Buttons per row; start() sets 4 for the scene presets, 5 for the avatar part grids and 2
    /// for the colour grids.
    int iColNumber = 6;
    /// True once the entries are built and the list is filled.
    bool bInit = false;

    /// The list's scroll view (the editors scroll grids back to the top).
    engine::ScrollView& scrollView();

    /// A tapped button: marks it (in the grids that show a choice) and tells the owner.
    void CellViewSelected(ButtonItem* item);
    /// Marks the first entry with item number iIndex (the first entry when none has it) once the
    /// grid is built; works when called before start().
    void OnCheckSelected(int iIndex);
    /// Clears the marks once the grid is built.
    void OnClearSelected();
    /// Clears every mark now.
    void ClearSelected();
    bool GetInit() const { return bInit; }

    // ListDelegate
    int rowCount(engine::ListView& list) override;
    float rowHeight(engine::ListView& list, int row) override;
    engine::Node& rowView(engine::ListView& list, int row) override;

    void start() override;
    void onDestroy() override;

private:
    /// Fills L_BID for the category; false (after logging why) when the category cannot be built.
    bool buildEntries();
    /// Reads entry `category` of a count list ("Data/AvatarItemCount"); -1 after logging why.
    int readCount(const std::string& asset, int category) const;
    /// Makes every row view let go of its entries (before they are replaced, or when going).
    void releaseRows(bool keepRows);
    /// "avatar part grid \"D\" on GO_Category3", for messages.
    std::string describe() const;
    engine::Routine CheckSelectedRoutine(int iIndex);
    engine::Routine ClearSelectedRoutine();

    engine::AliveToken m_listAlive;
    bool m_warnedColumns = false;
};

} // namespace bb
