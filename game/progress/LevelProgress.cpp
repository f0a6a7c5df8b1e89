/*
 * Works out level state on each call from the saved stage, the stored bests and the pars, keeping
 * no copy of its own. Stages count from zero and levels from one, so the code converts wherever it
 * crosses between them. The JSON dump is built from the same answers.
 */
#include "game/progress/LevelProgress.h"

#include <string>

#include "game/board/GameController.h"
#include "game/common/BestResult.h"
#include "game/common/UserData.h"
#include "game/progress/ParTable.h"
#include "game/progress/ParTracker.h"

namespace game {

int LevelProgress::CurrentLevel() {
    int stage = UserData::GetCurrentStage();
    if (stage < 0) stage = 0;
    // Each stage at or past LEVEL_COUNT maps to the one LOOP_STAGE, not to a remainder.
    if (stage >= GameController::LEVEL_COUNT) stage = GameController::LOOP_STAGE;
    return stage + 1;
}

bool LevelProgress::Cleared(int levelNumber) {
    return BestResult::Get(levelNumber).has_value();
}

std::optional<int> LevelProgress::Stars(int levelNumber) {
    std::optional<int> best = BestResult::Get(levelNumber);
    if (!best) return std::nullopt;
    // Level 1 looks up stage 0; a missing par is passed on as nullopt for StarsFor to handle.
    std::optional<LevelPar> par = ParTable::ForStage(levelNumber - 1);
    return ParTracker::StarsFor(*best, par ? std::optional<int>(par->Total()) : std::nullopt);
}

int LevelProgress::TotalStars() {
    int total = 0;
    for (int level = 1; level <= GameController::LEVEL_COUNT; ++level) total += Stars(level).value_or(0);
    return total;
}

bool LevelProgress::Playable(int levelNumber) {
    return levelNumber == CurrentLevel() || Cleared(levelNumber);
}

void AddLevelState(const eng::World& world, nlohmann::json& state) {
    nlohmann::json levels = nlohmann::json::object();
    for (int level = 1; level <= GameController::LEVEL_COUNT; ++level) {
        std::optional<int> best = BestResult::Get(level);
        // Stars has no value without a best, so it is dereferenced only behind this check.
        if (best) levels[std::to_string(level)] = {{"stars", *LevelProgress::Stars(level)}, {"best", *best}};
    }
    state["levels"] = levels;
    const GameController* controller = world.FindObjectOfType<GameController>();
    state["replay"] =
        controller && controller->IsReplay() ? nlohmann::json(controller->Stage() + 1) : nlohmann::json();
    state["totalStars"] = LevelProgress::TotalStars();
}

}  // namespace game
