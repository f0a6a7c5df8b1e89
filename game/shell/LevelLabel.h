#pragma once
// The level caption: "Level N" for the stage in play, counted from one.

#include "engine/core/Component.h"

namespace game {

class LevelLabel : public eng::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void UpdateStatus();
};

}  // namespace game
