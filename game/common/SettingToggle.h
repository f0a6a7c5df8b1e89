#pragma once
// Base of the settings toggles: shows the stored on/off value with the on or off sprite and flips
// it when pressed.

#include "game/common/ButtonAssisstant.h"

namespace game {

class SettingToggle : public ButtonAssisstant {
public:
    void Start() override;
    void OnClickButton() override;
    void UpdateSprite();

    // The stored value last read; 1 means on.
    int StoredSetting() const { return _muted; }

protected:
    virtual int ReadSetting() const = 0;
    virtual void WriteSetting(int value) const = 0;
    // Runs after the new value is stored and shown.
    virtual void AfterPress() {}

private:
    int _muted = 0;
};

}  // namespace game
