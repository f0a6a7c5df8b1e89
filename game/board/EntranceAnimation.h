#pragma once
// The grow-in of a board object: from nothing to its own size with a small overshoot.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class EntranceAnimation : public eng::Component {
public:
    float Duration = 1.0f;
    float Delay = 0.0f;

    // The ease-out-back curve: overshoots by about 10 % near r = 0.58 and settles at 1.
    static float EaseOutBack(float r);

    void OnEnable() override;
    void Update() override;

    eng::Vec3 Target() const { return _target; }
    float Elapsed() const { return _elapsed; }

private:
    eng::Vec3 _target{0.0f};
    eng::Vec3 _start{0.0f};
    float _progress = 0.0f;
    float _elapsed = 0.0f;
};

}  // namespace game
