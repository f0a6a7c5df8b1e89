/*
 * Ties one button to the skin id in its object's name and keeps its look in step with the stored
 * status. Start reads the id before it runs CheckStatus. Between OnEnable and OnDisable, the skin
 * event repeats that check and the unlock event plays the sparkle.
 */
#include "game/progress/SkinItemButton.h"

#include <charconv>
#include <string>

#include "engine/fx/ParticleSystem.h"
#include "game/common/UserData.h"
#include "game/progress/SkinController.h"

namespace game {
namespace {
// An item named other than by a skin id reads as no skin, which the store reports locked.
constexpr int NO_SKIN = -1;

int ParseId(const std::string& name) {
    int id = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The whole name must be the number: "3" gives 3, while "3a", an empty name or a number too
    // big for int gives NO_SKIN.
    return error == std::errc() && end == name.data() + name.size() ? id : NO_SKIN;
}
}  // namespace

void SkinItemButton::Start() {
    _id = ParseId(GetObject().Name);
    _icon = GetObject().ChildCount() > 0 ? GetObject().Child(0) : nullptr;
    CheckStatus();
}

void SkinItemButton::OnEnable() {
    UserData::OnSkinChange.Add(this, &SkinItemButton::CheckStatus);
    SkinController::OnUnlockSkin.Add(this, &SkinItemButton::OnUnlockSkin);
}

void SkinItemButton::OnDisable() {
    UserData::OnSkinChange.Remove(this, &SkinItemButton::CheckStatus);
    SkinController::OnUnlockSkin.Remove(this, &SkinItemButton::OnUnlockSkin);
}

void SkinItemButton::CheckStatus() {
    if (UserData::GetSkinStatus(_id) == 1) {
        EnableButton();
        // The skin in use gets SpriteOff, an unlocked one that is not selected SpriteOn.
        if (_sprite) _sprite->SpriteName = UserData::SelectedSkin() == _id ? SpriteOff : SpriteOn;
        if (_icon) _icon->SetActive(true);
    } else {
        DisableButton();
    }
    if (_sprite) UpdateButtonSprite(_sprite->SpriteName);
}

void SkinItemButton::OnUnlockSkin(int id) {
    // The event is shared by all items, so each must filter out the other ids.
    if (id != _id) return;
    if (auto* sparkle = GetObject().GetComponentInChildren<eng::ParticleSystem>()) sparkle->Play();
}

void SkinItemButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    UserData::SetSelectedSkin(_id);
}

}  // namespace game
