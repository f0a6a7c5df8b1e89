/*
 * Opens the address GameSettings gives at the moment of the click; when the world has no
 * application, nothing opens.
 */
#include "game/services/PrivacyButton.h"

#include "engine/core/World.h"
#include "game/services/GameSettings.h"

namespace game {

std::string PrivacyButton::PRIVACY_URL() {
    return GameSettings::PrivacyUrl();
}

void PrivacyButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    if (eng::Application* app = GetWorld().App()) app->OpenURL(PRIVACY_URL());
}

}  // namespace game
