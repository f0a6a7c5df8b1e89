#pragma once
// Opens the store page of the game's sister app.

#include "game/common/ButtonAssisstant.h"

namespace game {

class RateButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
