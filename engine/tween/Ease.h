#pragma once
// Easing curves for tweens: t in [0, 1] to progress.

namespace eng {

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutCubic, OutBack };

float Evaluate(Ease ease, float t);

}  // namespace eng
