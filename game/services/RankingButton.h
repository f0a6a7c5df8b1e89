#pragma once
// Asks for the leaderboard, which shows nothing on this platform.
// Kept, not placed: with no leaderboard screen the game scene leaves out a button that would do nothing.

#include "game/common/ButtonAssisstant.h"

namespace game {

class RankingButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
