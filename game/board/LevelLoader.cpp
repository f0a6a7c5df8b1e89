#include "game/board/LevelLoader.h"

#include <utility>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/board/model/LevelRules.h"
#include "game/board/model/Solver.h"

namespace game {

std::string LevelLoader::LevelPath(int stage) {
    return "Data/Level_" + std::to_string(stage + 1);
}

int LevelLoader::NextStage(int stage) {
    return stage + 1 > LEVEL_COUNT - 1 ? LOOP_STAGE : stage + 1;
}

std::optional<LevelDataObject> LevelLoader::LoadLevel(int stage) {
    std::string resource = LevelPath(stage);
    eng::AssetText text = eng::Assets::LoadText(resource, MAX_LEVEL_FILE_BYTES);
    if (!text.Ok()) {
        eng::Log::Error("Level " + text.Path + ": " + text.Error);
        return std::nullopt;
    }
    // The same rules the level checker proves the shipped levels by; a level that breaks one is an
    // install fault and is treated like a missing file.
    LevelReadResult read = ReadCheckedLevel(*text.Text);
    if (!read.Ok()) {
        eng::Log::Error("Level " + text.Path + ": " + read.Error);
        return std::nullopt;
    }
    // A level that cannot be cleared would show a par and no hint, with a skip the only way out.
    // One solver per thread keeps its buffers from one load to the next.
    thread_local Solver solver;
    if (std::optional<std::string> fault = LevelSolvableFault(*read.Level, solver)) {
        eng::Log::Error("Level " + text.Path + ": " + *fault);
        return std::nullopt;
    }
    return read.Level;
}

LevelLoader::Setup LevelLoader::Load(int stage) {
    Setup setup;
    setup.Stage = stage;
    std::optional<LevelDataObject> data = LoadLevel(stage);
    if (!data) {
        // Go on with the next level that loads. The caller keeps the saved stage: a missing file is
        // the install's fault, and once it is mended the player is back on their own level.
        int next = stage;
        for (int tries = 0; tries < LEVEL_COUNT && !data; ++tries) {
            next = NextStage(next);
            data = LoadLevel(next);
        }
        if (!data) {
            eng::Log::Error("No level could be loaded; the board stays empty and the game plays on");
            return setup;
        }
        eng::Log::Error("Level " + LevelPath(stage) + " could not be played; going on with " +
                        LevelPath(next));
        setup.Stage = next;
    }
    setup.Data = std::move(*data);
    setup.Found = true;
    return setup;
}

}  // namespace game
