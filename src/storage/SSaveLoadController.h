#pragma once
// The save/load window of the scene editor ("GO_SaveLoad"): the saved scenes newest first, each
// row with its thumbnail, an editable title and Load, Overwrite, Copy and Delete; the head of the
// list saves the scene being edited as a new one. Rows are named "Button_" + scene number and sit
// at child position count − number, behind the head element at position 0.
//
// The list is made at once when the screen starts; the files are checked on the job workers
// and the rows fill in as they are (titles, thumbnails). Files that cannot be used are moved to
// the broken folder and the rest renumbered. Only the rows in view (at most seven) hold a
// thumbnail texture; the others keep the thumbnail's PNG bytes only.
#include "composition/SceneMessages.h"
#include "core/WindowController.h"
#include "core/records/RecordStore.h"
#include "core/records/Records.h"
#include "storage/SceneListLoader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bb {

class SaveLoadOwner;
class SceneModel;

namespace engine {
class ScrollView;
}

class SSaveLoadController : public core::WindowController, public SceneStorageActions {
public:
    /// A row's thumbnail: the PNG bytes and their pixel size, and a key naming this very picture.
    struct Thumbnail {
        std::shared_ptr<const std::vector<std::uint8_t>> png;
        int width = 0, height = 0;
        std::uint64_t serial = 0;
        bool known() const { return png != nullptr; }
    };

    SaveLoadOwner* SC_Controller = nullptr;
    SceneMessages* SIC_Controller = nullptr;
    engine::Node* GO_Content = nullptr;
    engine::ScrollView* SR_SaveLoad = nullptr;
    SSaveData SSD_Data;
    engine::Node* GO_SaveLoad = nullptr;
    int iSaveDataMax = 1000;
    int iSceneCount = 0;
    std::vector<engine::Node*> L_SceneButton;
    std::vector<Thumbnail> L_SceneSprite;
    int iCapturedWidth = 296, iCapturedHeight = 296;
    int iScrollMax = 6;
    int iScrollIndex = 0;
    int iScrollCurrent = 0;
    int iScrollItemInter = 350;

    // The list.
    void LoadSceneList();
    int GetSceneCount() const { return iSceneCount; }
    int ListedSceneCount() override;
    /// True until every scene file has been checked.
    bool Listing() const { return m_loader && m_loader->busy(); }
    /// Checks the files still unchecked at once (every row action does this first).
    void FinishListing();

    // Saving.
    void OnClickSceneAdd();
    void SaveData(int iCurrentSceneData, int iFlag) override;
    /// Stores the scene canvas's thumbnail (Base64 PNG, 296 x 296 RGB) in the working record.
    void CaptureImage();

    // The rows' buttons and title (the row is the one whose button was pressed last).
    void OnClickSceneLoad();
    void OnClickSceneOverwrite();
    void OnClickSceneCopy();
    void OnClickSceneDelete();
    void SceneDelete(int iCurrentIndex) override;
    void SceneListDelete(int iClickedIndex);
    void CallbackEnterTitle(const std::string& sText);
    /// The catalogue entry of a stored code: the first with the same code, else entry 0.
    int LoadDataMultiItem(int iCategory, const std::string& sCode) const;

    // Scrolling and closing.
    void ScrollViewChanged();
    void OnClickScrollReset();
    void OnClickSaveLoadExit();

    void bind() override;
    void start() override;

protected:
    core::Window flag() const override { return core::Window::SaveLoad; }
    bool backKeyApplies() const override;
    void onBackKey() override { OnClickSaveLoadExit(); }

private:
    engine::Node& makeRow(int number, const OptString& title);
    void connectRow(engine::Node& row);
    /// Names every row "Button_" + index and puts row k at child position count − k.
    void placeRows();
    void bindThumbnail(int k);
    void unbindThumbnail(int k);
    /// Binds the rows in view for a row offset `a` (the newest six at the top).
    void bindRows(int a);
    /// Binds again for where the list stands now (after the rows changed).
    void rebind();
    void takeListed(std::vector<ListedScene>& listed);
    /// After every file was checked: sets the broken ones aside and renumbers.
    void endListing();
    /// The scene number of the row whose button or title was used last; −1 when it is gone.
    int selectedNumber();
    /// The selected row's scene number once the listing has finished; −1 when no row is selected
    /// or when its file is gone (then the message is shown and the row removed).
    int selectedSceneStillThere();
    /// Reads and decodes scene `n` from the folder.
    Result<SSaveData> readScene(int n);
    void removeRowNode(engine::Node& row);
    Thumbnail thumbnailOf(std::string_view base64Png);
    engine::Routine ListScenes();
    engine::Routine ScrollReset();
    engine::Routine LerpToScrollPosition();

    RecordStore<SSaveData> m_store{"."};
    std::unique_ptr<SceneListLoader> m_loader;
    /// The files found unusable while listing, and why, set aside when the listing ends.
    std::vector<std::pair<int, std::string>> m_broken;
    bool m_listEnded = true;
    engine::Node* m_selected = nullptr;
    engine::AliveToken m_selectedAlive;
    engine::Node* m_graveyard = nullptr;
    int m_boundLow = 0, m_boundHigh = -1;
    std::uint64_t m_nextSerial = 1;
    /// The thumbnail the last capture made (the picture of the file just written).
    Thumbnail m_captured;
};

} // namespace bb
