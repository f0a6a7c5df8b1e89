/*
 * Forwards the click to the base action, which is empty.
 */
#include "game/common/TitleBackButton.h"

namespace game {

void TitleBackButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
}

}  // namespace game
