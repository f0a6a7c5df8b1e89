/*
 * Ties a pet to the block on the same object. Enabling subscribes it to the clear, reset and skin
 * events, and disabling unsubscribes it. Touching the goal trigger gives the block its exit
 * distance and closes it to touch, which also takes the pet's board out of the hints; a reset
 * undoes this.
 */
#include "game/board/Player.h"

#include "engine/core/Random.h"
#include "engine/physics/BoxBody.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "game/board/Block.h"
#include "game/board/GameController.h"
#include "game/common/UserData.h"

namespace game {

void Player::Start() {
    ShowSelectedModel();
    _block = GetObject().GetComponent<Block>();
    _tweenPos = GetObject().GetComponentInChildren<eng::TweenPosition>(true);
    // Each pet draws its own delay, from 0 to 0.25, so two pets need not start celebrating
    // together.
    if (_tweenPos) _tweenPos->StartDelay = eng::Random::Range(0.0f, CELEBRATION_DELAY_MAX);
}

void Player::OnEnable() {
    BoardScreens::OnGameClear.Add(this, &Player::OnGameClear);
    GameController::OnResetGame.Add(this, &Player::OnResetGame);
    UserData::OnSkinChange.Add(this, &Player::OnSkinChange);
}

void Player::OnDisable() {
    BoardScreens::OnGameClear.Remove(this, &Player::OnGameClear);
    GameController::OnResetGame.Remove(this, &Player::OnResetGame);
    UserData::OnSkinChange.Remove(this, &Player::OnSkinChange);
}

void Player::OnSkinChange() {
    if (!GameController::Instance()->CanPlay()) return;
    for (eng::Object* model : Model) model->SetActive(false);
    ShowSelectedModel();
}

void Player::ShowSelectedModel() {
    int skin = UserData::SelectedSkin();
    // A skin id the models do not cover shows none rather than reading past the list.
    if (skin >= 0 && static_cast<size_t>(skin) < Model.size())
        Model[static_cast<size_t>(skin)]->SetActive(true);
}

void Player::OnTriggerEnter(eng::BoxBody& other) {
    if (other.GetObject().Tag != GOAL_TAG || !_block) return;
    // The sign sets the exit direction: 1.5 for the left pet, -1.5 for the right.
    _block->SetMoveDistance(Type == PlayerType::Left ? GOAL_JUMP : -GOAL_JUMP);
    _block->SetCanTouch(false);
    _block->SetAtGoal(true);
}

void Player::OnGameClear() {
    if (auto* scale = GetObject().GetComponentInChildren<eng::TweenScale>(true)) scale->SetEnabled(false);
    if (auto* position = GetObject().GetComponentInChildren<eng::TweenPosition>(true))
        position->SetEnabled(true);
}

void Player::OnResetGame() {
    // The subscription is made in OnEnable but the block is fetched in Start, so a reset that
    // comes in between looks it up here.
    if (!_block) _block = GetObject().GetComponent<Block>();
    if (!_block) return;
    _block->StopExitJump();
    _block->SetCanTouch(true);
    _block->SetAtGoal(false);
}

}  // namespace game
