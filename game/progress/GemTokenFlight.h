#pragma once
// The burst-and-fly payment of coins: gem tokens pop out around a centre, fly one by one into the
// coin counter adding a coin each, and a final step runs a fixed time after the payment starts.

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

class GemTokenFlight {
public:
    static constexpr int MAX_TOKENS = 20;
    static constexpr float BURST_RADIUS = 0.5f;
    static constexpr float BURST_SECONDS = 0.15f;
    static constexpr float FLIGHT_SECONDS = 0.25f;
    static constexpr float FLIGHT_DELAY = 0.25f;
    static constexpr float FLIGHT_DELAY_SPREAD = 0.5f;
    static constexpr float FINAL_STEP_AFTER = 2.0f;

    // Pays `howMany` coins: at most MAX_TOKENS tokens copied from `gemPrefab` under `target`, each
    // landing on `goal` adds one coin and the last one adds the rest. `finalStep` runs
    // FINAL_STEP_AFTER seconds from now, bound to `owner`, whether or not any token flew. With
    // `settlesOwed` the coins come out of the reward a clear left owed (UserData::RewardOwed), each
    // write moving them in one save. Totals saturate at UserData::MAX_COINS.
    static void Pay(eng::Object& owner, eng::Object* target, const eng::Template& gemPrefab,
                    eng::Object* goal, int howMany, std::function<void()> finalStep,
                    bool settlesOwed = false);

    // A point around `center` in its x-y plane: an angle, then one radius draw per axis, in that order.
    static eng::Vec3 RandomCircle(eng::Vec3 center, float radius);
};

}  // namespace game
