#include "game/common/BestResult.h"

#include "game/common/UserData.h"

namespace game {

std::string BestResult::Key(int levelNumber) {
    std::string key = KEY;
    return key.replace(key.find("{0}"), 3, std::to_string(levelNumber));
}

std::optional<int> BestResult::Get(int levelNumber) {
    eng::PreferenceStore& store = UserData::Store();
    const std::string key = Key(levelNumber);
    if (!store.HasKey(key)) return std::nullopt;
    // A value of the wrong kind or below one move cannot be a clear: treat it as none.
    int best = store.GetInt(key, 0);
    if (best < 1) return std::nullopt;
    return best;
}

bool BestResult::Beats(int levelNumber, int moves) {
    std::optional<int> best = Get(levelNumber);
    return !best || moves < *best;
}

bool BestResult::Record(int levelNumber, int moves) {
    if (!Beats(levelNumber, moves)) return false;
    UserData::Store().SetInt(Key(levelNumber), moves);
    UserData::Store().Flush();
    return true;
}

}  // namespace game
