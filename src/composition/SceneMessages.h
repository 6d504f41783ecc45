#pragma once
// The scene editor's message window as the parts around the scene see it: the save/load window
// and the capture functions show their notices and questions through this, and the save/load
// window takes back the two actions a confirmation accepts (SceneStorageActions.h). The editor's
// message window (SInfoController) implements SceneMessages; the save/load window implements
// SceneStorageActions.
#include "composition/SceneStorageActions.h"

#include <string>

namespace bb::composition {

class SceneMessages {
public:
    virtual ~SceneMessages() = default;
    // The save/load window.
    /// The folder holds its 1000 scenes: no room for another one.
    virtual void sceneAddFull() = 0;
    /// A scene row whose file is gone or unreadable.
    virtual void sceneListError() = 0;
    /// Asks before deleting scene `iIndex`; on acceptance the storage's deleteScene(iIndex) runs.
    virtual void sceneDelete(int iIndex) = 0;
    /// Asks before overwriting scene `iIndex`; on acceptance the storage's overwriteScene(iIndex) runs.
    virtual void saveOverwrite(int iIndex) = 0;
    /// A scene copy was made (true) or refused because the folder holds its 1000 scenes (false).
    virtual void sceneCopy(bool bSuccess) = 0;
    // Writes the disk refused (full, or read-only) although the folder had room: each says what
    // could not be done, so the limit's words stay for the limit.
    /// A new scene or an overwrite could not be written.
    virtual void sceneSaveFailed() = 0;
    /// A copy could not be written.
    virtual void sceneCopyFailed() = 0;
    /// A scene file could not be deleted (its row stays).
    virtual void sceneDeleteFailed() = 0;
    /// A typed title could not be written (the row shows the stored title again).
    virtual void sceneTitleFailed() = 0;
    // Capture.
    /// A picture or GIF was saved: `text` is the capture's saved message (where it went), and
    /// `folderLink`, when not empty, a link that shows that folder to the user.
    virtual void completePicture(const std::string& text, const std::string& folderLink) = 0;
    virtual void completeMovie(const std::string& text, const std::string& folderLink) = 0;
    virtual void failPermission() = 0;
};

} // namespace bb::composition
