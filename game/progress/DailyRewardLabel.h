#pragma once
// Shows the pending daily reward's amount on the reward panel.

#include "engine/core/Component.h"
#include "engine/ui/UILabel.h"

namespace game {

class DailyRewardLabel : public eng::Component {
public:
    void SetLabel(eng::UILabel* label) { _label = label; }

    void OnEnable() override;

private:
    eng::UILabel* _label = nullptr;
};

}  // namespace game
