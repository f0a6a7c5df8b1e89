#pragma once
// Asks for the leaderboard, which shows nothing on this platform.

#include "game/shell/ButtonAssisstant.h"

namespace game {

class RankingButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
