#pragma once
// Base of every drawn UI element: a rectangle around a pivot on its object, a depth that orders
// drawing and hits, and a colour that button states tint over time.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class UIRoot;

class Widget : public Component {
public:
    // Size in the object's own units (layout units when nothing above it is scaled).
    float Width = 100.0f;
    float Height = 100.0f;
    // Where the object's position sits inside the rectangle: (0, 0) bottom-left, (1, 1) top-right.
    Vec2 Pivot{0.5f, 0.5f};
    // Higher is drawn later and hit first; equal depths keep the hierarchy's order.
    int Depth = 0;
    // The colour the renderer multiplies the sprite or text with.
    Color Tint = Color::White();
    // Takes presses that land on it even though it is not a button (panel backgrounds).
    bool BlocksPointer = false;

    // The nearest layout root on this object or above it; null outside any root.
    UIRoot* Root() const;
    // The rectangle around the pivot in the object's own space, y up.
    Rect LocalRect() const;
    // The bounding rectangle in the root's layout space, y up, after every scale above the widget.
    Rect LayoutRect() const;
    // The same rectangle in screen pixels: origin top-left, y down, as pointer positions are.
    Rect ScreenRect() const;
    Vec2 ScreenCenter() const;
    // Screen pixels per unit of the object's own space, per axis (for font sizes and borders).
    Vec2 ScreenScale() const;

    // Colour tween from the current tint; a duration of zero or less sets the colour at once.
    void TweenTint(Color to, float duration);
    // Jumps a running colour tween to its end colour and stops it.
    void FinishTintTween();
    bool IsTintTweening() const { return _tintTweening; }
    Color TintTweenEnd() const { return _tintTo; }

    // Steps the colour tween in game time; a subclass that overrides Update must call this.
    void Update() override;

private:
    bool _tintTweening = false;
    Color _tintFrom, _tintTo;
    float _tintDuration = 0.0f;
    float _tintElapsed = 0.0f;
};

// Converts a rectangle in layout space (y up) to screen pixels (y down) for a root, or around the
// screen centre at one pixel per unit when there is none.
Rect LayoutToScreenRect(const UIRoot* root, Vec2 screenPixels, const Rect& layout);

}  // namespace eng
