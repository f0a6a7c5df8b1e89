#pragma once
// Writes small hand-made levels into a folder of their own and points the asset loader at it.

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"
#include "game/board/model/BoardGeometry.h"
#include "game/board/model/LevelDataObject.h"
#include "tests/support/TempFolder.h"

namespace game {

class CustomLevels {
public:
    CustomLevels() : _folder("shuntling-levels"), _root(_folder.Path()) {
        std::filesystem::create_directories(_root / "Data");
        _previous = eng::Assets::Root();
        eng::Assets::SetRoot(_root.string());
    }
    ~CustomLevels() { eng::Assets::SetRoot(_previous); }
    CustomLevels(const CustomLevels&) = delete;
    CustomLevels& operator=(const CustomLevels&) = delete;

    void Write(int levelNumber, const LevelDataObject& level) { WriteText(levelNumber, WriteLevel(level)); }
    void WriteText(int levelNumber, const std::string& text) {
        std::ofstream(_root / "Data" / ("Level_" + std::to_string(levelNumber) + ".json")) << text;
    }

    // Data x of a piece whose first column is `column` and which is `length` cells long along x.
    static float X(int column, int length) { return PieceCentre(FIRST_COLUMN_X, column, length); }
    static float Z(int row, int length) { return PieceCentre(FIRST_ROW_Z, row, length); }

private:
    test_support::TempFolder _folder;
    std::filesystem::path _root;
    std::string _previous;
};

// A level with the two pets in the exit row, at the given first columns, and nothing else.
inline LevelDataObject PetsOnly(int leftColumn = 0, int rightColumn = 0) {
    LevelDataObject level;
    level.Position = {{CustomLevels::X(leftColumn, 2), 0, EXIT_ROW_Z},
                      {CustomLevels::X(rightColumn, 2), 0, EXIT_ROW_Z}};
    level.Type = {0, 1};
    level.Side = {0, 1};
    return level;
}

inline void AddPiece(LevelDataObject& level, BlockDisplayType type, float x, float z, int side) {
    level.Position.push_back({x, 0, z});
    level.Type.push_back(static_cast<int>(type));
    level.Side.push_back(side);
}

}  // namespace game
