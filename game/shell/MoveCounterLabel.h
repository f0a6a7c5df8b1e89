#pragma once
// The HUD's move counter: "Moves 7 / 12", the moves made against the level's par, shown in play only.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UILabel.h"

namespace game {

class ParTracker;
class UIController;

class MoveCounterLabel : public eng::Component {
public:
    ParTracker* Tracker = nullptr;

    // "Moves 7 / 12", or "Moves 7" for a level without a par.
    static std::string Format(int moves, std::optional<int> par);

    void Start() override;
    void Update() override;

private:
    eng::UILabel* _label = nullptr;
    UIController* _ui = nullptr;
};

}  // namespace game
