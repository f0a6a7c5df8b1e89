#pragma once
// A claim button of the daily-reward panel: the plain claim pays the amount, the video claim three
// times it after a watched video; the coins fly in, then the panel closes.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/common/ButtonAssisstant.h"

namespace game {

class ClaimDailyRewardButton : public ButtonAssisstant {
public:
    static constexpr int VIDEO_FACTOR = 3;

    bool IsVideo = false;
    eng::UIButton* OtherButton = nullptr;
    eng::Object* Target = nullptr;
    eng::Template GemPrefab;
    eng::Object* Goal = nullptr;
    eng::UILabel* LabelValue = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnClickButton() override;
    void OnVideoComplete();

    void InstantiateInCircle(int howMany);
    eng::Vec3 RandomCircle(eng::Vec3 center, float radius) const;

    bool Claimed() const { return _claimed; }
    eng::TweenScale* Scale() const { return _scale; }

private:
    bool _claimed = false;
    eng::TweenScale* _scale = nullptr;
};

}  // namespace game
