#pragma once
// The clear screen's button: pays the level reward as flying gem tokens, then moves on to the next
// level with an interstitial advert; after a replay it goes back to the current level, unpaid.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/board/GameController.h"
#include "game/common/ButtonAssisstant.h"

namespace game {

class NextButton : public ButtonAssisstant {
public:
    static constexpr int LEVEL_REWARD = GameController::LEVEL_REWARD;

    eng::Object* Target = nullptr;
    eng::Template GemPrefab;
    eng::Object* Goal = nullptr;

    void OnClickButton() override;
    void InstantiateInCircle(int howMany);
    eng::Vec3 RandomCircle(eng::Vec3 center, float radius) const;

    bool Claimed() const { return _claimed; }

private:
    // Never cleared: the reload that follows replaces the button.
    bool _claimed = false;
};

}  // namespace game
