/*
 * Places objects relative to the layout root's rectangles. A dock picks a placement by the
 * screen's shape, finds its point in layout space and converts it into its parent's space, where
 * local positions are kept. An edge slide lets its parent's dock move first, then measures its
 * widgets and rewrites the tweener's From so that the hidden end lies off screen. Both repeat this
 * in LateUpdate, so a changed screen or layout is followed.
 */
#include "engine/ui/UIDock.h"

#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace eng {

const DockPlacement& UIDock::Current() const {
    const UIRoot* root = GetObject().GetComponentInParent<UIRoot>();
    return HasWide && root && root->IsWide() ? Wide : Tall;
}

bool UIDock::Apply() {
    const UIRoot* root = GetObject().GetComponentInParent<UIRoot>();
    // The root's own object is refused, because the rectangle is measured from that object.
    if (!root || &root->GetObject() == &GetObject()) return false;
    Rect area = Area == DockArea::Safe ? root->SafeRect() : root->VisibleRect();
    const DockPlacement& p = Current();
    // With an area from x -375 to 375, Relative.x 1 and Offset.x -60 give 375 - 60 = 315.
    Vec2 at{area.x + p.Relative.x * area.width + p.Offset.x,
            area.y + p.Relative.y * area.height + p.Offset.y};
    Object* parent = GetObject().Parent();
    Mat4 parentToLayout = parent ? UIRoot::LayoutMatrix(*parent) : Mat4(1.0f);
    Vec4 local = glm::inverse(parentToLayout) * Vec4(at.x, at.y, 0.0f, 1.0f);
    GetObject().SetLocalPosition({local.x, local.y, GetObject().LocalPosition().z});
    return true;
}

bool ContentRect(const Object& object, Rect& out) {
    std::vector<Widget*> widgets;
    object.GetComponentsInChildren<Widget>(widgets, true);
    bool any = false;
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Widget* w : widgets) {
        Rect r = w->LayoutRect();
        lo = glm::min(lo, Vec2(r.x, r.y));
        hi = glm::max(hi, Vec2(r.x + r.width, r.y + r.height));
        any = true;
    }
    // With no widgets, out stays untouched instead of receiving infinities.
    if (any) out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return any;
}

void UIEdgeSlide::Apply() {
    auto* tween = GetObject().GetComponent<TweenPosition>();
    const UIRoot* root = GetObject().GetComponentInParent<UIRoot>();
    if (!tween || !root) return;
    // The dock above decides where "shown" is this frame; follow it before measuring.
    if (Object* parent = GetObject().Parent())
        if (auto* dock = parent->GetComponent<UIDock>()) dock->Apply();
    Rect content;
    if (!ContentRect(GetObject(), content)) return;

    // Where the content would be at the shown position, in layout units.
    Object* parent = GetObject().Parent();
    Mat4 parentToLayout = parent ? UIRoot::LayoutMatrix(*parent) : Mat4(1.0f);
    // A w of 0 converts the difference as a direction, so the parent's translation is not added.
    Vec4 shift = parentToLayout * Vec4(tween->To - GetObject().LocalPosition(), 0.0f);
    content.x += shift.x;
    content.y += shift.y;

    Rect visible = root->VisibleRect();
    Vec2 away{0.0f, 0.0f};
    // With visible.x -375, content from -100 to 100 and Margin 40, Left gives -375 - 100 - 40 =
    // -515, which puts the content's right side at -415.
    switch (root->IsWide() ? Wide : Tall) {
        case ScreenEdge::Left:
            away.x = visible.x - (content.x + content.width) - Margin;
            break;
        case ScreenEdge::Right:
            away.x = visible.x + visible.width - content.x + Margin;
            break;
        case ScreenEdge::Bottom:
            away.y = visible.y - (content.y + content.height) - Margin;
            break;
        case ScreenEdge::Top:
            away.y = visible.y + visible.height - content.y + Margin;
            break;
    }
    Vec4 local = glm::inverse(parentToLayout) * Vec4(away.x, away.y, 0.0f, 0.0f);
    tween->From = tween->To + Vec3(local.x, local.y, 0.0f);
    // Showing the same factor again applies the new From without starting or stopping the tween.
    tween->Sample(tween->Factor());
}

bool UIEdgeSlide::MeantShown() const {
    auto* tween = GetObject().GetComponent<TweenPosition>();
    if (!tween) return true;
    // A Once tween disables itself on finishing, so a disabled one counts as shown just at factor
    // 1.
    return tween->IsForward() && (tween->Enabled() || tween->Factor() >= 1.0f);
}

bool MeantShown(const Object& object) {
    for (const Object* o = &object; o; o = o->Parent())
        if (const auto* slide = o->GetComponent<UIEdgeSlide>())
            if (!slide->MeantShown()) return false;
    return true;
}

}  // namespace eng
