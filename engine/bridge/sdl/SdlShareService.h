#pragma once
// The desktop's share over SDL: the clipboard through SDL_SetClipboardText.

#include <memory>

#include "engine/bridge/ShareService.h"

namespace eng {

// Pictures go to the user's pictures folder; `capture` saves the screen as it is now.
std::shared_ptr<DesktopShareService> MakeSdlShareService(DesktopShareService::Capture capture);

}  // namespace eng
