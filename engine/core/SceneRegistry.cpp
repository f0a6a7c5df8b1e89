#include "engine/core/SceneRegistry.h"

#include <utility>

#include "engine/core/Log.h"

namespace eng {

std::optional<SceneRegistry::Load> SceneRegistry::TakeRequest() {
    std::string name = std::exchange(_pending, {});
    auto it = _scenes.find(name);
    if (it == _scenes.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return std::nullopt;
    }
    // A copy: the builder may register scenes, even under its own name.
    return Load{name, it->second};
}

void SceneRegistry::Loaded(const std::string& name) {
    _active = name;
    ++_loads;
}

}  // namespace eng
