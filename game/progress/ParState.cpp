/*
 * Copies the move counter's and hint's values into the JSON state, looking up their components in
 * the world on each call and writing null where one is absent or has nothing to show.
 */
#include "game/progress/ParState.h"

#include "game/board/HintMarker.h"
#include "game/progress/ParTracker.h"

namespace game {

void AddParState(const eng::World& world, nlohmann::json& state) {
    using nlohmann::json;
    auto orNull = [](std::optional<int> value) { return value ? json(*value) : json(nullptr); };
    ParTracker* tracker = world.FindObjectOfType<ParTracker>();
    state["moves"] = tracker ? json(tracker->Moves()) : json(nullptr);
    state["par"] = tracker ? orNull(tracker->Par()) : json(nullptr);
    state["best"] = tracker ? orNull(tracker->Best()) : json(nullptr);
    // Stays null until the clear, even while moves is already a number.
    state["stars"] = tracker && tracker->Cleared() ? json(tracker->Stars()) : json(nullptr);
    HintMarker* marker = world.FindObjectOfType<HintMarker>();
    if (marker && marker->Current())
        state["hint"] = {{"index", marker->Current()->Entry}, {"delta", marker->Current()->WorldDelta}};
    else
        state["hint"] = nullptr;
}

}  // namespace game
