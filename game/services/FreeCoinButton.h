#pragma once
// Grants free coins in return for a watched rewarded video.

#include "game/common/ButtonAssisstant.h"

namespace game {

class FreeCoinButton : public ButtonAssisstant {
public:
    static constexpr int FREE_COINS = 100;

    void OnClickButton() override;
    // The reward of this button's watched video.
    void OnVideoComplete();
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace game
