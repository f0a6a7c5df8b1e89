/*
 * Pressing the button runs the shared click handling, then reloads "Game".
 */
#include "game/shell/HomeButton.h"

#include "game/shell/SceneNavigator.h"

namespace game {

void HomeButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    SceneNavigator::Instance()->LoadScene("Game");
}

}  // namespace game
