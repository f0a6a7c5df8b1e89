#pragma once
// Starts the game and hides the panel the button sits on.
// Kept, not placed: the game scene has no start panel; play starts at the first touch on a block.

#include "game/common/ButtonAssisstant.h"

namespace game {

class StartGameButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
