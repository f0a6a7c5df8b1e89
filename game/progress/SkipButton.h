#pragma once
// Skips the current level in return for a watched rewarded video.

#include "game/shell/ButtonAssisstant.h"

namespace game {

class SkipButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
    void OnMovieAdsComplete();
    void OnVideoComplete();
    void OnDestroy() override;
};

}  // namespace game
