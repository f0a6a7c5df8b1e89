#pragma once
// Requests an interstitial advert, then closes the skin screen.

#include "game/shell/ButtonAssisstant.h"

namespace game {

class SkinBackButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
