#pragma once
// The scenes the game registers: "Game" (the board and every screen around it) and "Title".

#include "engine/core/World.h"

namespace game {

inline constexpr const char* GAME_SCENE = "Game";
inline constexpr const char* TITLE_SCENE = "Title";

void BuildGameScene(eng::World& world);
// A short splash that opens "Game" by itself. Kept, never opened: the app starts at "Game" and nothing
// in the game loads "Title"; it is registered because the navigator's last scene starts as "Title".
void BuildTitleScene(eng::World& world);
void RegisterScenes(eng::World& world);

}  // namespace game
