#pragma once
// Starts the game and hides the panel the button sits on.

#include "game/shell/ButtonAssisstant.h"

namespace game {

class StartGameButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
