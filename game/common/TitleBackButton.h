#pragma once
// A back button of the title overlay; pressing it only plays the press animation.
// Kept, not placed: the title overlay has nothing to go back to, so the game scene leaves it out.

#include "game/common/ButtonAssisstant.h"

namespace game {

class TitleBackButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
