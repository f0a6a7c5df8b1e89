/*
 * Anchors the strip to the root on waking and again on each later root change, with a bottom
 * offset chosen by screen shape.
 */
#include "game/shell/TopBanner.h"

#include "engine/core/World.h"
#include "engine/ui/UIAnchor.h"

namespace game {

void TopBanner::Awake() {
    _awoken = true;
    _sprite = GetObject().GetComponent<eng::UISprite>();
    Anchor();
}

void TopBanner::SetRoot(eng::Object* root) {
    _root = root;
    if (_awoken) Anchor();
}

void TopBanner::Anchor() {
    eng::Vec2 screen = GetWorld().ScreenSize();
    // A 1080 by 2340 screen gives 2.17 and counts as tall; zero width gives 0.
    float ratio = screen.x > 0.0f ? screen.y / screen.x : 0.0f;
    float bottom = ratio >= TALL_RATIO ? TALL_BOTTOM_OFFSET : BOTTOM_OFFSET;
    auto* anchor = GetObject().GetComponent<eng::UIAnchor>();
    if (!anchor) anchor = GetObject().AddComponent<eng::UIAnchor>();
    anchor->SetAnchor(_root, 0.0f, bottom, 0.0f, TOP_OFFSET);
}

}  // namespace game
