#pragma once
// A layer that draws 2D content (widgets, screen-space effects) over the 3D scene each frame.

namespace eng {

class World;
class Canvas;

class UiDrawer {
public:
    virtual ~UiDrawer() = default;
    // Called once a frame after the 3D scene and before the GUI labels, in the order added.
    virtual void DrawUi(World& world, Canvas& canvas) = 0;
};

}  // namespace eng
