/*
 * Binds a setting button to the stored music value and has the sound controller update after a
 * press.
 */
#include "game/shell/MusicButton.h"

#include "game/common/UserData.h"
#include "game/shell/SoundController.h"

namespace game {

int MusicButton::ReadSetting() const {
    return UserData::GetMusic();
}
void MusicButton::WriteSetting(int value) const {
    UserData::SetMusic(value);
}
void MusicButton::AfterPress() {
    SoundController::Instance()->UpdateVollume();
}

}  // namespace game
