#include "game/shell/MoveCounterLabel.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/progress/ParTracker.h"
#include "game/shell/UIController.h"

namespace game {

std::string MoveCounterLabel::Format(int moves, std::optional<int> par) {
    std::string text = "Moves " + std::to_string(moves);
    if (par) text += " / " + std::to_string(*par);
    return text;
}

void MoveCounterLabel::Start() {
    _label = GetObject().GetComponent<eng::UILabel>();
    _ui = GetWorld().FindObjectOfType<UIController>();
    Update();
}

void MoveCounterLabel::Update() {
    if (!_label) return;
    // Play has begun once the title overlay was put away; until then, and while it shows, no counter.
    bool title = _ui && _ui->Help && _ui->Help->ActiveSelf();
    bool show = _ui && _ui->PlayStarted() && !title;
    if (_label->Enabled() != show) _label->SetEnabled(show);
    if (Tracker) _label->Text = Format(Tracker->Moves(), Tracker->Par());
}

}  // namespace game
