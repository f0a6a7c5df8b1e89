#pragma once
// The game's sounds as scene content: the clips of the sound player, the music's start, and which
// moments play which effect.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace eng {
class UIButton;
}

namespace game {

class SoundController;

// Assigns the clips and sets up the two sources (music first, effects second).
void BindSceneAudio(SoundController& controller, eng::AudioSource& music, eng::AudioSource& effects);

// Lives in the game scene: starts the music if it is not playing yet and plays the effects of
// button presses, coins landing, a pet reaching the goal, a block meeting its bound and the clear.
class SoundBindings : public eng::Component {
public:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnCoin();
    void OnClear();

    struct PressBinding {
        uint64_t Object;
        eng::UIButton* Button;
        int Token;
    };
    std::vector<PressBinding> _buttons;
    std::unordered_map<uint64_t, bool> _atGoal;
    std::unordered_map<uint64_t, bool> _atBound;
};

}  // namespace game
