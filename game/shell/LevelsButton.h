#pragma once
// Opens the level list from the title overlay; its caption is the player's total of stars.

#include "engine/ui/UILabel.h"
#include "game/common/ButtonAssisstant.h"

namespace game {

class LevelsButton : public ButtonAssisstant {
public:
    eng::UILabel* Total = nullptr;

    // The total is read once a scene: only a clear changes it, and a clear ends with a reload.
    void Start() override;
    void OnClickButton() override;
};

}  // namespace game
