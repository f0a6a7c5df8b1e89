#pragma once
// The screen shapes players have: phones tall and taller, a notch and a home bar, a tablet, landscape
// windows and a square one.

#include "engine/core/Math.h"

namespace game {

struct Shape {
    const char* Name;
    eng::Vec2 Screen;
    eng::EdgeInsets Safe;
};

inline const Shape SHAPES[] = {
    {"phone 540x960", {540, 960}, {}},
    {"phone 1080x1920", {1080, 1920}, {}},
    {"phone 19.5:9", {1080, 2340}, {}},
    {"phone 20:9", {1080, 2400}, {}},
    {"phone 1440x3200", {1440, 3200}, {}},
    {"notch and home bar", {720, 1280}, {120, 0, 60, 0}},
    {"tablet", {1536, 2048}, {}},
    {"landscape 1280x720", {1280, 720}, {}},
    {"landscape 800x600", {800, 600}, {}},
    {"landscape 1920x1080", {1920, 1080}, {}},
    {"landscape 2400x1080", {2400, 1080}, {}},
    {"square", {1000, 1000}, {}},
};

}  // namespace game
