#pragma once
// Keeps its object at a point of the layout root's safe (or visible) rectangle, so controls sit
// against the screen's edges at every shape; a second placement may be given for wide screens.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class UIRoot;

struct DockPlacement {
    // 0 is the rectangle's left (or bottom) edge, 1 its right (or top) edge.
    Vec2 Relative{0.5f, 0.5f};
    // Added in layout units.
    Vec2 Offset{0.0f, 0.0f};
};

enum class DockArea { Safe, Visible };

class UIDock : public Component {
public:
    DockPlacement Tall;
    DockPlacement Wide;
    bool HasWide = false;
    DockArea Area = DockArea::Safe;

    void Place(DockPlacement both) {
        Tall = both;
        HasWide = false;
    }
    void Place(DockPlacement tall, DockPlacement wide) {
        Tall = tall;
        Wide = wide;
        HasWide = true;
    }
    const DockPlacement& Current() const;

    // Moves the object now; false outside any layout root.
    bool Apply();

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

enum class ScreenEdge { Left, Right, Bottom, Top };

// The rectangle of every widget on an object and below it, in the root's layout space; false when
// there is none.
bool ContentRect(const Object& object, Rect& out);

// Works out the hidden (start) position of the position tweener on its object from the edge the
// object leaves by, so that hidden it lies wholly outside the visible rectangle whatever the
// screen's shape. The shown (end) position stays the tweener's own.
class UIEdgeSlide : public Component {
public:
    ScreenEdge Tall = ScreenEdge::Bottom;
    ScreenEdge Wide = ScreenEdge::Bottom;
    // Layout units beyond the edge, for press punches and pulses.
    float Margin = 40.0f;

    void Leave(ScreenEdge both) { Tall = Wide = both; }
    // Recomputes the hidden position and shows the tweener where it stands.
    void Apply();
    // The tweener is heading for (or resting at) its shown position.
    bool MeantShown() const;

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

// False when a slide above the object (or on it) has it hidden or on its way out.
bool MeantShown(const Object& object);

}  // namespace eng
