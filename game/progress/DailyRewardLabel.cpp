/*
 * Rewrites the text at each enable, for example "+ 50" for a value of 50.
 */
#include "game/progress/DailyRewardLabel.h"

#include <string>

#include "engine/core/Object.h"
#include "game/common/GameData.h"

namespace game {

void DailyRewardLabel::OnEnable() {
    if (!_label) _label = GetObject().GetComponent<eng::UILabel>();
    if (_label) _label->Text = "+ " + std::to_string(GameData::DailyRewardValue);
}

}  // namespace game
