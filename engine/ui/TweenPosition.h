#pragma once
// A widget tweener of its object's local position.

#include "engine/core/Math.h"
#include "engine/ui/UITweener.h"

namespace eng {

class TweenPosition : public UITweener {
public:
    Vec3 From{0.0f};
    Vec3 To{0.0f};

protected:
    void OnSample(float eased) override;
};

}  // namespace eng
