/*
 * Turns pointer events into button states and clicks, and orders widgets for drawing. Drawing
 * order and hit testing share one list, so the widget drawn last is the first offered a press. A
 * press goes from PointerDown through PointerMove to PointerUp, which sends the click if the
 * pointer is still over the same button. Between calls the pressed and hovered buttons are kept as
 * object ids, with 0 for none, and looked up again on each use.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/ClickHandler.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace eng {

UISystem::UISystem(World& world) : _world(world) {
    _world.SetPointerInterceptor(this);
}

UISystem::~UISystem() {
    // Another interceptor may have been set since construction, and that one must stay registered.
    if (_world.GetPointerInterceptor() == this) _world.SetPointerInterceptor(nullptr);
}

void UISystem::AddRoot(UIRoot* root) {
    if (std::find(_roots.begin(), _roots.end(), root) == _roots.end()) _roots.push_back(root);
}

void UISystem::RemoveRoot(UIRoot* root) {
    std::erase(_roots, root);
}

std::vector<Widget*> UISystem::DrawList() const {
    std::vector<Widget*> widgets;
    for (UIRoot* root : _roots) root->GetObject().GetComponentsInChildren<Widget>(widgets, false);
    std::erase_if(widgets, [](Widget* w) { return !w->IsActiveAndEnabled(); });
    // The sort must be stable so equal depths keep the order they were collected in: A, B, C with
    // depths 0, 5, 0 draw as A, C, B and are hit-tested as B, C, A.
    std::stable_sort(widgets.begin(), widgets.end(),
                     [](const Widget* a, const Widget* b) { return a->Depth < b->Depth; });
    return widgets;
}

Widget* UISystem::HitTest(Vec2 screen) const {
    std::vector<Widget*> widgets = DrawList();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        Widget* w = *it;
        if (!w->ScreenRect().Contains(screen)) continue;
        if (UIButton* button = w->GetObject().GetComponent<UIButton>()) {
            if (button->AcceptsClicks() && button->HitWidget() == w) return w;
            // This comes before the BlocksPointer test, so a disabled button lets the press
            // through even when its widget is marked as blocking.
            if (!button->IsEnabled()) continue;
        }
        if (w->BlocksPointer) return w;
    }
    return nullptr;
}

UIButton* UISystem::ButtonAt(Vec2 screen) const {
    Widget* hit = HitTest(screen);
    if (!hit) return nullptr;
    UIButton* button = hit->GetObject().GetComponent<UIButton>();
    return button && button->AcceptsClicks() && button->HitWidget() == hit ? button : nullptr;
}

UIButton* UISystem::ButtonOf(uint64_t objectId) const {
    Object* object = objectId ? _world.FindById(objectId) : nullptr;
    return object ? object->GetComponent<UIButton>() : nullptr;
}

UIButton* UISystem::PressedButton() const {
    return ButtonOf(_pressed);
}

UIButton* UISystem::HoveredButton() const {
    return ButtonOf(_hovered);
}

void UISystem::CancelPress() {
    UIButton* button = PressedButton();
    // With the id cleared, the later PointerUp finds no button and sends no click.
    _pressed = 0;
    if (button && button->AcceptsClicks()) button->SetState(ButtonState::Normal, false);
}

void UISystem::SetHovered(UIButton* button) {
    UIButton* old = HoveredButton();
    if (old == button) return;
    // Only a hover look is undone; a button that has since become pressed or disabled keeps its
    // state.
    if (old && old->State() == ButtonState::Hover) old->SetState(ButtonState::Normal, false);
    _hovered = button ? button->GetObject().Id() : 0;
    if (button) button->SetState(ButtonState::Hover, false);
}

void UISystem::SendClick(Object& object) {
    // Listed first, so a handler that adds or switches components does not disturb this click.
    std::vector<Component*> handlers;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (c->IsActiveAndEnabled() && dynamic_cast<ClickHandler*>(c)) handlers.push_back(c);
    }
    for (Component* c : handlers)
        if (c->IsActiveAndEnabled()) dynamic_cast<ClickHandler*>(c)->OnClick();
}

bool UISystem::PointerDown(Vec2 screen) {
    Widget* hit = HitTest(screen);
    if (!hit) {
        SetHovered(nullptr);
        return false;
    }
    UIButton* button = hit->GetObject().GetComponent<UIButton>();
    if (button && !(button->AcceptsClicks() && button->HitWidget() == hit)) button = nullptr;
    if (HoveredButton() != button) SetHovered(nullptr);
    // If the pressed button was the hovered one, only the id is dropped, so its look goes from
    // hover to pressed without passing through normal.
    _hovered = 0;
    _pressed = button ? button->GetObject().Id() : 0;
    if (button) button->SetState(ButtonState::Pressed, false);
    // A blocking widget without a button also consumes the press.
    return true;
}

void UISystem::PointerMove(Vec2 screen) {
    if (_pressed) {
        UIButton* button = PressedButton();
        if (!button || !button->AcceptsClicks()) return;
        // Sliding off a pressed button lets it go back; sliding on again presses it again.
        bool over = ButtonAt(screen) == button;
        button->SetState(over ? ButtonState::Pressed : ButtonState::Normal, false);
        return;
    }
    if (!MouseHover || _world.PointerHeld()) return;
    SetHovered(ButtonAt(screen));
}

void UISystem::PointerUp(Vec2 screen) {
    UIButton* button = PressedButton();
    _pressed = 0;
    if (!button || !button->AcceptsClicks()) return;
    bool over = ButtonAt(screen) == button;
    if (over && MouseHover) {
        button->SetState(ButtonState::Hover, false);
        _hovered = button->GetObject().Id();
    } else {
        button->SetState(ButtonState::Normal, false);
    }
    // The click goes last, once the ids and the look are settled, because a handler may disable
    // the button or start another state change.
    if (over) SendClick(button->GetObject());
}

void UISystem::OnObjectDestroyed(Object& object) {
    if (object.Id() == _pressed) _pressed = 0;
    if (object.Id() == _hovered) _hovered = 0;
}

}  // namespace eng
