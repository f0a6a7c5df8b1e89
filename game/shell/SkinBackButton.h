#pragma once
// Requests an interstitial advert, then closes the skin screen.

#include "game/common/ButtonAssisstant.h"

namespace game {

class SkinBackButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
