#pragma once
// Reloads the game scene: the current level from its entrance and title overlay.

#include "game/common/ButtonAssisstant.h"

namespace game {

class HomeButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
