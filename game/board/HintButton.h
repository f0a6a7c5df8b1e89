#pragma once
// Asks the solver for the next move from the board as it stands and shows it on the board.

#include "game/common/ButtonAssisstant.h"

namespace game {

class HintMarker;

class HintButton : public ButtonAssisstant {
public:
    HintMarker* Marker = nullptr;

    void OnClickButton() override;
};

}  // namespace game
