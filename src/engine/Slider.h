#pragma once
// A horizontal slider: the node is the track, a fill child grows from the left and a knob child
// sits at the value. Dragging or tapping the track sets the value.
#include "engine/Component.h"

#include <functional>
#include <string>

namespace bb::engine {

class Slider : public Component {
public:
    Slider() = default;
    Slider(std::string fillName, std::string knobName)
        : m_fillName(std::move(fillName)), m_knobName(std::move(knobName)) {}

    float value() const { return m_value; }
    /// Sets the value (clamped to min..max); fires onValueChanged only when `notify` is true.
    void setValue(float v, bool notify = false);
    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    void setRange(float min, float max);
    /// The value as a fraction 0..1 of the range.
    float normalizedValue() const;

    /// The children moved by the value (found by name below the slider).
    void setParts(std::string fillName, std::string knobName);
    /// The handler's name the screen binds onValueChanged to.
    const std::string& handler() const { return m_handler; }
    void setHandler(std::string name) { m_handler = std::move(name); }

    /// Fired when the user changes the value (and by setValue(v, true)).
    std::function<void(float)> onValueChanged;

    bool interactable() const { return m_interactable; }
    void setInteractable(bool on) { m_interactable = on; }

    PointerKind pointerKinds() const override;
    void onPointerDown(PointerData&) override;
    void onBeginDrag(PointerData&) override;
    void onDrag(PointerData&) override;
    void onEndDrag(PointerData&) override {}
    bool raycastTarget() const override { return true; }
    void onAttach() override { layoutParts(); }
    void tick(const FrameTime&) override { layoutParts(); }

private:
    void setFromPointer(Vec2 canvas);
    void layoutParts();

    float m_value = 1;
    float m_min = 0;
    float m_max = 1;
    std::string m_fillName = "Fill";
    std::string m_knobName = "Knob";
    std::string m_handler;
    bool m_interactable = true;
};

} // namespace bb::engine
