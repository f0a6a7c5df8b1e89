#pragma once
// Takes back the last move; shown off while there is none to take back.

#include "game/common/ButtonAssisstant.h"

namespace game {

class UndoButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
