#pragma once
// The nine pet skins: what each looks like, shared by the pets on the board and the skin screen.

#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/progress/SkinController.h"

namespace game {

enum class EarStyle { Pointy, Long, Round, None };

struct SkinLook {
    const char* Name;
    eng::Color Body;
    eng::Color Belly;
    eng::Color Ears;
    EarStyle Ears_;
    bool Hat;
    bool Spots;
    bool Beak;
    bool Snout;
    bool EyePatches;
};

inline constexpr int SKIN_COUNT = SkinController::SKIN_COUNT;

const std::array<SkinLook, SKIN_COUNT>& Skins();

// Builds skin `id`'s model as children of `parent` (inactive, for the pets' model lists), facing -z.
eng::Object* BuildPetModel(eng::Object& parent, int id, float scale = 1.0f);

}  // namespace game
