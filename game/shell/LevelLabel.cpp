#include "game/shell/LevelLabel.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "game/board/GameController.h"
#include "game/common/UserData.h"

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
    // Stages count from zero; players count levels from one. The board's own stage, since a level
    // that does not load is played as the next one that does.
    GameController* controller = GetWorld().FindObjectOfType<GameController>();
    int stage = controller ? controller->Stage() : UserData::GetCurrentStage();
    if (auto* label = GetObject().GetComponent<eng::UILabel>())
        label->Text = "Level " + std::to_string(stage + 1);
}

}  // namespace game
