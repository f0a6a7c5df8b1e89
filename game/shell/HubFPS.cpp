#include "game/shell/HubFPS.h"

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"

namespace game {
namespace {
const eng::Color TEXT_COLOR{0.0f, 0.0f, 0.5f, 1.0f};

// Halves round away from zero, as the overlay's number format does.
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return value > 0 ? "Infinity" : value < 0 ? "-Infinity" : "NaN";
    double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
    return text;
}
}  // namespace

void HubFPS::Update() {
    // Real time, so a slowed or paused game still shows what the device does.
    deltaTime += (GetWorld().UnscaledDeltaTime() - deltaTime) * SMOOTHING;
}

std::string HubFPS::Text(float frameSeconds) {
    double seconds = frameSeconds;
    return Fixed(seconds * 1000.0, 1) + " ms (" + Fixed(1.0 / seconds, 0) + " fps)";
}

void HubFPS::OnGUI(eng::Gui& gui) {
    eng::Vec2 screen = GetWorld().ScreenSize();
    int w = static_cast<int>(screen.x);
    int h = static_cast<int>(screen.y);
    int size = FontSize(h);
    eng::GuiStyle style;
    style.Alignment = eng::TextAnchor::UpperLeft;
    style.FontSize = size;
    style.TextColor = TEXT_COLOR;
    gui.Label({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(size)}, Text(deltaTime), style);
}

}  // namespace game
