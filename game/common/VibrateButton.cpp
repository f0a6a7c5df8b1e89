/*
 * Connects the toggle's read and write hooks to the vibration value in UserData.
 */
#include "game/common/VibrateButton.h"

#include "game/common/UserData.h"

namespace game {

int VibrateButton::ReadSetting() const {
    return UserData::GetVibrate();
}
void VibrateButton::WriteSetting(int value) const {
    UserData::SetVibrate(value);
}

}  // namespace game
