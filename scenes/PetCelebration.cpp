/*
 * Puts two ping-pong tweens on a pivot: a scale tween left enabled, and a position tween switched
 * off until other code enables it.
 */
#include "scenes/PetCelebration.h"

#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"

namespace game {

void AddPetCelebration(eng::Object& pivot) {
    auto* breathe = pivot.AddComponent<eng::TweenScale>();
    breathe->From = eng::Vec3(1.0f, 1.0f, 1.0f);
    // Wider by 4% and flatter by 5% keeps the volume nearly constant: 1.04 * 0.95 * 1.04 is about
    // 1.03.
    breathe->To = eng::Vec3(1.04f, 0.95f, 1.04f);
    breathe->Duration = 0.9f;
    breathe->Style = eng::TweenStyle::PingPong;
    breathe->Method = eng::Ease::InOutQuad;

    auto* hop = pivot.AddComponent<eng::TweenPosition>();
    hop->From = eng::Vec3(0.0f);
    hop->To = eng::Vec3(0.0f, 0.55f, 0.0f);
    hop->Duration = 0.28f;
    hop->Style = eng::TweenStyle::PingPong;
    hop->Method = eng::Ease::OutQuad;
    hop->SetEnabled(false);  // waits for the clear
}

}  // namespace game
