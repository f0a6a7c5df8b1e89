#pragma once
// Keeps a camera at its starting offset from a target and glides after it.
// Kept, not placed: the game's camera stands still, fitted to the boards (FitCameraToWidth).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class CameraController : public eng::Component {
public:
    bool Follow = false;
    float Smooth = 0.0f;
    eng::Object* Target = nullptr;

    void Awake() override;
    // Runs after every other update so it sees the target's position of this frame.
    void LateUpdate() override;

private:
    eng::Vec3 _offset{0.0f};
    eng::Vec3 _newPos{0.0f};
    eng::Object* _transform = nullptr;
};

}  // namespace game
