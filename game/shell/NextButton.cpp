#include "game/shell/NextButton.h"

#include "game/progress/GemTokenFlight.h"
#include "game/services/NativeController.h"
#include "game/shell/SceneNavigator.h"

namespace game {

void NextButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    if (_claimed) return;
    _claimed = true;
    // A replay pays nothing: back to the current level at once, with the advert any Next asks for.
    if (auto* board = GetWorld().FindObjectOfType<GameController>(); board && board->IsReplay()) {
        NativeController::Instance()->ShowIntersititalAds();
        SceneNavigator::Instance()->LoadScene("Game");
        return;
    }
    InstantiateInCircle(LEVEL_REWARD);
}

void NextButton::InstantiateInCircle(int howMany) {
    // The clear has stored the reward as owed; the flight pays it out of there.
    GemTokenFlight::Pay(
        GetObject(), Target, GemPrefab, Goal, howMany,
        [] {
            NativeController::Instance()->ShowIntersititalAds();
            SceneNavigator::Instance()->LoadScene("Game");
        },
        true);
}

eng::Vec3 NextButton::RandomCircle(eng::Vec3 center, float radius) const {
    return GemTokenFlight::RandomCircle(center, radius);
}

}  // namespace game
