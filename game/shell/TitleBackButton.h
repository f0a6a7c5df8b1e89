#pragma once
// A back button of the title overlay; pressing it only plays the press animation.

#include "game/shell/ButtonAssisstant.h"

namespace game {

class TitleBackButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
