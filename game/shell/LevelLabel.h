#pragma once
// The level caption: "Level N" for the stage in play, counted from one; "Replay Level N" in a replay.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class LevelLabel : public eng::Component {
public:
    static constexpr const char* REPLAY_PREFIX = "Replay Level ";
    // Small enough for the longer caption to fit the label.
    static constexpr int REPLAY_FONT_SIZE = 40;
    eng::Color ReplayTint = eng::Color::White();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void UpdateStatus();
};

}  // namespace game
