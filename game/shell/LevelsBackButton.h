#pragma once
// Closes the level list, back to the title overlay.

#include "game/common/ButtonAssisstant.h"

namespace game {

class LevelsBackButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
