/*
 * Enabling takes the object's current scale as the goal and collapses it; Update waits out Delay,
 * grows it, then switches itself off.
 */
#include "game/board/EntranceAnimation.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

float EntranceAnimation::EaseOutBack(float r) {
    const float s = 1.70158f;
    float u = r - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

void EntranceAnimation::OnEnable() {
    // A re-arm while a grow-in still runs starts the new one from its beginning.
    _elapsed = 0.0f;
    // The object must be full size here; a part-grown scale would become the goal.
    _target = GetObject().LocalScale();
    GetObject().SetLocalScale(_start);
}

void EntranceAnimation::Update() {
    _elapsed += GetWorld().DeltaTime();
    if (_elapsed < Delay) return;
    _progress = (_elapsed - Delay) / Duration;
    if (_progress < 1.0f) {
        GetObject().SetLocalScale(_start + (_target - _start) * EaseOutBack(_progress));
        return;
    }
    GetObject().SetLocalScale(_target);
    _target = eng::Vec3(0.0f);
    _start = eng::Vec3(0.0f);
    _progress = 0.0f;
    // Both timings revert to their defaults, so set them before enabling again.
    Delay = 0.0f;
    _elapsed = 0.0f;
    Duration = 1.0f;
    SetEnabled(false);
}

}  // namespace game
