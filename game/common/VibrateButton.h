#pragma once
// Switches the stored vibration setting on and off; no feedback of the game uses it yet.

#include "game/common/SettingToggle.h"

namespace game {

class VibrateButton : public SettingToggle {
protected:
    int ReadSetting() const override;
    void WriteSetting(int value) const override;
};

}  // namespace game
