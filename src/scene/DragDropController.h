#pragma once
// Which scene object a touch grabs, and moving it. A press takes, of the hit areas under the
// finger, the one with the greatest stacking key (the object drawn in front) and holds it at
// once; a drag moves it by the finger's movement, wherever on it the finger pressed; the
// release hands it back to the editor, telling a drag from a tap and a tapped speech bubble.
//
// Every scene object forwards its press, release, drag start and drag here (`attach`). The
// pointer positions come with the events, in canvas units.
#include "base/Geometry.h"
#include "engine/Node.h"

#include <vector>

namespace bb {

class SceneController;
class Trash;

namespace engine {
class HitArea;
}

class DragDropController {
public:
    DragDropController(SceneController& controller, Trash& trash);

    SceneController* SC_Controller = nullptr;
    Trash* T_Trash = nullptr;
    /// The object held by the finger, if any.
    engine::Node* icon = nullptr;
    bool bMove = false;
    float prevDragPos_x = 0, prevDragPos_y = 0;
    float resPos_x = 0, resPos_y = 0, resPos_z = 0;
    std::vector<engine::HitArea*> R_Hit;

    void OnPointerDown(Vec2 position);
    void OnPointerUp();
    void OnDragBegin(Vec2 position);
    void OnDrag(Vec2 position);

    /// Gives a scene object the four pointer handlers that forward here.
    void attach(engine::Node& object);
    /// The object held now (null when none, or when it went away).
    engine::Node* held() const { return m_iconAlive ? icon : nullptr; }

private:
    bool anyWindowOpen() const;
    engine::AliveToken m_iconAlive;
};

} // namespace bb
