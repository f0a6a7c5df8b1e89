#pragma once
// One cell of the level list: a level's number, its stars and best against par once cleared, a mark
// on the current level and a lock on the levels still ahead. A click plays it, if it may be played.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/common/ButtonAssisstant.h"

namespace game {

class LevelButton : public ButtonAssisstant {
public:
    static constexpr const char* NAME_PREFIX = "LevelButton_";

    eng::UILabel* Number = nullptr;
    std::vector<eng::UISprite*> Stars;  // left to right
    eng::UILabel* Best = nullptr;       // "best/par"
    eng::Object* Lock = nullptr;        // on a level not reached yet
    eng::Object* Mark = nullptr;        // on the current level
    eng::Object* PlayMark = nullptr;    // in the stars' place, on a current level not cleared yet
    static constexpr const char* SKIPPED_TEXT = "skipped";
    eng::Color ClearedTint = eng::Color::White();
    eng::Color CurrentTint = eng::Color::White();
    eng::Color LockedTint = eng::Color::White();
    eng::Color StarOn = eng::Color::White();
    eng::Color StarOff = eng::Color::White();

    // "LevelButton_12" for level 12.
    static std::string NameFor(int level);
    // Shows level `level` (from one) as the saved data has it; `current` is the level play goes on with.
    void Show(int level, int current);
    // Whether a finger may press it now: a playable level wholly in the list's view.
    void SetReachable(bool reachable);

    int Level() const { return _level; }
    bool Playable() const { return _playable; }

    void OnClickButton() override;

private:
    void Tint(eng::Color face);

    int _level = 0;
    bool _playable = false;
};

}  // namespace game
