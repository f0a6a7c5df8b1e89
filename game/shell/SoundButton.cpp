/*
 * Backs the toggle with the stored sound setting.
 */
#include "game/shell/SoundButton.h"

#include "game/common/UserData.h"
#include "game/shell/SoundController.h"

namespace game {

int SoundButton::ReadSetting() const {
    return UserData::GetSound();
}
void SoundButton::WriteSetting(int value) const {
    UserData::SetSound(value);
}
void SoundButton::AfterPress() {
    // The controller rereads the store, so the new value must be written first.
    SoundController::Instance()->UpdateVollume();
}

}  // namespace game
