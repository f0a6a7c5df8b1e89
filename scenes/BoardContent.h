#pragma once
// The 3D content of the game scene: block and pet templates, the two boards' trays, borders, exits,
// goals and stoppers, the camera and the light, all from the one board geometry.

#include "engine/core/World.h"

namespace eng {
class Camera;
}

namespace game {

class GameController;

struct BoardPalette {
    static eng::Color ShortBlock();
    static eng::Color LongBlock();
    static eng::Color Obstacle();
    static eng::Color PetBlock();
    static eng::Color Tray();
    static eng::Color Border();
    static eng::Color Goal();
};

// Sets the seven templates of the controller.
void SetBlockTemplates(GameController& controller);
// Builds a board root's tray, borders, exit, goal trigger and stopper in data coordinates.
void BuildBoardFrame(eng::Object& root, bool rightBoard);
// The main camera, framing both boards at the drag depth (between the bars of a layout root, once
// the scene gives it one).
eng::Object* BuildMainCamera(eng::World& world);
// The second view of the boards, off until an upright screen stacks them.
eng::Camera* BuildLowerCamera(eng::World& world);

}  // namespace game
