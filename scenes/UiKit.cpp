/*
 * Makes the interface's objects by creating a child, adding its component and filling in that
 * component's fields. The widget builders rest on one another: buttons and labels get their object
 * from Node, an icon is a label in another font, and a button is a sprite with labels as children.
 * Docks and slides attach components that take placements for tall and wide screens. ToggleLook
 * and TopStripFrame instead work every frame, reading the state of other components and writing
 * the look or rectangle that follows from it.
 */
#include "scenes/UiKit.h"

#include <algorithm>

#include "engine/fx/Animator.h"
#include "engine/ui/IgnoreTweenEffected.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIRoot.h"

namespace game::ui {

eng::Color Rgb(int r, int g, int b, float a) {
    // Colour channels come in as 0..255 and are scaled to 0..1, but alpha is already 0..1 and
    // passes unchanged: (255, 150, 96) becomes about (1, 0.59, 0.38, 1).
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

eng::Color Colors::Ink() {
    return Rgb(72, 56, 84);
}
eng::Color Colors::Cream() {
    return Rgb(255, 249, 240);
}
eng::Color Colors::Primary() {
    return Rgb(255, 150, 96);
}
eng::Color Colors::Secondary() {
    return Rgb(120, 170, 240);
}
eng::Color Colors::Accent() {
    return Rgb(180, 120, 250);
}
eng::Color Colors::Success() {
    return Rgb(92, 200, 120);
}
eng::Color Colors::Dim() {
    // The one palette entry with an alpha below 1, so what lies behind a popup still shows
    // through.
    return Rgb(40, 30, 60, 0.55f);
}
eng::Color Colors::Star() {
    return Rgb(255, 200, 60);
}
eng::Color Colors::StarOff() {
    return Rgb(212, 200, 180);
}

eng::Object* Node(eng::Object& parent, const std::string& name, eng::Vec2 at) {
    eng::Object* o = parent.CreateChild(name);
    o->SetLocalPosition(eng::Vec3(at, 0.0f));
    return o;
}

namespace {
// Takes an existing object, so Sprite can hand it a new child and ButtonOn the button's own root.
eng::UISprite* SpriteOn(eng::Object& o, const std::string& sprite, eng::Vec2 size, eng::Color tint, int depth,
                        bool sliced) {
    auto* s = o.AddComponent<eng::UISprite>();
    s->SpriteName = sprite;
    s->Width = size.x;
    s->Height = size.y;
    s->Tint = tint;
    s->Depth = depth;
    s->Type = sliced ? eng::SpriteType::Sliced : eng::SpriteType::Simple;
    return s;
}
}  // namespace

eng::UISprite* Sprite(eng::Object& parent, const std::string& name, const std::string& sprite, eng::Vec2 at,
                      eng::Vec2 size, eng::Color tint, int depth, bool sliced) {
    return SpriteOn(*Node(parent, name, at), sprite, size, tint, depth, sliced);
}

eng::UILabel* Label(eng::Object& parent, const std::string& name, const std::string& text, eng::Vec2 at,
                    eng::Vec2 size, int fontSize, eng::Color tint, int depth) {
    eng::Object* o = Node(parent, name, at);
    auto* l = o->AddComponent<eng::UILabel>();
    l->Text = text;
    l->Width = size.x;
    l->Height = size.y;
    l->FontSize = fontSize;
    l->Tint = tint;
    l->Depth = depth;
    return l;
}

eng::UILabel* Icon(eng::Object& parent, const std::string& name, const std::string& icon, eng::Vec2 at,
                   int size, eng::Color tint, int depth) {
    // The icon's name travels as the label's text; the icon font set below is what separates it
    // from an ordinary label.
    eng::UILabel* l = Label(parent, name, icon, at, {float(size), float(size)}, size, tint, depth);
    l->Font = eng::UILabel::ICON_FONT;
    return l;
}

eng::Object* Button(eng::Object& parent, const std::string& name, const std::string& sprite, eng::Vec2 at,
                    eng::Vec2 size, eng::Color tint, int depth, const std::string& icon,
                    const std::string& caption, int fontSize) {
    return ButtonOn(*Node(parent, name, at), sprite, size, tint, depth, icon, caption, fontSize);
}

eng::Object* ButtonOn(eng::Object& o, const std::string& sprite, eng::Vec2 size, eng::Color tint, int depth,
                      const std::string& icon, const std::string& caption, int fontSize) {
    SpriteOn(o, sprite, size, tint, depth, true);
    auto* button = o.AddComponent<eng::UIButton>();
    button->DefaultColor = tint;
    // Shades derive from the tint, so any button colour gets a matching set: for a green channel
    // of 150, hover gives 150 + 0.15 * 105, about 166.
    button->HoverColor = eng::Color::Lerp(tint, eng::Color::White(), 0.15f);
    button->PressedColor = eng::Color::Lerp(tint, Rgb(60, 40, 60), 0.25f);
    button->DisabledColor = Rgb(190, 186, 196);
    button->TintDuration = 0.12f;
    auto* animator = o.AddComponent<eng::Animator>();
    (void)animator;
    const eng::Color white = eng::Color::White();
    if (!icon.empty() && !caption.empty()) {
        // The icon's centre sits half a height in from the left edge, and the caption's box ends
        // 0.05 of the height short of the right edge. At 210 x 96 the icon is 48 units at x -57,
        // and the caption is 152.4 wide around x 24, ending at 100.2.
        Icon(o, "Icon", icon, {-size.x * 0.5f + size.y * 0.5f, 2}, int(size.y * 0.5f), white, depth + 1)
            ->GetObject()
            .AddComponent<eng::IgnoreTweenEffected>();
        Label(o, "Caption", caption, {size.y * 0.25f, 2}, {size.x - size.y * 0.6f, size.y}, fontSize, white,
              depth + 1)
            ->GetObject()
            .AddComponent<eng::IgnoreTweenEffected>();
    } else if (!icon.empty()) {
        // Sized from the shorter side, so it fits a wide or a tall button: 100 x 80 gives 38.
        Icon(o, "Icon", icon, {0, 3}, int(std::min(size.x, size.y) * 0.48f), white, depth + 1)
            ->GetObject()
            .AddComponent<eng::IgnoreTweenEffected>();
    } else if (!caption.empty()) {
        Label(o, "Caption", caption, {0, 3}, size, fontSize, white, depth + 1)
            ->GetObject()
            .AddComponent<eng::IgnoreTweenEffected>();
    }
    return &o;
}

std::string Caption(const std::string& prefix, int amount) {
    // Appended, not summed: GCC 12 at -O3 reports a false overlap (-Wrestrict) on a literal + a string.
    std::string caption = prefix;
    caption += std::to_string(amount);
    return caption;
}

bool ToggleLook::IsOff() const {
    auto* button = GetObject().GetComponent<eng::UIButton>();
    // The state is read from the button's current sprite, not stored here, so swapping that sprite
    // is enough to toggle the look. Without a button it counts as on.
    return button && button->NormalSprite == OffSprite;
}

void ToggleLook::LateUpdate() {
    bool off = IsOff();
    // Switched only on a change, as this runs every frame.
    if (Slash && Slash->ActiveSelf() != off) Slash->SetActive(off);
    if (Icon) Icon->Tint.a = off ? OFF_ICON_ALPHA : 1.0f;
}

void TopStripFrame::Place() {
    const eng::UIRoot* root = GetObject().GetComponentInParent<eng::UIRoot>();
    auto* frame = GetObject().GetComponent<eng::UISprite>();
    if (!root || !frame || !Strip) return;
    auto* anchor = Strip->GetComponent<eng::UIAnchor>();
    const float reach = anchor ? anchor->Bottom.Absolute : 0.0f;
    eng::Rect visible = root->VisibleRect(), safe = root->SafeRect();
    // The strip hangs `reach` from this frame's bottom edge, so that offset is taken out here.
    // With the safe top at 600, Below 160 and a reach of -20, the frame ends at 460 and the strip
    // at 440, which is 600 - 160.
    float top = visible.y + visible.height, bottom = safe.y + safe.height - Below - reach;
    frame->Width = visible.width;
    frame->Height = std::max(0.0f, top - bottom);
    // The pivot is the middle of the bottom edge, the same point the position below is worked out
    // for.
    frame->Pivot = {0.5f, 0.0f};
    eng::Object* parent = GetObject().Parent();
    eng::Mat4 toLayout = parent ? eng::UIRoot::LayoutMatrix(*parent) : eng::Mat4(1.0f);
    // That point is in layout units, while the object's position is relative to its parent, hence
    // the inverse matrix.
    eng::Vec4 local =
        glm::inverse(toLayout) * eng::Vec4(visible.x + visible.width * 0.5f, bottom, 0.0f, 1.0f);
    GetObject().SetLocalPosition({local.x, local.y, GetObject().LocalPosition().z});
    // Applied after the frame has its new size and position, since the strip's edges are measured
    // from them.
    if (anchor) anchor->Apply();
}

eng::Object* Dock(eng::Object& parent, const std::string& name, eng::Vec2 relative, eng::Vec2 offset) {
    eng::Object* o = parent.CreateChild(name);
    o->AddComponent<eng::UIDock>()->Place({relative, offset});
    return o;
}

eng::Object* Dock(eng::Object& parent, const std::string& name, eng::DockPlacement tall,
                  eng::DockPlacement wide) {
    eng::Object* o = parent.CreateChild(name);
    o->AddComponent<eng::UIDock>()->Place(tall, wide);
    return o;
}

eng::UITweener* SlideIn(eng::Object& object, eng::ScreenEdge tall, eng::ScreenEdge wide, float duration,
                        float delay) {
    auto* tween = object.AddComponent<eng::TweenPosition>();
    // Home is wherever the object stands at this call, so position it first.
    eng::Vec3 home = object.LocalPosition();
    tween->From = home;
    tween->To = home;
    auto* slide = object.AddComponent<eng::UIEdgeSlide>();
    slide->Tall = tall;
    slide->Wide = wide;
    tween->Duration = duration;
    tween->StartDelay = delay;
    tween->Method = eng::Ease::OutBack;
    // Both ends are still home here, so sampling leaves the object in place.
    tween->Sample(0.0f);
    tween->SetEnabled(false);
    // Comes last, once both edges and the tween's ends are set. The tween stays disabled, and the
    // caller enables the returned one to play it.
    slide->Apply();
    return tween;
}

}  // namespace game::ui
