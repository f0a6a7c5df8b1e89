#include "game/shell/LevelButton.h"

#include <optional>

#include "engine/ui/UIButton.h"
#include "game/common/BestResult.h"
#include "game/progress/LevelProgress.h"
#include "game/progress/ParTable.h"
#include "game/shell/LevelList.h"

namespace game {

std::string LevelButton::NameFor(int level) {
    // Appended, not summed: GCC 12 at -O3 reports a false overlap (-Wrestrict) on a literal + a string.
    std::string name = NAME_PREFIX;
    name += std::to_string(level);
    return name;
}

void LevelButton::Show(int level, int current) {
    _level = level;
    GetObject().Name = NameFor(level);
    const std::optional<int> best = BestResult::Get(level);
    const int stars = LevelProgress::Stars(level).value_or(0);
    const bool locked = !best && level > current;
    _playable = best || level == current;
    if (Number) Number->Text = std::to_string(level);
    for (size_t i = 0; i < Stars.size(); ++i) {
        if (!Stars[i]) continue;
        Stars[i]->GetObject().SetActive(best.has_value());
        Stars[i]->Tint = static_cast<int>(i) < stars ? StarOn : StarOff;
    }
    // A level passed without a clear (skipped) has no stars to show and cannot be replayed.
    const bool skipped = !best && level < current;
    if (Best) {
        Best->GetObject().SetActive(best || skipped);
        std::optional<LevelPar> par = ParTable::ForStage(level - 1);
        if (best) {
            std::string text = std::to_string(*best);
            if (par) {
                text += '/';
                text += std::to_string(par->Total());
            }
            Best->Text = text;
        }
        if (skipped) Best->Text = SKIPPED_TEXT;
    }
    if (Lock) Lock->SetActive(locked);
    if (Mark) Mark->SetActive(level == current);
    if (PlayMark) PlayMark->SetActive(level == current && !best);
    Tint(level == current ? CurrentTint : locked ? LockedTint : ClearedTint);
}

void LevelButton::Tint(eng::Color face) {
    if (!_button) return;
    // A cell that cannot be pressed keeps its look: the lock, not a greyed face, says so.
    _button->DefaultColor = face;
    _button->HoverColor = eng::Color::Lerp(face, eng::Color::White(), 0.15f);
    _button->PressedColor = eng::Color::Lerp(face, eng::Color{0.24f, 0.16f, 0.24f, 1.0f}, 0.25f);
    _button->DisabledColor = face;
    _button->SetState(_button->State(), true);
}

void LevelButton::SetReachable(bool reachable) {
    if (_button && _button->IsEnabled() != reachable) _button->SetIsEnabled(reachable);
}

void LevelButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    if (!_playable) return;
    if (LevelList* list = GetObject().GetComponentInParent<LevelList>()) list->Choose(_level);
}

}  // namespace game
