#pragma once
// Follows the level in play against its par: the moves made, the clear and its moves, the best result
// kept, and the clear panel's line of moves, par and best with its "Perfect!" badge and its stars.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/progress/ParTable.h"

namespace game {

class GameController;

class ParTracker : public eng::Component {
public:
    static constexpr const char* PERFECT_TEXT = "Perfect!";

    eng::UILabel* Summary = nullptr;           // the clear panel's "Moves N · Par P · Best B"
    eng::Object* Perfect = nullptr;            // shown on the clear panel when the clear took exactly par
    std::vector<eng::UISprite*> StarSprites;   // the clear panel's stars, left to right
    eng::Color StarOff = eng::Color::White();  // the tint of a star the clear did not earn

    // "Moves 12 · Par 12 · Best 12"; the parts that are unknown are left out.
    static std::string SummaryText(int moves, std::optional<int> par, std::optional<int> best);
    // The stars a clear earns: three at par, two up to par + max(ceil(par / 2), 2), one beyond. A level
    // without a par gives three.
    static int StarsFor(int moves, std::optional<int> par);

    void Start() override;
    void LateUpdate() override;

    int LevelNumber() const { return _stage + 1; }
    std::optional<int> Par() const;
    // The moves made in play (those that changed some block's cells); after the clear, the moves the
    // level was cleared in.
    int Moves() const;
    std::optional<int> Best() const;
    bool Cleared() const { return _cleared; }
    bool ClearedAtPar() const { return _cleared && Par() && _clearedMoves == *Par(); }
    // The stars the clear earned; none before the clear.
    int Stars() const { return _cleared ? StarsFor(_clearedMoves, Par()) : 0; }

private:
    void OnClear();
    void ShowStars();

    GameController* _controller = nullptr;
    int _stage = -1;
    std::optional<LevelPar> _par;
    bool _cleared = false;
    int _clearedMoves = 0;
    std::vector<eng::Color> _starOn;  // each star's own tint, for the ones earned
};

}  // namespace game
