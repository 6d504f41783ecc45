#pragma once
// Builds a saved scene (an SSaveData) onto a scene canvas: the editor's load and the studio's
// playback share it. It clears the scene, recreates the avatars from their stored pictures and
// the items from the catalogue by their stored codes, names them by list order, restores the
// stacking order from the stored keys and sets the backdrop.
//
// The rebuild never trusts the record: an avatar picture that does not decode or an array
// shorter than its count skips that one object (and its mirror flag) with a log line, and the
// rest of the scene is built. A code the catalogue no longer holds shows the kind's first entry.
#include "composition/SceneModel.h"
#include "platform/Renderer.h"

#include <functional>
#include <memory>
#include <string>

namespace bb::engine {
class Engine;
}

namespace bb {

struct SSaveData;

class SceneComposer {
public:
    struct Options {
        /// False for playback: the objects get no pointer relay (nothing can be dragged or typed).
        bool touch = true;
        /// Avatar pictures made ahead of the rebuild (playback has the next frame's decoded while
        /// one shows): the texture of a stored picture text, or null to decode it here.
        std::function<std::shared_ptr<platform::Texture>(const std::string& storedPicture)> madeAhead;
    };
    /// What a rebuild left out.
    struct Report {
        long long skipped = 0;
    };

    SceneComposer(engine::Engine& engine, SceneModel& model) : m_engine(engine), m_model(model) {}
    SceneComposer(engine::Engine& engine, SceneModel& model, Options options)
        : m_engine(engine), m_model(model), m_options(options) {}

    /// The whole rebuild, start to end: afterwards the model is as if the scene had been built by
    /// hand. The caller refreshes its own pickers afterwards (the editor's SelectedItem).
    Report Compose(const SSaveData& record);

    // The steps, for callers that build a scene in their own order.
    /// Recreates avatar i of the record; false (and nothing added, flag removed) when it is broken.
    bool LoadAvatar(const SSaveData& record, int i);
    /// Recreates one item of category 3 to 7 from catalogue entry `entry` at (x, y, z). The mirror
    /// flag for it must already be the last of its kind's mirror list.
    bool LoadMultiItem(int category, int entry, int x, int y, int z, const std::string& text);
    /// Names the objects of a kind by list index, leaving their stacking keys as loaded.
    void LoadChangeItemsName(int category);
    /// Orders the children of the three containers by their stacking keys.
    void LoadSibling();
    /// The catalogue entry of a stored code: the first whose code is the same text, else entry 0.
    int LoadDataMultiItem(int category, const std::string& code) const;

private:
    /// A stored backdrop that names nothing the app has falls back to background 0.
    void applyBackdrop(int preset, int background);
    /// Notes the objects of a kind that the record counts but its arrays do not hold.
    void leftOut(const std::string& kind, int counted, int stored);

    engine::Engine& m_engine;
    SceneModel& m_model;
    Options m_options;
    Report m_report;
};

} // namespace bb
