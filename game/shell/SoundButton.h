#pragma once
// Switches the sound effects on and off; the setting is stored at once.

#include "game/common/SettingToggle.h"

namespace game {

class SoundButton : public SettingToggle {
protected:
    int ReadSetting() const override;
    void WriteSetting(int value) const override;
    void AfterPress() override;
};

}  // namespace game
