#pragma once
// What the player has made of each level, read from the saved bests and the par list: the stars of a
// cleared level, their total, the current level, and the driver's view of them.

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace game {

class LevelProgress {
public:
    static constexpr int STARS_PER_LEVEL = 3;

    // The level (from one) that play goes on with: the saved stage, wrapped past the last level as a
    // build wraps it.
    static int CurrentLevel();
    // A level is cleared once it has a best; a level reached again through the loop is the same level.
    static bool Cleared(int levelNumber);
    // The stars of a cleared level's best against its par; none before its first clear.
    static std::optional<int> Stars(int levelNumber);
    static int TotalStars();
    // A level the list lets the player play: a cleared one, or the current one.
    static bool Playable(int levelNumber);
};

// Adds "levels" ({"N": {"stars", "best"}} of the cleared levels), "replay" (the level replayed in the
// game scene, or null) and "totalStars".
void AddLevelState(const eng::World& world, nlohmann::json& state);

}  // namespace game
