#pragma once
// Sprite art painted in code: what a painter returns, a few shapes to paint with, and the sprites an
// app adds to the renderer's atlas. Free of GL, so the game can register its own art without a window.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// Shading of one sprite pixel: straight (not premultiplied) colour and coverage.
struct SpritePaint {
    float Shade = 1.0f;  // grey level, multiplied by the tint
    float Alpha = 0.0f;
};
// Called with the pixel centre, in pixels from the sprite's top-left corner.
using SpritePainter = std::function<SpritePaint(float x, float y)>;

struct SpriteArt {
    std::string Name;
    int Width = 0, Height = 0;  // in atlas pixels
    SpritePainter Painter;
    // Nine-slice insets in atlas pixels (left, top, right, bottom); all zero for plain sprites.
    Vec4 Border{0.0f};
};

// The sprites an app paints besides the renderer's own, for every atlas built after they are added.
// Meant for start-up, before the first window: an atlas already built keeps what it had.
class SpriteArtRegistry {
public:
    // A name added again replaces the earlier art.
    static void Add(SpriteArt art) {
        std::vector<SpriteArt>& all = Storage();
        for (SpriteArt& known : all) {
            if (known.Name == art.Name) {
                known = std::move(art);
                return;
            }
        }
        all.push_back(std::move(art));
    }
    static void Add(std::string name, int w, int h, SpritePainter painter, Vec4 border = Vec4(0.0f)) {
        Add(SpriteArt{std::move(name), w, h, std::move(painter), border});
    }
    static const std::vector<SpriteArt>& All() { return Storage(); }

private:
    static std::vector<SpriteArt>& Storage() {
        static std::vector<SpriteArt> art;
        return art;
    }
};

// Shapes as signed distances in pixels (negative inside), and the steps that turn them into paint.
namespace paint {

inline float Saturate(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float SmoothStep(float a, float b, float x) {
    float t = Saturate((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
// Pixel coverage of a shape from its signed distance, one pixel of smoothing.
inline float Coverage(float d) {
    return Saturate(0.5f - d);
}
inline float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}
inline float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
// A closed polygon through the corners in order (either winding).
inline float Polygon(const std::vector<Vec2>& v, float x, float y) {
    Vec2 p(x, y);
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * Saturate(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

}  // namespace paint

}  // namespace eng
