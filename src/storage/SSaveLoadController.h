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
#include "composition/SceneStorageActions.h"
#include "core/WindowController.h"
#include "core/records/RecordStore.h"
#include "core/records/Records.h"
#include "storage/SceneListLoader.h"
#include "views/storage/SSaveLoadView.h"
#include "views/storage/ScrollSceneRow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bb::composition {
class SaveLoadOwner;
class SceneMessages;
} // namespace bb::composition

namespace bb::engine {
class Image;
}

namespace bb::storage {

/// What a save writes: a new scene after the newest, or the scene over a listed one.
enum class SaveMode { New, Overwrite };

class SSaveLoadController : public core::WindowController,
                            public composition::SceneStorageActions,
                            private views::SSaveLoadView::Handlers {
public:
    void bind() override;
    void start() override;

    // The list, as the editor and the tests see it.
    /// The rows listed now (scenes whose files are still being checked included).
    int sceneCount() const { return static_cast<int>(m_rows.size()); }
    /// True until every scene file has been checked.
    bool listing() const { return m_loader && m_loader->busy(); }
    /// Checks the files still unchecked at once (every row action does this first).
    void finishListing();
    /// Scene `scene`'s thumbnail as PNG bytes, shared by a copy and its source; null while the
    /// file is unchecked or when it has no usable thumbnail.
    std::shared_ptr<const std::vector<std::uint8_t>> thumbnailPng(int scene) const;
    /// The picture on scene `scene`'s row: active, with its texture asked for, only while the
    /// row is in view.
    engine::Image& thumbnailImage(int scene) const;
    /// Whole rows the list stood scrolled down by when its thumbnails were last bound.
    int scrolledRows() const { return m_scrolledRows; }
    /// Binds the thumbnails again once the list has moved by a whole row (the scroll view calls
    /// this as it moves; code that places the list's content itself calls it after).
    void scrollViewChanged();

    // SceneStorageActions: what the editor and its message window ask.
    int listedSceneCount() override;
    void deleteScene(int scene) override;
    void overwriteScene(int scene) override;

protected:
    core::Window flag() const override { return core::Window::SaveLoad; }
    bool backKeyApplies() const override;
    void onBackKey() override { onClickSaveLoadExit(); }

private:
    /// A row's thumbnail: the PNG bytes and their pixel size, and a key naming this very picture.
    struct Thumbnail {
        std::shared_ptr<const std::vector<std::uint8_t>> png;
        int width = 0, height = 0;
        std::uint64_t serial = 0;
        bool known() const { return png != nullptr; }
    };
    /// One scene of the list: its row's nodes and its thumbnail.
    struct Row {
        engine::Node* node = nullptr;
        views::ScrollSceneRow view;
        Thumbnail thumbnail;
    };
    /// What a capture of the scene canvas gives: the record's Base64 PNG and the row's thumbnail
    /// (both empty when the scene could not be drawn or encoded).
    struct Capture {
        OptString base64Png;
        Thumbnail thumbnail;
    };
    // The view's handlers.
    void onClickSceneAdd() override;
    void onClickSceneLoad() override;
    void onClickSceneOverwrite() override;
    void onClickSceneCopy() override;
    void onClickSceneDelete() override;
    void onClickScrollReset() override;
    void onClickSaveLoadExit() override;
    /// The title field of the selected row was left with `text`.
    void enterTitle(const std::string& text);

    // The list.
    void loadSceneList();
    engine::Routine listScenes();
    void takeListed(std::vector<SceneListLoader::Listed>& listed);
    /// Once every file is checked and the folder renumbered: the rows of the files set aside go.
    void endListing();
    Row makeRow(int number, const OptString& title);
    /// Makes row `row`'s buttons and title select it before they act.
    void connectRow(Row& row);
    /// Names every row "Button_" + index and puts row k at child position count − k.
    void placeRows();
    /// Takes scene `scene`'s row out of the list (its file is gone or set aside).
    void removeRow(int scene);
    void removeRowNode(engine::Node& row);
    /// The scene number of the row whose button or title was used last; −1 when it is gone.
    int selectedNumber() const;
    /// The selected row's scene number once the listing has finished; −1 when no row is selected
    /// or when its file is gone (then the message is shown and the row removed).
    int selectedSceneStillThere();
    /// Saves the scene being edited into file `scene`: a new one after the newest (`scene` is
    /// the count), or over a listed one, keeping its title.
    void saveScene(int scene, SaveMode mode);

    // Thumbnails in view.
    void bindThumbnail(int scene);
    void unbindThumbnail(int scene);
    /// Binds the rows in view for `scrolled` whole rows down (the newest six at the top).
    void bindRows(int scrolled);
    /// Binds again for where the list stands now (after the rows changed).
    void rebind();
    /// Rows the list's content stands scrolled down by now.
    int rowsScrolledNow() const;
    Thumbnail thumbnailOf(std::shared_ptr<const std::vector<std::uint8_t>> png, int width, int height);
    /// Draws the scene canvas alone off-screen into a 296 x 296 thumbnail.
    Capture captureThumbnail();

    // Scrolling.
    engine::Routine scrollReset();
    engine::Routine glideOneRowDown();

    views::SSaveLoadView m_view;
    composition::SaveLoadOwner* m_owner = nullptr;
    composition::SceneMessages* m_messages = nullptr;
    RecordStore<SSaveData> m_store{"."};
    /// Scene k's row is m_rows[k].
    std::vector<Row> m_rows;
    int m_sceneMax = 1000;
    /// While the files are being checked for the list.
    std::unique_ptr<SceneListLoader> m_loader;
    /// The row whose button or title was used last, while it lives.
    engine::Node* m_selected = nullptr;
    engine::AliveToken m_selectedAlive;
    /// Rows taken out of the list wait here, hidden, for the engine to free them.
    engine::Node* m_graveyard = nullptr;
    int m_boundLow = 0, m_boundHigh = -1;
    int m_scrolledRows = 0;
    std::uint64_t m_nextSerial = 1;
};

} // namespace bb::storage
