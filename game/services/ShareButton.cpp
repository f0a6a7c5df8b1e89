#include "game/services/ShareButton.h"

#include <filesystem>
#include <system_error>

#include "engine/bridge/PlatformServices.h"
#include "engine/core/World.h"
#include "game/services/SocialController.h"

namespace game {

void ShareButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    SocialController* social = SocialController::Instance();
    if (!social) return;
    // The social share sends the screenshot file when there is one: make it this screen, and never
    // an older one when no picture can be taken now.
    std::string path = social->ScreenshotPath();
    if (!path.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        eng::PlatformServices::Of(GetWorld()).Share().CaptureScreen(path);
    }
    social->ShareScreenshot();
}

}  // namespace game
