#pragma once
// Puts the level back to its start, at most once a second.

#include "game/common/ButtonAssisstant.h"

namespace game {

class ResetButton : public ButtonAssisstant {
public:
    static constexpr float LOCKOUT_SECONDS = 1.0f;

    void OnClickButton() override;
    bool CanReset() const { return _canReset; }

private:
    bool _canReset = true;
};

}  // namespace game
