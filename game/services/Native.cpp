/*
 * Passes shares on to the share service belonging to the current world. With no current world both
 * calls do nothing, and the caller is not told.
 */
#include "engine/bridge/PlatformServices.h"
#include "engine/core/World.h"
#include "game/services/NativeController.h"

namespace game {

void Native::ShareScreenshot(const std::string& message, const std::string& imagePath) {
    if (eng::World* world = eng::World::Current())
        eng::PlatformServices::Of(*world).Share().ShareScreenshot(message, imagePath);
}

void Native::ShareMessage(const std::string& message) {
    if (eng::World* world = eng::World::Current())
        eng::PlatformServices::Of(*world).Share().ShareMessage(message);
}

}  // namespace game
