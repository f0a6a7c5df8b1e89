#pragma once
// The skin screen's catalogue: shows the selected skin's preview and runs the random unlock, whose
// highlight runs through the locked skins before it settles on the winner.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/common/Singleton.h"

namespace game {

class SkinController : public Singleton<SkinController> {
public:
    static constexpr double FIRST_WAIT = 0.1;
    static constexpr double FRAME_WAIT = 0.15;
    static constexpr double WINNER_WAIT = 0.3;
    // Skin ids run from 0 to SKIN_COUNT - 1.
    static constexpr int SKIN_COUNT = 9;
    // The price of one random unlock, in coins.
    static constexpr int UNLOCK_COST = 600;

    std::vector<eng::Object*> Model;
    std::vector<eng::Object*> UnlockFrame;
    static inline eng::Event<int> OnUnlockSkin;

    bool IsRandoming() const { return _isRandoming; }
    void SetIsRandoming(bool value) { _isRandoming = value; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void UpdateSkin();
    void DeactiveAll();
    void RandomUnlock(int cost, int min, int max);
    eng::Routine AnimateFrame(std::vector<int> ids);

private:
    void Unlock(int id);
    void SetFrame(int id, bool active);

    bool _isRandoming = false;
};

}  // namespace game
