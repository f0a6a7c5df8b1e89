#pragma once
// A pet riding its block: shows the selected skin, marks its block for the exit jump when it touches the
// goal (the block leaves only if it comes to rest in the goal cell), celebrates the clear and gives the
// block back on a reset.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class TweenPosition;
class BoxBody;
}  // namespace eng

namespace game {

class Block;

class Player : public eng::Component {
public:
    enum class PlayerType : int { Left = 0, Right = 1 };

    static constexpr float GOAL_JUMP = 1.5f;
    static constexpr float CELEBRATION_DELAY_MAX = 0.25f;
    static constexpr const char* GOAL_TAG = "GoalTrigger";

    PlayerType Type = PlayerType::Left;
    std::vector<eng::Object*> Model;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(eng::BoxBody& other) override;

    void OnSkinChange();
    void OnGameClear();
    void OnResetGame();

private:
    void ShowSelectedModel();

    Block* _block = nullptr;
    eng::TweenPosition* _tweenPos = nullptr;
};

}  // namespace game
