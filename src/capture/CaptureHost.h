#pragma once
// What the scene editor gives its captures: the scene as its camera sees it, its message window,
// and the nodes the captures show and hide. The captures know nothing else of the editor.
#include "base/Geometry.h"
#include "base/Picture.h"

#include <string>
#include <vector>

namespace bb::engine {
class Node;
}

namespace bb::capture {

enum class CaptureMessage {
    PictureSaved,      // a click sound
    MovieSaved,        // a click sound
    PermissionFailed,  // a warning sound
    SaveFailed,        // a warning sound
};

class CaptureHost {
public:
    virtual ~CaptureHost() = default;
    /// The window pixels the scene covers. Pictures, GIFs and shares show exactly this part of
    /// the screen, so they hold the whole scene and nothing around it on a screen of any shape.
    virtual RectI sceneArea() = 0;
    /// The scene as the scene camera sees it, the size of sceneArea() in pixels, without the
    /// interface drawn over it (the recording overlay must never be in a GIF).
    virtual Picture renderSceneCamera() = 0;
    /// Shows `text` in the editor's message window with the sound that fits `message`; a saved
    /// message with a `folderLink` offers to open that folder.
    virtual void showCaptureMessage(CaptureMessage message, const std::string& text, const std::string& folderLink) = 0;
};

/// The editor's nodes that the captures use; any may be missing (null) in a reduced layout.
struct CaptureNodes {
    std::vector<engine::Node*> buttons;          // GO_ButtonPicture, GO_ButtonMovie, GO_ButtonShare
    engine::Node* flash = nullptr;               // GO_Flash: a full-screen white image
    engine::Node* recordingBackground = nullptr; // GO_RecordingBackground
    engine::Node* recording = nullptr;           // GO_Recording
    engine::Node* recordingText = nullptr;       // Txt_Recording
    engine::Node* progressText = nullptr;        // Txt_Progress
    engine::Node* cancelButton = nullptr;        // the full-screen cancel button
};

} // namespace bb::capture
