/*
 * Fits a widget to a target's rectangle in layout space. Edges puts each side at a fraction of the
 * target's extent plus an offset, and Apply converts the result into the widget's own units and
 * its parent's space. SetAnchor and OnEnable apply it at once, while LateUpdate repeats it only in
 * EveryFrame mode.
 */
#include "engine/ui/UIAnchor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace eng {

// A widget takes precedence over a root. Any other object yields a zero-sized rect at its origin,
// so only the absolute offsets matter there.
Rect LayoutRectOf(const Object& object) {
    if (const Widget* widget = object.GetComponent<Widget>()) return widget->LayoutRect();
    Mat4 m = UIRoot::LayoutMatrix(object);
    if (const UIRoot* root = object.GetComponent<UIRoot>()) {
        Rect r = root->LayoutRect();
        Vec4 lo = m * Vec4(r.x, r.y, 0.0f, 1.0f);
        Vec4 hi = m * Vec4(r.x + r.width, r.y + r.height, 0.0f, 1.0f);
        // Reordering the corners keeps the size non-negative under a mirrored scale.
        return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    }
    Vec4 p = m * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    return {p.x, p.y, 0.0f, 0.0f};
}

void UIAnchor::SetAnchor(Object* target, float left, float bottom, float right, float top) {
    Target = target;
    Left = {0.0f, left};
    Bottom = {0.0f, bottom};
    Right = {1.0f, right};
    Top = {1.0f, top};
    Apply();
}

// Target x 10 and width 100 with Left {0, 5} and Right {1, -5} give edges 15 and 105, so width 90.
// Leaves out untouched without a live target.
bool UIAnchor::Edges(Rect& out) const {
    Object* target = _target.Resolve(GetWorld(), Target);
    if (!target) return false;
    Rect t = LayoutRectOf(*target);
    float left = t.x + Left.Relative * t.width + Left.Absolute;
    float right = t.x + Right.Relative * t.width + Right.Absolute;
    float bottom = t.y + Bottom.Relative * t.height + Bottom.Absolute;
    float top = t.y + Top.Relative * t.height + Top.Absolute;
    out = {left, bottom, right - left, top - bottom};
    return true;
}

bool UIAnchor::Apply() {
    Widget* widget = GetObject().GetComponent<Widget>();
    Rect edges;
    if (!widget || !Edges(edges)) return false;

    // The widget's size is in its own units, so undo whatever scale lies between it and the root.
    Mat4 own = UIRoot::LayoutMatrix(GetObject());
    float sx = glm::length(Vec3(own[0]));
    float sy = glm::length(Vec3(own[1]));
    // A collapsed axis has no usable inverse, so nothing is changed. Otherwise 90 layout units at
    // scale 2 become a Width of 45.
    if (sx <= 0.0f || sy <= 0.0f) return false;
    widget->Width = edges.width / sx;
    widget->Height = edges.height / sy;

    // The object's origin sits at the widget's pivot, so that point is what gets mapped into
    // parent space; local z is kept.
    Vec2 pivot{edges.x + widget->Pivot.x * edges.width, edges.y + widget->Pivot.y * edges.height};
    Object* parent = GetObject().Parent();
    Mat4 parentToLayout = parent ? UIRoot::LayoutMatrix(*parent) : Mat4(1.0f);
    Vec3 local = GetObject().LocalPosition();
    Vec4 p = glm::inverse(parentToLayout) * Vec4(pivot.x, pivot.y, 0.0f, 1.0f);
    GetObject().SetLocalPosition({p.x, p.y, local.z});
    return true;
}

void UIAnchor::OnEnable() {
    Apply();
}

void UIAnchor::LateUpdate() {
    if (Mode == AnchorUpdate::EveryFrame) Apply();
}

}  // namespace eng
