#include "game/common/SettingToggle.h"

namespace game {

void SettingToggle::Start() {
    UpdateSprite();
}

void SettingToggle::OnClickButton() {
    // Anything but 1 counts as off, so the toggle only ever stores 0 or 1.
    WriteSetting(_muted == 1 ? 0 : 1);
    UpdateSprite();
    AfterPress();
}

void SettingToggle::UpdateSprite() {
    _muted = ReadSetting();
    const std::string& name = _muted == 1 ? SpriteOn : SpriteOff;
    if (_sprite) _sprite->SpriteName = name;
    // Every state shows it, so pressing or hovering does not bring the old look back.
    UpdateButtonSprite(name);
}

}  // namespace game
