#pragma once
// Ties the four edges of the widget on its object to another object's rectangle, each edge at a
// point of that rectangle plus an offset in layout units.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/LiveTarget.h"

namespace eng {

// A point along one axis of the target's rectangle: Relative 0 is its left (or bottom) edge, 1 its
// right (or top) edge; Absolute is added in layout units.
struct AnchorPoint {
    float Relative = 0.0f;
    float Absolute = 0.0f;
};

enum class AnchorUpdate { OnEnable, EveryFrame };

class UIAnchor : public Component {
public:
    // A layout root (its whole rectangle), a widget's object (its rectangle) or any other object
    // (its position, as a rectangle of no size).
    Object* Target = nullptr;
    AnchorPoint Left{0.0f, 0.0f};
    AnchorPoint Right{1.0f, 0.0f};
    AnchorPoint Bottom{0.0f, 0.0f};
    AnchorPoint Top{1.0f, 0.0f};
    AnchorUpdate Mode = AnchorUpdate::EveryFrame;

    // Left and bottom measured from the target's left and bottom edges, right and top from its
    // right and top edges; then places the widget at once.
    void SetAnchor(Object* target, float left, float bottom, float right, float top);

    // Places and sizes the widget now; false when there is no widget or no live target.
    bool Apply();
    // The rectangle the edges would get, in layout space; false when it cannot be worked out.
    bool Edges(Rect& out) const;

    void OnEnable() override;
    void LateUpdate() override;

private:
    LiveTarget _target;
};

// An object's rectangle in the layout space of the root above it.
Rect LayoutRectOf(const Object& object);

}  // namespace eng
