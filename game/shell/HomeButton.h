#pragma once
// Reloads the game scene: the current level from its entrance and title overlay.

#include "game/shell/ButtonAssisstant.h"

namespace game {

class HomeButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
