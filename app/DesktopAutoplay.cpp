/*
 * Opens an in-memory game on the desktop and alternates PlayShownLevel with GoToNextLevel until
 * the count is reached, a level fails or the window closes. The pointer takes its frames from
 * DesktopRun, so waiting inside a drag also keeps the window running. The exit status is 1 when a
 * level was not cleared or the next one did not open.
 */
#include "app/DesktopAutoplay.h"

#include <memory>
#include <ostream>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/PointerDriver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/mixer/MixerAudioBackend.h"
#include "engine/platform/sdl/RunDesktop.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/services/DesktopNativeManager.h"

namespace game {

int RunDesktopAutoplay(eng::SdlPlatform& platform, int count, int first, std::ostream& out) {
    GameOptions options;
    options.InMemory = true;
    options.RecordingPlugin = false;
    GameApp app(platform, options);
    if (game::DesktopNativeManager* plugin = app.DesktopPlugin()) plugin->SetAnalyticsWritten(false);
    eng::Audio(app.World()).SetBackend(std::make_unique<eng::MixerAudioBackend>());
    // The stage is stored from zero, so level 1 is saved as 0, before Start.
    app.Store().SetInt("CURRENT_STAGE", first - 1);

    int failures = 0;
    {
        eng::DesktopRun run(platform, app.World());
        PointerDriver pointer(app.World(), [&run](int n) {
            for (int i = 0; i < n && run.Frame(); ++i) {
            }
        });
        app.Start();
        pointer.Frames(1);
        for (int n = 0; n < count && run.Running(); ++n) {
            LevelPlay play = PlayShownLevel(app, pointer);
            // A play cut short by closing the window is dropped before it can count as a failure.
            if (!run.Running()) break;
            out << DescribePlay(play) << "\n";
            out.flush();
            if (!play.Cleared) {
                ++failures;
                break;
            }
            if (n + 1 < count && !GoToNextLevel(app, pointer)) {
                if (run.Running()) ++failures;
                break;
            }
        }
        // A moment on the last clear before the window closes.
        if (run.Running()) pointer.Frames(60);
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace game
