/*
 * Shows the selected skin's model alone and draws a random locked skin for coins. RandomUnlock
 * lists the locked ids and either unlocks the only one at once or lets AnimateFrame run the
 * highlight first. Both paths end in Unlock, which stores the result and clears _isRandoming, the
 * flag that refuses a second draw meanwhile.
 */
#include "game/progress/SkinController.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/common/UserData.h"

namespace game {
namespace {
// An id outside the list gives null, which the callers skip.
eng::Object* At(const std::vector<eng::Object*>& list, int id) {
    return id >= 0 && static_cast<size_t>(id) < list.size() ? list[static_cast<size_t>(id)] : nullptr;
}
}  // namespace

void SkinController::OnEnable() {
    UserData::OnSkinChange.Add(this, &SkinController::UpdateSkin);
}

void SkinController::OnDisable() {
    UserData::OnSkinChange.Remove(this, &SkinController::UpdateSkin);
}

void SkinController::Start() {
    UpdateSkin();
}

void SkinController::UpdateSkin() {
    DeactiveAll();
    if (eng::Object* model = At(Model, UserData::SelectedSkin())) model->SetActive(true);
}

void SkinController::DeactiveAll() {
    for (eng::Object* model : Model)
        if (model) model->SetActive(false);
}

void SkinController::RandomUnlock(int cost, int min, int max) {
    if (_isRandoming) return;

    // Each locked id goes in before one already listed, so the lowest locked id ends up last.
    std::vector<int> ids;
    for (int id = min; id < max; ++id) {
        if (UserData::GetSkinStatus(id) != 0) continue;
        int at = eng::Random::Range(0, static_cast<int>(ids.size()));
        ids.insert(ids.begin() + at, id);
    }
    // Nothing left to win: charging would take the coins for nothing and the pick would never end.
    if (ids.empty()) return;

    _isRandoming = true;
    if (ids.size() >= 2)
        GetWorld().StartRoutine(&GetObject(), AnimateFrame(ids));
    else
        Unlock(ids.front());
    UserData::SetTotalCoin(UserData::TotalCoin() - cost);
}

// Taken by value, the list lives on in the coroutine after RandomUnlock returns. Four ids take
// about 0.1 + 4 * 0.15 + 0.3 = 1.0 s.
eng::Routine SkinController::AnimateFrame(std::vector<int> ids) {
    size_t count = ids.size();
    co_await eng::WaitForSeconds{FIRST_WAIT};
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) SetFrame(ids[i - 1], false);
        SetFrame(ids[i], true);
        co_await eng::WaitForSeconds{FRAME_WAIT};
    }
    // The winner goes by position in the shuffled list: ids[2] of five, ids[1] of two.
    int winner = ids[count / 2];
    // The loop leaves the last frame lit. It goes dark before the winner lights up, as with two
    // ids both are the same frame.
    SetFrame(ids[count - 1], false);
    SetFrame(winner, true);
    co_await eng::WaitForSeconds{WINNER_WAIT};
    SetFrame(winner, false);
    Unlock(winner);
}

void SkinController::Unlock(int id) {
    UserData::SetSkinStatus(id, 1);
    UserData::SetSelectedSkin(id);
    OnUnlockSkin.Raise(UserData::SelectedSkin());
    // Cleared last, so a listener to OnUnlockSkin cannot start another draw.
    _isRandoming = false;
}

void SkinController::SetFrame(int id, bool active) {
    if (eng::Object* frame = At(UnlockFrame, id)) frame->SetActive(active);
}

}  // namespace game
