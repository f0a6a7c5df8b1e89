#include "game/progress/ParTracker.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/board/GameController.h"
#include "game/common/BestResult.h"
#include "game/common/UserData.h"

namespace game {

std::string ParTracker::SummaryText(int moves, std::optional<int> par, std::optional<int> best) {
    // U+00B7, the middle dot, between the parts.
    const std::string dot = " \xC2\xB7 ";
    std::string text = "Moves " + std::to_string(moves);
    if (par) text += dot + "Par " + std::to_string(*par);
    if (best) text += dot + "Best " + std::to_string(*best);
    return text;
}

int ParTracker::StarsFor(int moves, std::optional<int> par) {
    if (!par || moves <= *par) return 3;
    const int halfPar = (*par + 1) / 2;
    return moves <= *par + std::max(halfPar, 2) ? 2 : 1;
}

void ParTracker::Start() {
    // Found, never made: Instance() would create a stand-in controller in a scene without one.
    _controller = GetWorld().FindObjectOfType<GameController>();
    // The level on the board: when the saved one does not load, the build plays the next that does.
    _stage = _controller ? _controller->Stage() : UserData::GetCurrentStage();
    _par = ParTable::ForStage(_stage);
    if (Perfect) Perfect->SetActive(false);
    _starOn.clear();
    for (eng::UISprite* star : StarSprites) _starOn.push_back(star ? star->Tint : eng::Color::White());
    if (Summary) Summary->Text = SummaryText(0, Par(), Best());
}

std::optional<int> ParTracker::Par() const {
    if (!_par) return std::nullopt;
    return _par->Total();
}

int ParTracker::Moves() const {
    if (_cleared) return _clearedMoves;
    return _controller ? _controller->RealMoveCount() : 0;
}

std::optional<int> ParTracker::Best() const {
    return BestResult::Get(LevelNumber());
}

void ParTracker::LateUpdate() {
    // The clear ends play in the tween step of the last exit jump; after that step, in the same frame,
    // the counter still holds exactly the moves of the clear.
    if (!_cleared && _controller && _controller->IsCleared()) OnClear();
}

void ParTracker::OnClear() {
    _cleared = true;
    // The clear's own save has stored the best already; this only shows it.
    _clearedMoves = _controller->RealMoveCount();
    if (Summary) Summary->Text = SummaryText(_clearedMoves, Par(), Best());
    if (Perfect) Perfect->SetActive(ClearedAtPar());
    ShowStars();
}

void ParTracker::ShowStars() {
    const size_t earned = static_cast<size_t>(Stars());
    for (size_t i = 0; i < StarSprites.size(); ++i) {
        if (!StarSprites[i]) continue;
        const eng::Color on = i < _starOn.size() ? _starOn[i] : eng::Color::White();
        StarSprites[i]->Tint = i < earned ? on : StarOff;
    }
}

}  // namespace game
