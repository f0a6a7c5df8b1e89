#pragma once
// A widget tweener of its object's local scale.

#include "engine/core/Math.h"
#include "engine/ui/UITweener.h"

namespace eng {

class TweenScale : public UITweener {
public:
    Vec3 From{1.0f};
    Vec3 To{1.0f};

protected:
    void OnSample(float eased) override;
};

}  // namespace eng
