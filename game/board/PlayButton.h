#pragma once
// Asks the board to start, which does nothing: the first touch on a block starts play.
// Kept, not placed: the game scene has no play button, since that touch already starts a level.

#include "game/common/ButtonAssisstant.h"

namespace game {

class PlayButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
