// The desktop share's clipboard is SDL's: the text shared is what a paste gives back.

#include "engine/bridge/sdl/SdlShareService.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace {

TEST(SdlShareService, TheShareTextIsOnTheClipboard) {
    // SDL's own clipboard when the driver has none of its own; no display needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    int captures = 0;
    auto share =
        eng::MakeSdlShareService("Shuntling", [&captures](const std::string&) { return ++captures > 0; });
    share->ShareMessage("Play Now \xE2\x9E\xA1 https://shuntling.test");
    char* pasted = SDL_GetClipboardText();
    EXPECT_STREQ(pasted, "Play Now \xE2\x9E\xA1 https://shuntling.test");
    SDL_free(pasted);
    EXPECT_EQ(share->Notice(), "Share text copied to the clipboard");
    EXPECT_TRUE(share->CaptureScreen("unused.png"));
    EXPECT_EQ(captures, 1) << "the picture is taken by the platform's capture";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
