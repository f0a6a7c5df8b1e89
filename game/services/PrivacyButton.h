#pragma once
// Opens the privacy-policy page in the system browser.

#include <string>

#include "game/common/ButtonAssisstant.h"

namespace game {

class PrivacyButton : public ButtonAssisstant {
public:
    // The address is a setting (GameSettings::PrivacyUrl); this is the one the button opens.
    static std::string PRIVACY_URL();

    void OnClickButton() override;
};

}  // namespace game
