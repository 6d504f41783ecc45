#pragma once
// The trash area of the scene editor. It lights up (and arms deletion) when the object the
// finger holds, and only that one, comes over it; any hit area leaving it puts the light out and
// disarms. Its idle animation stops the first time something is held over it.
#include "base/Geometry.h"
#include "engine/Controller.h"
#include "engine/Node.h"

namespace bb::scene {

/// What the trash tells the editor: whether a release now would delete the held object.
class TrashOwner {
public:
    /// The held object came over the trash (true) or something left it (false).
    virtual void trashArmed(bool armed) = 0;

protected:
    ~TrashOwner() = default;
};

class Trash : public engine::Controller {
public:
    static constexpr Color kLit{220 / 255.0f, 50 / 255.0f, 50 / 255.0f, 200 / 255.0f};
    static constexpr Color kUnlit{120 / 255.0f, 25 / 255.0f, 25 / 255.0f, 200 / 255.0f};

    /// The editor, told when the trash arms and disarms (from its bind()).
    void setOwner(TrashOwner& owner) { m_owner = &owner; }
    /// The object the finger holds now (null: none), the only one that lights the trash.
    void setHeld(const engine::Node* object);
    bool lit() const { return m_colour == kLit; }

    void bind() override;

private:
    void tint(Color c);
    bool holds(const engine::Node& n) const { return m_held && m_heldAlive && &n == m_held; }

    TrashOwner* m_owner = nullptr;
    const engine::Node* m_held = nullptr;
    engine::AliveToken m_heldAlive;
    Color m_colour = kUnlit;
};

} // namespace bb::scene
