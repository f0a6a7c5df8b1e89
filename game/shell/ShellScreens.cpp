/*
 * Forwards the board's screen requests to the shell: popups, title and clear screen go to
 * UIController, scene reloads to SceneNavigator. It adds no checks of its own.
 */
#include "game/shell/ShellScreens.h"

#include "game/shell/SceneNavigator.h"
#include "game/shell/UIController.h"

namespace game {

ShellScreens& ShellScreens::Shared() {
    // Built on the first call and shared by every later one.
    static ShellScreens screens;
    return screens;
}

bool ShellScreens::IsUnderPopup() const {
    return UIController::Instance()->IsUnderPopup();
}

void ShellScreens::StartGame() {
    UIController::Instance()->StartGame();
}

void ShellScreens::ShowTitle() {
    UIController::Instance()->ShowTitle();
}

void ShellScreens::ShowGameClear() {
    UIController::Instance()->ShowGameClear();
}

void ShellScreens::LoadGameScene() {
    SceneNavigator::Instance()->LoadScene("Game");
}

}  // namespace game
