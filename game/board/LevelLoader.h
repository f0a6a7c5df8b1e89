#pragma once
// Turns a stage into the level its boards are built from: reads and checks the level file and, when
// it cannot be played, goes on with the next level that loads. It needs no world or scene, only the
// asset root, so a level loads (and is tested) without building a board.

#include <optional>
#include <string>

#include "game/board/model/LevelDataObject.h"

namespace game {

class LevelLoader {
public:
    static constexpr int LEVEL_COUNT = 320;
    static constexpr int LOOP_STAGE = 160;  // after the last level, play goes on from level 161

    // The level to build and the stage it is: the asked one, or the next that loaded when that one
    // could not be played. When none loads, an empty level at the asked stage, and Found is false.
    struct Setup {
        int Stage = 0;
        LevelDataObject Data;
        bool Found = false;
    };

    // "Data/Level_12" for stage 11.
    static std::string LevelPath(int stage);
    // The stage played after `stage`: the next one, or LOOP_STAGE after the last level.
    static int NextStage(int stage);
    // Reads and checks one level file; logs the path and the fault when it cannot be played.
    static std::optional<LevelDataObject> LoadLevel(int stage);
    // The level for a stage, or the next loadable one after it; logs what it played around.
    static Setup Load(int stage);
};

}  // namespace game
