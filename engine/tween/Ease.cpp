/*
 * Turns linear time into progress with one polynomial per curve, each running from 0 at t = 0 to 1
 * at t = 1; t is not clamped.
 */
#include "engine/tween/Ease.h"

namespace eng {

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        // Overshoots before settling: t = 0.5 gives about 1.088, so eased values can exceed 1.
        case Ease::OutBack: {
            const float s = 1.70158f;
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
    }
    return t;
}

}  // namespace eng
