#pragma once
// A diagnostic overlay of the smoothed frame time and frame rate, in real time.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Gui.h"

namespace game {

class HubFPS : public eng::Component {
public:
    static constexpr float SMOOTHING = 0.1f;

    void Update() override;
    void OnGUI(eng::Gui& gui) override;

    float DeltaTime() const { return deltaTime; }
    // "16.7 ms (60 fps)" for a frame time of 1/60 s.
    static std::string Text(float frameSeconds);
    // The overlay's font size and label height for a screen height in pixels.
    static int FontSize(int screenHeight) { return (screenHeight * 2) / 100; }

private:
    float deltaTime = 0.0f;
};

}  // namespace game
