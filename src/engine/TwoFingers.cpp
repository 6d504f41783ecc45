#include "engine/TwoFingers.h"

#include <algorithm>
#include <cmath>

namespace bb::engine {

namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;

} // namespace

float TwoFingers::turnSinceStart() const {
    const Vec2 d = m_down[1].at - m_down[0].at;
    // Canvas y points up: a counter-clockwise angle, so the clockwise turn is its negative.
    float turn = -(std::atan2(d.y, d.x) * kDegreesPerRadian - m_startAngle);
    // The nearest reading to the last one, so that passing the half-turn does not jump by 360.
    while (turn - m_lastTurn > 180) turn -= 360;
    while (turn - m_lastTurn < -180) turn += 360;
    return turn;
}

std::optional<TwoFingerGesture> TwoFingers::take(const std::vector<platform::FingerEvent>& events,
                                                 const CanvasMapping& map) {
    bool ended = false;
    for (const platform::FingerEvent& e : events) {
        const Vec2 at = map.toCanvas(e.position);
        auto it = std::find_if(m_down.begin(), m_down.end(), [&](const Finger& f) { return f.id == e.id; });
        switch (e.phase) {
        case platform::PointerPhase::Down:
            if (it == m_down.end()) m_down.push_back({e.id, at});
            else it->at = at;
            break;
        case platform::PointerPhase::Move:
            if (it != m_down.end()) it->at = at;
            break;
        case platform::PointerPhase::Up:
            if (it == m_down.end()) break;
            // One of the two lifting ends the gesture; a third finger lifting does not.
            if (m_active && it - m_down.begin() < 2) {
                it->at = at;
                ended = true;
            }
            break;
        }
        if (ended) break;
    }
    if (ended) {
        m_gesture.began = false;
        m_gesture.ended = true;
        TwoFingerGesture last = m_gesture;
        m_active = false;
        // What was down stays down, but makes no gesture until every finger has lifted: a
        // finger left behind would otherwise start a new one with the next finger at once.
        m_down.clear();
        return last;
    }
    // Fingers that lifted outside a gesture are simply forgotten.
    for (const platform::FingerEvent& e : events)
        if (e.phase == platform::PointerPhase::Up && !m_active)
            m_down.erase(std::remove_if(m_down.begin(), m_down.end(), [&](const Finger& f) { return f.id == e.id; }),
                         m_down.end());
    if (m_down.size() < 2) {
        m_active = false;
        return std::nullopt;
    }
    const Vec2 d = m_down[1].at - m_down[0].at;
    const Vec2 centre = (m_down[0].at + m_down[1].at) * 0.5f;
    if (!m_active) {
        m_active = true;
        m_startDistance = d.length();
        m_startAngle = std::atan2(d.y, d.x) * kDegreesPerRadian;
        m_lastTurn = 0;
        m_gesture = {centre, centre, 1, 0, true, false};
        return m_gesture;
    }
    m_gesture.began = false;
    m_gesture.centre = centre;
    // Fingers that came down on one spot spread from nothing: no scale until they part.
    m_gesture.scale = m_startDistance > 1 ? d.length() / m_startDistance : 1;
    m_lastTurn = turnSinceStart();
    m_gesture.degrees = m_lastTurn;
    return m_gesture;
}

} // namespace bb::engine
