/*
 * Works out a widget's rectangle in layout and screen space and fades its tint. Rectangles go from
 * the object's own space through the root's layout matrix, then through the pixel scale with y
 * flipped. A fade is set up by TweenTint and advanced by Update.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UIRoot.h"

namespace eng {

UIRoot* Widget::Root() const {
    return GetObject().GetComponentInParent<UIRoot>();
}

Rect Widget::LocalRect() const {
    // The pivot sits at the object's origin: Pivot.x 0.5 with Width 200 spans -100 to 100.
    return {-Pivot.x * Width, -Pivot.y * Height, Width, Height};
}

Rect Widget::LayoutRect() const {
    Mat4 m = UIRoot::LayoutMatrix(GetObject());
    Rect local = LocalRect();
    const Vec2 corners[4] = {{local.x, local.y},
                             {local.x + local.width, local.y},
                             {local.x, local.y + local.height},
                             {local.x + local.width, local.y + local.height}};
    // Rotation can make any corner the outermost, so all four are transformed and their bounding
    // box taken.
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (Vec2 c : corners) {
        Vec4 p = m * Vec4(c.x, c.y, 0.0f, 1.0f);
        lo = glm::min(lo, Vec2(p.x, p.y));
        hi = glm::max(hi, Vec2(p.x, p.y));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect LayoutToScreenRect(const UIRoot* root, Vec2 screenPixels, const Rect& layout) {
    float scale = root ? root->PixelScale() : 1.0f;
    Vec2 centre = screenPixels * 0.5f;
    // The top edge becomes y: on a 750 x 1334 screen at scale 1, {-100, 0, 200, 50} gives {275,
    // 617, 200, 50}.
    return {centre.x + layout.x * scale, centre.y - (layout.y + layout.height) * scale, layout.width * scale,
            layout.height * scale};
}

Rect Widget::ScreenRect() const {
    return LayoutToScreenRect(Root(), GetWorld().ScreenSize(), LayoutRect());
}

Vec2 Widget::ScreenCenter() const {
    Rect r = ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

Vec2 Widget::ScreenScale() const {
    Mat4 m = UIRoot::LayoutMatrix(GetObject());
    const UIRoot* root = Root();
    float scale = root ? root->PixelScale() : 1.0f;
    // The first two columns are the transformed x and y axes; their lengths give the scale
    // whatever the rotation.
    return {glm::length(Vec3(m[0])) * scale, glm::length(Vec3(m[1])) * scale};
}

void Widget::TweenTint(Color to, float duration) {
    _tintTo = to;
    if (duration <= 0.0f) {
        Tint = to;
        _tintTweening = false;
        return;
    }
    // Starting from the present tint lets a new fade interrupt a running one without a jump.
    _tintFrom = Tint;
    _tintDuration = duration;
    _tintElapsed = 0.0f;
    _tintTweening = true;
}

void Widget::FinishTintTween() {
    if (!_tintTweening) return;
    Tint = _tintTo;
    _tintTweening = false;
}

void Widget::Update() {
    if (!_tintTweening) return;
    _tintElapsed += GetWorld().DeltaTime();
    float t = std::min(1.0f, _tintElapsed / _tintDuration);
    Tint = Color::Lerp(_tintFrom, _tintTo, t);
    if (t >= 1.0f) _tintTweening = false;
}

}  // namespace eng
