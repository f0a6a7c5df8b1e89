#include "game/shell/LevelLabel.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/UILabel.h"
#include "game/board/GameController.h"
#include "game/progress/UserData.h"

namespace game {

void LevelLabel::OnEnable() {
    GameController::OnSkipLevel.Add(this, &LevelLabel::UpdateStatus);
}

void LevelLabel::OnDisable() {
    GameController::OnSkipLevel.Remove(this, &LevelLabel::UpdateStatus);
}

void LevelLabel::Start() {
    UpdateStatus();
}

void LevelLabel::UpdateStatus() {
    // The stored stage counts from zero; players count levels from one.
    if (auto* label = GetObject().GetComponent<eng::UILabel>())
        label->Text = "Level " + std::to_string(UserData::GetCurrentStage() + 1);
}

}  // namespace game
