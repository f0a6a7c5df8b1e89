#include "game/shell/GemLabel.h"

#include <string>

#include "engine/core/Object.h"
#include "game/common/UserData.h"

namespace game {

void GemLabel::Awake() {
    // A scene's first frame is drawn before any Start: the counter is right from that frame on.
    if (auto* label = GetObject().GetComponent<eng::UILabel>())
        label->Text = std::to_string(UserData::TotalCoin());
}

void GemLabel::Start() {
    _label = GetObject().GetComponent<eng::UILabel>();
    _scale = GetObject().GetComponentInParent<eng::TweenScale>();
    if (_label) _label->Text = std::to_string(UserData::TotalCoin());
}

void GemLabel::OnEnable() {
    UserData::OnCoinChange.Add(this, &GemLabel::UpdateValue);
}

void GemLabel::OnDisable() {
    UserData::OnCoinChange.Remove(this, &GemLabel::UpdateValue);
}

void GemLabel::UpdateValue() {
    if (_scale) {
        // Each coin restarts the pop, so a fly-in of many coins pulses once per coin.
        _scale->ResetToBeginning();
        _scale->PlayForward();
    }
    if (_label) _label->Text = std::to_string(UserData::TotalCoin());
}

}  // namespace game
