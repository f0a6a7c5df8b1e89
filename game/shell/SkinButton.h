#pragma once
// Opens the skin screen; on its first frame it slides out and shows a badge when a skin can be bought.

#include "engine/core/Object.h"
#include "engine/ui/TweenPosition.h"
#include "game/common/ButtonAssisstant.h"
#include "game/progress/SkinController.h"

namespace game {

class SkinButton : public ButtonAssisstant {
public:
    // The badge shows once a random unlock is affordable.
    static constexpr int BADGE_COINS = SkinController::UNLOCK_COST;
    static constexpr int SKIN_IDS = SkinController::SKIN_COUNT;

    eng::Object* Icon = nullptr;

    void Start() override;
    void OnClickButton() override;

private:
    eng::TweenPosition* _tween = nullptr;
};

}  // namespace game
