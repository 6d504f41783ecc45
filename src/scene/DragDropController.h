#pragma once
// Which scene object a touch grabs, and moving it. A press takes, of the hit areas under the
// finger, the one with the greatest stacking key (the object drawn in front) and holds it at
// once (of overlapping objects, one whose picture shows under the finger before one whose
// box alone is there); a drag moves it by the finger's movement, wherever on it the finger pressed; the
// release hands it back to the editor, telling a drag from a tap and a tapped speech bubble by
// the object's kind in the scene's document.
//
// Every scene object forwards its press, release, drag start and drag here (`attach`). The
// pointer positions come with the events, in canvas units.
#include "base/Geometry.h"
#include "engine/Node.h"
#include "engine/PictureShape.h"

namespace bb::composition {
class SceneModel;
}

namespace bb {
namespace engine {
class Engine;
}
} // namespace bb

namespace bb::scene {

class Trash;

/// How a hold ended: the object was moved, or tapped (a speech bubble's tap also opens its words).
enum class Release { Dragged, Tapped, BubbleTapped };

/// What the editor does with a held object.
class DragOwner {
public:
    /// The finger took `object`: it is lifted in front of everything.
    virtual void dragBegin(engine::Node& object) = 0;
    /// The finger let `object` go.
    virtual void dragEnd(engine::Node& object, Release how) = 0;

protected:
    ~DragOwner() = default;
};

class DragDropController {
public:
    DragDropController(engine::Engine& engine, const composition::SceneModel& scene, DragOwner& owner, Trash& trash);

    void onPointerDown(Vec2 position);
    void onPointerUp();
    void onDragBegin(Vec2 position);
    void onDrag(Vec2 position);

    /// Gives a scene object the four pointer handlers that forward here.
    void attach(engine::Node& object);
    /// The scene object a press at `position` takes: of those whose hit areas, as sized and
    /// turned, hold the point, the one drawn in front whose picture shows under the fingertip
    /// (PictureShape.h), else the one drawn in front; null when no hit area holds it.
    engine::Node* objectAt(Vec2 position) const;
    /// True while one of the windows that keep the scene from being touched is open.
    bool sceneCovered() const { return anyWindowOpen(); }
    /// The object held now (null when none, or when it went away).
    engine::Node* held() const { return m_heldAlive ? m_held : nullptr; }

private:
    bool anyWindowOpen() const;
    /// How a release without a drag ends for `object`: a bubble's tap also opens its words.
    Release tapOf(const engine::Node& object) const;

    engine::Engine& m_engine;
    const composition::SceneModel& m_scene;
    DragOwner& m_owner;
    Trash& m_trash;
    /// The items' picture shapes, made as presses first meet them.
    mutable engine::PictureShapes m_shapes;
    engine::Node* m_held = nullptr;
    engine::AliveToken m_heldAlive;
    bool m_moved = false;
    /// Where the finger was at the last drag event.
    Vec2 m_lastDrag{};
};

} // namespace bb::scene
