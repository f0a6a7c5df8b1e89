#pragma once
// Skips the current level in return for a watched rewarded video; leaves a replay at once.

#include "game/common/ButtonAssisstant.h"

namespace game {

class SkipButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
    void OnMovieAdsComplete();
    // The reward of this button's watched video.
    void OnVideoComplete();
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace game
