/*
 * Blends each scale axis from From to To without clamping the eased value.
 */
#include "engine/ui/TweenScale.h"

#include "engine/core/Object.h"

namespace eng {

void TweenScale::OnSample(float eased) {
    GetObject().SetLocalScale(From + (To - From) * eased);
}

}  // namespace eng
