#pragma once
// The world's UI input and draw order: it takes the first say on every press, finds the topmost
// enabled button or pointer-blocking widget under it, runs press, hover and click, and lists the
// visible widgets in the order the renderer draws them.

#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace eng {

class UIButton;
class UIRoot;
class Widget;

class UISystem : public WorldSystem, public PointerInterceptor {
public:
    // Registers itself as the world's pointer interceptor.
    explicit UISystem(World& world);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // With a mouse the button under a free pointer shows its hover state; a touch screen has none.
    bool MouseHover = true;

    void AddRoot(UIRoot* root);
    void RemoveRoot(UIRoot* root);
    const std::vector<UIRoot*>& Roots() const { return _roots; }

    // Every running widget under the enabled roots, bottom first: by depth, then hierarchy order.
    std::vector<Widget*> DrawList() const;
    // The topmost widget that takes a press at this point: the hit widget of a button that accepts
    // clicks, or a widget marked BlocksPointer. Disabled buttons let presses through.
    Widget* HitTest(Vec2 screen) const;
    // The button that a press here would reach, if any.
    UIButton* ButtonAt(Vec2 screen) const;

    UIButton* PressedButton() const;
    // Lets go of the pressed button without a click, as when the press turns into a scroll: it goes
    // back to its normal look and the release clicks nothing.
    void CancelPress();
    UIButton* HoveredButton() const;

    // Delivers the click notification to every running click handler on the object, in component
    // order. The pointer path calls it on a release over the pressed button; a driver may call it.
    static void SendClick(Object& object);

    bool PointerDown(Vec2 screen) override;
    void PointerMove(Vec2 screen) override;
    void PointerUp(Vec2 screen) override;

    void OnPhase(FramePhase /*phase*/) override {}
    void OnObjectDestroyed(Object& object) override;

private:
    UIButton* ButtonOf(uint64_t objectId) const;
    void SetHovered(UIButton* button);

    World& _world;
    std::vector<UIRoot*> _roots;
    uint64_t _pressed = 0;  // object ids, so a destroyed button is simply gone
    uint64_t _hovered = 0;
};

}  // namespace eng
