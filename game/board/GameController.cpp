#include "game/board/GameController.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/board/Block.h"
#include "game/board/EntranceAnimation.h"
#include "game/board/model/BoardGeometry.h"
#include "game/common/BestResult.h"
#include "game/common/GameData.h"
#include "game/common/UserData.h"
#include "game/services/NativeController.h"

namespace game {

const eng::Template* GameController::TemplateFor(int type) const {
    switch (static_cast<BlockDisplayType>(type)) {
        case BlockDisplayType::Player_L:
            return &PlayerLeft;
        case BlockDisplayType::Player_R:
            return &PlayerRight;
        case BlockDisplayType::Block_2_V:
            return &Block2V;
        case BlockDisplayType::Block_2_H:
            return &Block2H;
        case BlockDisplayType::Block_3_V:
            return &Block3V;
        case BlockDisplayType::Block_3_H:
            return &Block3H;
        case BlockDisplayType::Block_Obstacle:
            return &BlockX;
    }
    return nullptr;
}

int GameController::Stage() const {
    return _stage >= 0 ? _stage : UserData::GetCurrentStage();
}

void GameController::LoadData() {
    if (int stored = UserData::GetCurrentStage(); stored < 0) {
        eng::Log::Error("The saved stage " + std::to_string(stored) + " is below 0; playing from level 1");
        UserData::SetCurrentStage(0);
    }
    if (UserData::GetCurrentStage() > LEVEL_COUNT - 1) UserData::SetCurrentStage(LOOP_STAGE);
    AdditionBlockList.clear();
    // The level list's choice is taken once: whatever loads the scene next plays the current level.
    const int replay = std::exchange(GameData::ReplayLevel, 0);
    LevelLoader::Setup setup;
    if (replay >= 1 && replay <= LEVEL_COUNT) {
        setup = LevelLoader::Load(replay - 1);
        // A level that no longer loads is no replay of itself: play the current level instead.
        _replay = setup.Found && setup.Stage == replay - 1;
    }
    if (!_replay) setup = LevelLoader::Load(UserData::GetCurrentStage());
    _stage = setup.Stage;
    _levelFound = setup.Found;
    _data = std::move(setup.Data);
    for (size_t i = 0; i < _data->Type.size(); ++i) {
        const eng::Template* tmpl = TemplateFor(_data->Type[i]);
        if (!tmpl || !*tmpl) continue;
        eng::Object* parent = _data->Side[i] == 0 ? Root : RootR;
        eng::Object* copy =
            GetWorld().Instantiate(*tmpl, _data->Position[i], eng::IdentityRotation(), parent);
        AdditionBlockList.push_back(copy);
    }
    _fullScale.clear();
    for (eng::Object* object : AdditionBlockList) _fullScale.push_back(object->LocalScale());
    RootR->SetLocalScale(eng::Vec3(-1, 1, 1));
    RootR->SetLocalPosition(eng::Vec3(MIRROR_OFFSET_X, 0, 0));
}

void GameController::GrowIn(eng::Object& object, float duration, float delay) {
    auto* grow = object.GetComponent<EntranceAnimation>();
    if (!grow) grow = object.AddComponent<EntranceAnimation>();
    grow->Duration = duration;
    grow->Delay = delay;
    // A grow-in that ran to its end switched itself off; showing the object starts this one.
    grow->SetEnabled(true);
    object.SetActive(true);
}

void GameController::Awake() {
    // A clear whose reward flight never finished (the game went away on the clear panel) is paid now.
    UserData::PayRewardOwed();
    LoadData();
    if (!GameData::StartGame) {
        GameData::StartGame = true;
        for (eng::Object* object : AdditionBlockList) object->SetActive(false);
    }
    for (size_t i = 0; i < AdditionBlockList.size(); i += 2) {
        for (size_t j = i; j < i + 2 && j < AdditionBlockList.size(); ++j) {
            eng::Object* object = AdditionBlockList[j];
            GrowIn(*object, eng::Random::Range(GROW_MIN, GROW_MAX), static_cast<float>(_count) * PAIR_DELAY);
        }
        _count += 2;
    }
    _delay = static_cast<float>(_count) * PAIR_DELAY;
    GetWorld().Invoke(&GetObject(), _delay, [this] {
        _canPlay = true;
        if (Screens) Screens->ShowTitle();
    });
}

void GameController::OnMoveBlock(eng::Object* t, eng::Vec3 p) {
    // A tap, or a drag that a neighbour stopped at once, is kept for undo but is no move against par.
    bool changed = glm::distance(t->Position(), p) >= CHANGED_CELLS_DISTANCE;
    RecordMove(t, p, changed);
    if (changed) ++_realMoves;
}

void GameController::RecordMove(eng::Object* block, eng::Vec3 from, bool changedCells) {
    MoveList.push_back(block);
    PosList.push_back(from);
    _changedCells.push_back(changedCells);
}

bool GameController::TakeBackLastMove() {
    bool changed = _changedCells.back();
    MoveList.pop_back();
    PosList.pop_back();
    _changedCells.pop_back();
    return changed;
}

void GameController::ClearMoves() {
    MoveList.clear();
    PosList.clear();
    _changedCells.clear();
}

void GameController::OnPetExit() {
    // Taking back a move before the exit would put a pet that has left back on its board, or let the
    // level clear with fewer moves than it took.
    _fixedMoves = MoveList.size();
}

bool GameController::AnyBlockSettling() const {
    for (eng::Object* object : AdditionBlockList) {
        const Block* block = object->GetComponent<Block>();
        if (block && block->IsMoving() && !block->IsSelected()) return true;
    }
    return false;
}

void GameController::Undo() {
    // While a release settles, its move is not in the history yet: taking back the one before it
    // would leave the history out of step with the board (a block back in a pet's way after the pet
    // has passed it, say).
    if (MoveList.size() <= _fixedMoves || _undoing || AnyBlockSettling()) return;
    _undoing = true;
    eng::Object* moved = MoveList.back();
    eng::Tweens(*moved).Move(*moved, PosList.back(), UNDO_SECONDS).OnComplete([this] { _undoing = false; });
    if (TakeBackLastMove()) --_realMoves;
}

void GameController::ResetGame() {
    OnResetGame.Raise();
    // Whatever still moves stops here: a settle that finished after the reset would record its move
    // and leave its block a cell off its start.
    for (eng::Object* object : AdditionBlockList)
        if (Block* block = object->GetComponent<Block>()) block->StopMoving();
    _undoing = false;
    _count = 0;
    _atGoal = 0;
    ClearMoves();
    _realMoves = 0;
    _fixedMoves = 0;
    for (eng::Object* object : AdditionBlockList) object->SetActive(false);
    RootR->SetLocalScale(eng::Vec3(1, 1, 1));
    RootR->SetLocalPosition(eng::Vec3(0, 0, 0));
    float stagger =
        AdditionBlockList.empty() ? 0.0f : RESET_STAGGER / static_cast<float>(AdditionBlockList.size());
    for (size_t i = 0; i < AdditionBlockList.size() && i < _data->Position.size(); ++i) {
        eng::Object* object = AdditionBlockList[i];
        object->SetPosition(_data->Position[i]);
        // A grow-in cut short would otherwise take its part-grown size as the target.
        if (i < _fullScale.size()) object->SetLocalScale(_fullScale[i]);
        GrowIn(*object, eng::Random::Range(RESET_GROW_MIN, RESET_GROW_MAX),
               stagger * static_cast<float>(_count));
    }
    RootR->SetLocalScale(eng::Vec3(-1, 1, 1));
    RootR->SetLocalPosition(eng::Vec3(MIRROR_OFFSET_X, 0, 0));
}

void GameController::Skip() {
    if (_replay) {
        // Leaving a replay: the current level again, the stage as it is.
        if (Screens) Screens->LoadGameScene();
        return;
    }
    OnSkipLevel.Raise();
    UserData::SetCurrentStage(Stage() + 1);
    if (Screens) Screens->LoadGameScene();
}

void GameController::CheckGameClear() {
    ++_atGoal;
    if (_atGoal >= PET_COUNT) {
        _atGoal = 0;
        GameClear();
    }
}

void GameController::GameClear() {
    _canPlay = false;
    _cleared = true;
    int s = Stage();
    if (_replay) {
        // The replay's one save: a better best, nothing else.
        BestResult::Record(s + 1, _realMoves);
        if (Screens) Screens->ShowGameClear();
        return;
    }
    if (s < REPORT_EVERY_CLEAR_BELOW || s % REPORT_CLEAR_EVERY == 0)
        NativeController::Instance()->ReportEvent(native_manager::CLEAR_LEVEL_EVENT + std::to_string(s));
    // One save holds the next stage, the best result and the reward still to pay: quitting on the
    // clear panel then loses nothing, and the flight after Next pays the reward out of what is owed.
    // The best is the moves that changed cells, not the history's length, which holds taps too.
    UserData::SaveClear(s + 1, s + 1, RealMoveCount(), LEVEL_REWARD);
    if (Screens) Screens->ShowGameClear();
}

}  // namespace game
