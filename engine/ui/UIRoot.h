#pragma once
// The layout root: a space of 750 x 1334 layout units fitted to the screen, in which widgets under
// this object are placed and from which their screen rectangles are worked out.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class UIRoot : public Component {
public:
    static constexpr float LAYOUT_WIDTH = 750.0f;
    static constexpr float LAYOUT_HEIGHT = 1334.0f;

    // Pixels per layout unit. The whole 750 x 1334 design area always fits inside the safe area: on
    // a screen of another shape the root grows in the other direction, so edges anchored to the root
    // follow the screen.
    static float PixelScaleFor(Vec2 screenPixels, EdgeInsets safe = {});
    float PixelScale() const;
    Vec2 ScreenPixels() const;
    // The root's extent in layout units: the whole screen.
    Vec2 Size() const;
    // The root's rectangle in its own space: centred on the root object's origin, y up. This is the
    // visible rectangle: a widget wholly outside it cannot be seen.
    Rect LayoutRect() const;
    Rect VisibleRect() const { return LayoutRect(); }
    // The part of the visible rectangle clear of the notch and the home indicator, in layout units.
    Rect SafeRect() const;
    // Wider than tall (safe area): the layout puts its controls at the sides.
    bool IsWide() const;

    // Layout space (origin at the screen centre, y up) to screen pixels (origin top-left, y down).
    Vec2 LayoutToScreen(Vec2 layout) const;
    Vec2 ScreenToLayout(Vec2 screen) const;

    // From an object's own space into the layout space of the nearest root above it (or the world,
    // when there is none).
    static Mat4 LayoutMatrix(const Object& object);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
