#pragma once
// The trash area of the scene editor. It lights up (and arms deletion) when the object the
// finger holds, and only that one, comes over it; any hit area leaving it puts the light out and
// disarms. Its idle animation stops the first time something is held over it.
#include "base/Geometry.h"
#include "engine/Controller.h"

#include <string>

namespace bb {

class SceneController;

class Trash : public engine::Controller {
public:
    static constexpr Color kLit{220 / 255.0f, 50 / 255.0f, 50 / 255.0f, 200 / 255.0f};
    static constexpr Color kUnlit{120 / 255.0f, 25 / 255.0f, 25 / 255.0f, 200 / 255.0f};

    SceneController* SC_Controller = nullptr;
    Color C_Area = kUnlit;
    std::string sObjectName;

    void SetObjectName(const std::string& name) { sObjectName = name; }
    bool lit() const { return C_Area == kLit; }

    void bind() override;

private:
    void tint(Color c);
};

} // namespace bb
