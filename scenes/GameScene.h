#pragma once
// The scenes the game registers: "Game" (the board and every screen around it) and "Title".

#include "engine/core/World.h"

namespace game {

inline constexpr const char* GAME_SCENE = "Game";
inline constexpr const char* TITLE_SCENE = "Title";

void BuildGameScene(eng::World& world);
// A short splash that opens "Game" by itself; nothing in the game loads it again.
void BuildTitleScene(eng::World& world);
void RegisterScenes(eng::World& world);

}  // namespace game
