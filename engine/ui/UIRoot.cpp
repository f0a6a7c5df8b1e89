/*
 * Fits the design area into the screen and converts between layout units and pixels. Everything
 * derives from the pixel scale, which is worked out afresh from the world's screen size and safe
 * area on each call, so nothing cached can go stale. While enabled, a root is listed with the UI
 * system, which draws and hit-tests what lies below it.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace eng {

float UIRoot::PixelScaleFor(Vec2 screenPixels, EdgeInsets safe) {
    float width = screenPixels.x - std::max(0.0f, safe.Left) - std::max(0.0f, safe.Right);
    float height = screenPixels.y - std::max(0.0f, safe.Top) - std::max(0.0f, safe.Bottom);
    // The smaller ratio wins so both directions fit: 1125 x 2436 pixels with insets of 132 and 102
    // give min(1125 / 750, 2202 / 1334) = 1.5, and the root becomes 750 x 1624 units.
    float scale = std::min(width / LAYOUT_WIDTH, height / LAYOUT_HEIGHT);
    // The fallback of 1 keeps callers from dividing by zero when the screen is empty or the insets
    // use it up.
    return scale > 0.0f ? scale : 1.0f;
}

float UIRoot::PixelScale() const {
    return PixelScaleFor(ScreenPixels(), GetWorld().SafeArea());
}

Rect UIRoot::SafeRect() const {
    Rect all = LayoutRect();
    EdgeInsets px = GetWorld().SafeArea();
    float scale = PixelScale();
    float left = std::max(0.0f, px.Left) / scale, right = std::max(0.0f, px.Right) / scale;
    float top = std::max(0.0f, px.Top) / scale, bottom = std::max(0.0f, px.Bottom) / scale;
    return {all.x + left, all.y + bottom, std::max(0.0f, all.width - left - right),
            std::max(0.0f, all.height - top - bottom)};
}

bool UIRoot::IsWide() const {
    Rect safe = SafeRect();
    return safe.width > safe.height;
}

Vec2 UIRoot::ScreenPixels() const {
    return GetWorld().ScreenSize();
}

Vec2 UIRoot::Size() const {
    return ScreenPixels() / PixelScale();
}

Rect UIRoot::LayoutRect() const {
    Vec2 size = Size();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Vec2 UIRoot::LayoutToScreen(Vec2 layout) const {
    Vec2 screen = ScreenPixels();
    float scale = PixelScale();
    // y is subtracted because layout y runs up and screen y runs down.
    return {screen.x * 0.5f + layout.x * scale, screen.y * 0.5f - layout.y * scale};
}

Vec2 UIRoot::ScreenToLayout(Vec2 screen) const {
    Vec2 pixels = ScreenPixels();
    float scale = PixelScale();
    return {(screen.x - pixels.x * 0.5f) / scale, (pixels.y * 0.5f - screen.y) / scale};
}

Mat4 UIRoot::LayoutMatrix(const Object& object) {
    const UIRoot* root = object.GetComponentInParent<UIRoot>();
    if (!root) return object.WorldMatrix();
    const Object& rootObject = root->GetObject();
    // The root's own space is layout space, so its position and scale in the world drop out.
    if (&rootObject == &object) return Mat4(1.0f);
    return glm::inverse(rootObject.WorldMatrix()) * object.WorldMatrix();
}

void UIRoot::OnEnable() {
    GetWorld().System<UISystem>().AddRoot(this);
}

void UIRoot::OnDisable() {
    if (UISystem* system = GetWorld().FindSystem<UISystem>()) system->RemoveRoot(this);
}

}  // namespace eng
