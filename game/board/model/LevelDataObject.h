#pragma once
// One level as stored in Data/Level_N.json: three parallel lists, with its parser and writer.

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Which template an entry copies; the numbers are those of the level files.
enum class BlockDisplayType : int {
    Player_L = 0,
    Player_R = 1,
    Block_2_V = 2,
    Block_2_H = 3,
    Block_3_V = 4,
    Block_3_H = 5,
    Block_Obstacle = 6,
};

inline constexpr int BLOCK_DISPLAY_TYPE_COUNT = 7;

bool IsKnownBlockDisplayType(int type);
// "Player_L", ..., or "unknown type N".
std::string BlockDisplayTypeName(int type);

struct LevelDataObject {
    // Entry i is (Position[i], Type[i], Side[i]); positions are board data coordinates, before the mirror.
    std::vector<glm::vec3> Position;
    std::vector<int> Type;
    // 0: left board; any other value: right board.
    std::vector<int> Side;

    size_t EntryCount() const { return Type.size(); }
    bool operator==(const LevelDataObject& other) const = default;
};

struct LevelParseResult {
    std::optional<LevelDataObject> Level;
    // Empty when Level is set; otherwise what is wrong, naming the field and entry.
    std::string Error;

    bool Ok() const { return Level.has_value(); }
};

// Parses the JSON text of a level file. Checks the shape only (an object with three arrays of equal
// length, positions of three finite numbers, integer types and sides); whether the entries make a
// playable board is Board's business. Never throws.
LevelParseResult ParseLevel(std::string_view text);

// The file text, deterministic: {"Position": [[5.5, 0, 3], ...], "Type": [...], "Side": [...]}
// with numbers printed minimally and a final newline.
std::string WriteLevel(const LevelDataObject& level);

// Shortest text that reads back as the same float: 5.5, 7, 0, -1.25.
std::string FormatNumber(float value);

}  // namespace game
