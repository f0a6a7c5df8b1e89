#pragma once
// The top strip of the screen: spans the layout root's width and reaches past its top, starting
// higher up on tall screens.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UISprite.h"

namespace game {

class TopBanner : public eng::Component {
public:
    static constexpr float BOTTOM_OFFSET = 1334.0f;
    static constexpr float TALL_BOTTOM_OFFSET = 1504.0f;
    static constexpr float TOP_OFFSET = 50.0f;
    // Height over width from which a screen counts as tall.
    static constexpr float TALL_RATIO = 2.0f;

    // The layout object the strip is anchored to; given after creation, it anchors the strip again.
    void SetRoot(eng::Object* root);
    eng::Object* Root() const { return _root; }
    eng::UISprite* Sprite() const { return _sprite; }

    void Awake() override;

private:
    void Anchor();

    bool _awoken = false;
    eng::UISprite* _sprite = nullptr;
    eng::Object* _root = nullptr;
};

}  // namespace game
