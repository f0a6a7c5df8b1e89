#pragma once
// The desktop's share over SDL: the clipboard through SDL_SetClipboardText.

#include <memory>
#include <string>

#include "engine/bridge/ShareService.h"

namespace eng {

// Pictures go to the user's pictures folder, named after the app; `capture` saves the screen as it is now.
std::shared_ptr<DesktopShareService> MakeSdlShareService(std::string appName,
                                                         DesktopShareService::Capture capture);

}  // namespace eng
