/*
 * Awake fixes the offset; LateUpdate then closes a share of the remaining gap.
 */
#include "game/board/CameraController.h"

#include <algorithm>

namespace game {

void CameraController::Awake() {
    _transform = &GetObject();
    // Target must be set by now, even with Follow off.
    _offset = _transform->Position() - Target->Position();
}

void CameraController::LateUpdate() {
    if (!Follow) return;
    _newPos = Target->Position() + _offset;
    eng::Vec3 p = _transform->Position();
    float t = std::clamp(Smooth, 0.0f, 1.0f);  // per frame, not per second
    _transform->SetPosition(p + (_newPos - p) * t);
}

}  // namespace game
