/*
 * Fills the caption once at start; each click goes through UIController.
 */
#include "game/shell/LevelsButton.h"

#include <string>

#include "game/progress/LevelProgress.h"
#include "game/shell/UIController.h"

namespace game {

void LevelsButton::Start() {
    // A button with no caption label still opens the list.
    if (Total) Total->Text = std::to_string(LevelProgress::TotalStars());
}

void LevelsButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    UIController::Instance()->ShowLevels();
}

}  // namespace game
