#pragma once
// Shares the clear: a picture of the screen as the player sees it, with the share text.

#include "game/common/ButtonAssisstant.h"

namespace game {

class ShareButton : public ButtonAssisstant {
public:
    void OnClickButton() override;
};

}  // namespace game
