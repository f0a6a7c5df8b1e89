#pragma once
// A small scene for trying the desktop platform and renderer without the game: two 6 x 6 boards of
// rounded tiles with a few blocks and figures on them, a camera above and in front, a little UI, hearts
// and a frame-time overlay.

namespace eng {

class World;

namespace demo {

constexpr const char* SCENE_NAME = "Demo";

// Registers the demo scene under SCENE_NAME.
void RegisterDemoScene(World& world);
// Builds it into the world now.
void BuildDemoScene(World& world);

}  // namespace demo
}  // namespace eng
