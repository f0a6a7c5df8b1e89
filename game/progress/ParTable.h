#pragma once
// Each level's par, the fewest moves of its two boards, read once from the list the level tools write.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LevelPar {
    int Left = 0;   // optimal moves of the left board
    int Right = 0;  // optimal moves of the right board

    int Total() const { return Left + Right; }
    bool operator==(const LevelPar& other) const = default;
};

struct ParParseResult {
    std::vector<LevelPar> Levels;  // level 1 first
    std::string Error;             // empty when the text is a good list

    bool Ok() const { return Error.empty(); }
};

class ParTable {
public:
    static constexpr const char* PAR_PATH = "Data/par.json";

    // Reads {"levels": [[left, right], ...]}: two whole numbers, none negative, per level. Never throws.
    static ParParseResult Parse(std::string_view text);

    // The par of a stage (0 for level 1). The list is read and parsed on the first call for each asset
    // root, so a level build only looks it up; a missing or broken list is logged once and gives no par.
    static std::optional<LevelPar> ForStage(int stage);
};

}  // namespace game
