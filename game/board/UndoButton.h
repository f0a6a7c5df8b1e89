#pragma once
// Takes back the last move.

#include "game/common/ButtonAssisstant.h"

namespace game {

class UndoButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
