#pragma once
// The fewest moves each level was ever cleared in, kept in the saved data under a key per level.

#include <optional>
#include <string>

namespace game {

class BestResult {
public:
    static constexpr const char* KEY = "BEST_{0}";

    // "BEST_7" for level 7 (levels count from one).
    static std::string Key(int levelNumber);
    // The stored best of a level; none before its first clear.
    static std::optional<int> Get(int levelNumber);
    // Whether a clear in `moves` is a new best: none is stored yet, or it beats the stored one.
    static bool Beats(int levelNumber, int moves);
    // Stores a clear's moves when they are a new best, and flushes.
    // True when it wrote.
    static bool Record(int levelNumber, int moves);
};

}  // namespace game
