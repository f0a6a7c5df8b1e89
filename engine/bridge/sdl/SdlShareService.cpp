/*
 * Builds the desktop share service from the user's pictures folder, the app name, the capture
 * callback and a clipboard writer that turns SDL's zero-on-success into true.
 */
#include "engine/bridge/sdl/SdlShareService.h"

#include <SDL.h>

#include "engine/bridge/PicturesFolder.h"

namespace eng {

std::shared_ptr<DesktopShareService> MakeSdlShareService(std::string appName,
                                                         DesktopShareService::Capture capture) {
    return std::make_shared<DesktopShareService>(
        UserPicturesFolder(), std::move(appName),
        [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }, std::move(capture));
}

}  // namespace eng
