// The desktop platform on SDL's offscreen and dummy drivers: input mapping, pause and resume, the
// frame count and screenshot flags, the loop, addresses, clocks and the no-display failure.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "GlTestWindow.h"
#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/sdl/RunDesktop.h"
#include "engine/platform/sdl/SdlScreenshots.h"
#include "engine/platform/sdl/demo/DemoScene.h"
#include "engine/render/gl/TextCache.h"
#include "game/services/GameIdentity.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace eng;
using rendertest::GlTest;
using rendertest::ScopedEnv;

// Drives the desktop platform with real SDL events, signals and environment variables, and checks
// what reaches the world. The event tests push into SDL's queue, pump it into the world, tick,
// then read what the recorders noted. The run tests open a platform with chosen options and check
// frame counts, files, log lines and exit codes. SDL, the environment and the asset root belong to
// the whole process, so the order of setting variables, opening and shutting down matters
// throughout.
constexpr double FRAME = 1.0 / 60.0;

// Every pointer call the world makes, in order; it takes every press, so releases come here too.
class PointerRecorder : public PointerInterceptor {
public:
    struct Call {
        char Kind;  // 'd' down, 'm' move, 'u' up
        Vec2 At;
    };
    std::vector<Call> Calls;
    bool PointerDown(Vec2 at) override {
        Calls.push_back({'d', at});
        return true;
    }
    void PointerMove(Vec2 at) override { Calls.push_back({'m', at}); }
    void PointerUp(Vec2 at) override { Calls.push_back({'u', at}); }
    // Joins the kinds into one word such as "mdmu", so a test can compare the whole order of calls
    // before it looks at single positions.
    std::string Kinds() const {
        std::string out;
        for (const Call& c : Calls) out += c.Kind;
        return out;
    }
};

class PauseRecorder : public Component {
public:
    // One entry for each callback, in order. A list of {true, false} therefore shows one pause and
    // one resume, with no repeats.
    std::vector<bool> Pauses;
    void OnApplicationPause(bool paused) override { Pauses.push_back(paused); }
};

class SdlPlatformRun : public GlTest {};

// Opens a platform and feeds it SDL events through SDL's own queue, as a window would.
class SdlEvents : public GlTest {
protected:
    bool OpenAny() {
        // Input needs no drawing: the dummy driver is enough where no GL context can be made.
        if (Open()) return true;
        // SDL reads this variable when its video part starts, so it has to be set before Init.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        _platform = std::make_unique<SdlPlatform>(HiddenOptions());
        std::string error;
        if (!_platform->Init(error)) return false;
        // The world gets a plain pointer to the platform, so the platform must outlive it.
        _world = std::make_unique<eng::World>(_platform.get());
        return true;
    }
    void SetUp() override {
        GlTest::SetUp();
        if (!OpenAny()) GTEST_SKIP() << "SDL cannot open even a dummy window here";
        World().SetPointerInterceptor(&_pointer);
        // Opening a window can queue events of its own, such as a focus change. They are dropped
        // here so that a test sees just the events it pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // SDL copies the event into its queue, so the caller's local variable may go away at once. A
    // result of 1 means queued; 0 means an event filter dropped it.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // Motion and button data are separate members of the SDL_Event union, so the position has
        // to go into the one that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    // The id ties a press, its moves and its release to one finger.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Key(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        // SDL marks the repeated key-down events of a held key with a nonzero repeat.
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }
    void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Push(e);
    }
    void Frame() {
        // The pump comes first so that the tick sees this frame's input. It must return true here,
        // so the quit tests call PumpEvents themselves.
        ASSERT_TRUE(Platform().PumpEvents(World()));
        World().Tick(FRAME);
    }

    PointerRecorder _pointer;
};

TEST_F(SdlEvents, MouseLeftButtonIsThePointer) {
    // Six events give four calls: the first move, the press, one move for the two in a row, and
    // the release. The press between them keeps the first move from merging with the later ones.
    Mouse(SDL_MOUSEMOTION, 10, 20);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Mouse(SDL_MOUSEMOTION, 110, 210);
    Mouse(SDL_MOUSEMOTION, 120, 220);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT);  // other buttons are not the pointer
    Mouse(SDL_MOUSEBUTTONUP, 130, 230);
    Frame();
    // Moves in a row collapse into the latest position.
    ASSERT_EQ(_pointer.Kinds(), "mdmu");
    EXPECT_EQ(_pointer.Calls[1].At, Vec2(100, 200));
    EXPECT_EQ(_pointer.Calls[2].At, Vec2(120, 220));
    EXPECT_EQ(_pointer.Calls[3].At, Vec2(130, 230));
    EXPECT_FALSE(World().PointerHeld());
}

TEST_F(SdlEvents, FirstFingerIsThePointerAndOthersAreIgnored) {
    // The drawable size turns the window fractions below into the pixels the world should get.
    Vec2 size = Platform().DrawableSize();
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);    // a second finger
    Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);  // its moves
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);  // the mouse while a finger is down
    Finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    Finger(SDL_FINGERUP, 7, 0.5f, 0.75f);
    Frame();
    // Only finger 7 gets through. With a 540x960 drawable its press at (0.25, 0.5) lands on (135,
    // 480) and its release at (0.5, 0.75) on (270, 720).
    ASSERT_EQ(_pointer.Kinds(), "dmu");
    // Touch positions arrive as fractions of the window; the world gets pixels.
    EXPECT_EQ(_pointer.Calls[0].At, Vec2(0.25f * size.x, 0.5f * size.y));
    EXPECT_EQ(_pointer.Calls[2].At, Vec2(0.5f * size.x, 0.75f * size.y));
}

TEST_F(SdlEvents, MouseEventsMadeFromTouchesAreIgnored) {
    // SDL can make mouse events out of touches and gives them this id. Taking them as well would
    // deliver one tap twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEMOTION, 60, 60, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONUP, 60, 60, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_EQ(_pointer.Kinds(), "");
}

TEST_F(SdlEvents, EscapeAndAndroidBackAreTheBackKey) {
    struct Case {
        SDL_Keycode Sym;
        bool Repeat;
        bool Back;
    };
    const Case cases[] = {{SDLK_ESCAPE, false, true},
                          {SDLK_AC_BACK, false, true},
                          {SDLK_ESCAPE, true, false},  // a held key does not repeat the back key
                          {SDLK_a, false, false}};
    for (const Case& c : cases) {
        Key(c.Sym, c.Repeat);
        Frame();
        EXPECT_EQ(World().GetKeyDown(KeyCode::Escape), c.Back)
            << SDL_GetKeyName(c.Sym) << " repeat " << c.Repeat;
        // No key event is pushed for this second frame, so a key state that outlives its frame
        // would be caught.
        Frame();
        EXPECT_FALSE(World().GetKeyDown(KeyCode::Escape));  // only on the frame it was pressed
    }
}

TEST_F(SdlEvents, FocusLossAndMinimisingPauseOnceAndComingBackResumes) {
    auto* recorder = World().CreateObject("Listener")->AddComponent<PauseRecorder>();
    // Both events reach the same pump, yet they must lead to a single pause.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Frame();
    EXPECT_TRUE(Platform().Paused());
    // Restoring undoes the minimising alone. The lost focus still holds the pause until it is
    // gained again.
    Window(SDL_WINDOWEVENT_RESTORED);  // still without focus
    Frame();
    EXPECT_TRUE(Platform().Paused());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_FALSE(Platform().Paused());
    EXPECT_EQ(recorder->Pauses, (std::vector<bool>{true, false}));
}

TEST_F(SdlEvents, GoingToTheBackgroundPausesAndReleasesAHeldPointer) {
    auto* recorder = World().CreateObject("Listener")->AddComponent<PauseRecorder>();
    Mouse(SDL_MOUSEBUTTONDOWN, 40, 40);
    Frame();
    EXPECT_TRUE(World().PointerHeld());
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    Push(e);
    Frame();
    // No button-up event was pushed: the release comes from the pause itself. Without it the world
    // would go on holding a pointer whose release may never arrive.
    EXPECT_FALSE(World().PointerHeld());
    EXPECT_EQ(_pointer.Kinds(), "du");
    e.type = SDL_APP_DIDENTERFOREGROUND;
    Push(e);
    Frame();
    EXPECT_EQ(recorder->Pauses, (std::vector<bool>{true, false}));
}

TEST_F(SdlEvents, QuitEventStopsThePump) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    // Called directly because Frame() would fail as soon as the pump returns false.
    EXPECT_FALSE(Platform().PumpEvents(World()));
    EXPECT_TRUE(Platform().QuitRequested());
}

TEST_F(SdlEvents, QuitFromTheGameStopsThePump) {
    World().App()->Quit();
    EXPECT_FALSE(Platform().PumpEvents(World()));
}

TEST_F(SdlEvents, ScreenSizeIsTheDrawableSize) {
    // A wrong size goes in first, so the checks below pass only if the frame puts the real one
    // back.
    World().SetScreenSize({1, 1});
    Frame();
    EXPECT_EQ(World().ScreenSize(), Platform().DrawableSize());
    EXPECT_EQ(World().ScreenSize(), Vec2(540, 960));
}

TEST_F(SdlPlatformRun, FramesFlagQuitsAfterThatManyPresentsAndSavesTheLast) {
    auto options = HiddenOptions();
    options.Frames = 3;
    options.Screenshot = ::testing::TempDir() + "frames_flag_shot.png";
    // A picture left by an earlier run would satisfy the exists check below even if nothing were
    // saved.
    std::filesystem::remove(options.Screenshot);
    // The platform is opened with these options, so they have to be complete before this line.
    SKIP_WITHOUT_GL(options);
    demo::BuildDemoScene(World());
    int frames = 0;
    while (Platform().PumpEvents(World())) {
        World().Tick(Platform().FrameDelta());
        Platform().Present(World());
        ++frames;
        // Stops the test if the frame limit fails, where the loop would otherwise run on without
        // end.
        ASSERT_LE(frames, 3);
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(Platform().PresentedFrames(), 3);
    EXPECT_TRUE(std::filesystem::exists(options.Screenshot));
    // Already saved from the last presented frame: the end of the run does not draw it again.
    LogCapture log;
    Platform().FinishRun(World());
    // One entry means that FinishRun added no second save.
    EXPECT_EQ(Platform().SavedScreenshots(), std::vector<std::string>{options.Screenshot});
    // A run of a set length is a measurement: the times between its presents are summed up.
    EXPECT_TRUE(log.Contains("Frame times over 2 frames: median ")) << testing::PrintToString(log.Texts());
}

TEST_F(SdlPlatformRun, F12SavesAScreenshotIntoTheScreenshotFolder) {
    auto options = HiddenOptions();
    options.ScreenshotFolder = ::testing::TempDir() + "f12_shots";
    std::filesystem::remove_all(options.ScreenshotFolder);
    SKIP_WITHOUT_GL(options);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&e);
    ASSERT_TRUE(Platform().PumpEvents(World()));
    World().Tick(FRAME);
    // The platform acts on F12 and still passes the key on to the world.
    EXPECT_TRUE(World().GetKeyDown(KeyCode::F12));
    Platform().Present(World());
    // The file is recorded by the time Present returns. The count is asserted because the next
    // line reads the first entry.
    ASSERT_EQ(Platform().SavedScreenshots().size(), 1u);
    std::filesystem::path shot = Platform().SavedScreenshots()[0];
    EXPECT_EQ(shot.parent_path(), std::filesystem::path(options.ScreenshotFolder));
    EXPECT_EQ(shot.extension(), ".png");
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(SdlPlatformRun, RunDesktopBootsTicksAndWritesTheScreenshot) {
    auto options = HiddenOptions();
    options.Frames = 4;
    options.Screenshot = ::testing::TempDir() + "run_desktop_shot.png";
    std::filesystem::remove(options.Screenshot);
    // Declared outside the call so that its state can be checked after RunDesktop has returned and
    // its platform is gone.
    eng::World world;
    int boots = 0;
    uint64_t framesAtEnd = 0;
    int code = RunDesktop(world, options, [&](eng::World& w) {
        ++boots;
        w.SetTargetFrameRate(60);
        demo::RegisterDemoScene(w);
        w.LoadScene(demo::SCENE_NAME);
        // Seen at the end of the run, before the world is cleared.
        w.CreateObject("Probe")->AddComponent<PauseRecorder>();
    });
    // The frame count survives the clearing of the world, so it can be read after the run.
    framesAtEnd = world.FrameCount();
    if (code == DESKTOP_EXIT_NO_DISPLAY) GTEST_SKIP() << "no window can be opened here";
    EXPECT_EQ(code, DESKTOP_EXIT_OK);
    EXPECT_EQ(boots, 1);
    EXPECT_EQ(framesAtEnd, 4u);
    EXPECT_EQ(world.RootCount(), 0u);  // cleared while the platform was still there
    // The world outlives the platform, so it must not keep a pointer to it.
    EXPECT_EQ(world.App(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(options.Screenshot));
}

TEST_F(SdlPlatformRun, WithoutAnyDisplayInitFailsWithAClearMessage) {
    // The three variables cover a driver chosen by name, an X11 display and a Wayland display. Any
    // one of them left set could let Init succeed.
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    SdlPlatform platform(HiddenOptions());
    std::string error;
    if (platform.Init(error))
        GTEST_SKIP() << "this machine has a screen without a display server: " << platform.VideoDriver();
    EXPECT_NE(error.find("No display"), std::string::npos) << error;
    EXPECT_FALSE(platform.HasGl());
    eng::World world;
    std::string failure;
    // No boot function is passed: the run has to end before there is anything to boot.
    EXPECT_EQ(RunDesktop(world, HiddenOptions(), nullptr, &failure), DESKTOP_EXIT_NO_DISPLAY);
    EXPECT_NE(failure.find("No display"), std::string::npos) << failure;
}

TEST_F(SdlPlatformRun, WithoutGlTheLoopRunsAndDrawsNothing) {
    // The dummy driver opens a window but gives no GL context, which is the case wanted here.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    LogCapture log;
    auto options = HiddenOptions();
    options.Frames = 2;
    options.Screenshot = ::testing::TempDir() + "no_gl_shot.png";
    std::filesystem::remove(options.Screenshot);
    eng::World world;
    int code = RunDesktop(world, options, [](eng::World& w) { demo::BuildDemoScene(w); });
    EXPECT_EQ(code, DESKTOP_EXIT_OK);
    // The frame limit still ends the run after two ticks, although nothing is drawn.
    EXPECT_EQ(world.FrameCount(), 2u);
    EXPECT_TRUE(log.Contains("No OpenGL context"));
    EXPECT_TRUE(log.Contains("No screenshot"));
    EXPECT_FALSE(std::filesystem::exists(options.Screenshot));
}

TEST_F(SdlPlatformRun, AddressesAreRecordedAndOnlyLoggedWhenOpeningIsOff) {
    SKIP_WITHOUT_GL();
    LogCapture log;
    Platform().OpenURL("https://example.com/privacy");
    // The address is kept in a list as well as logged, so the request can be checked without a
    // browser.
    EXPECT_EQ(Platform().OpenedUrls(), std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_TRUE(log.Contains("https://example.com/privacy"));
}

TEST_F(SdlPlatformRun, DataFolderComesFromTheFlagThenTheEnvironment) {
    std::string flagged = ::testing::TempDir() + "flag_data";
    std::string fromEnv = ::testing::TempDir() + "env_data";
    // Both sources are set, to different folders, so the first check below shows that the flag
    // wins.
    ScopedEnv env("SHUNTLING_DATA_DIR", fromEnv.c_str());
    auto options = HiddenOptions();
    options.DataFolder = flagged + "/";
    SKIP_WITHOUT_GL(options);
    EXPECT_EQ(Platform().PersistentDataPath(), flagged);  // without the trailing slash
    EXPECT_TRUE(std::filesystem::is_directory(flagged));
    // The first platform gives up SDL before the second one starts it again in the same process.
    Platform().Shutdown();
    // The options are built in place with the folder flag cleared, which leaves the environment
    // variable to decide.
    SdlPlatform second([&] {
        auto o = HiddenOptions();
        o.DataFolder.clear();
        return o;
    }());
    std::string error;
    ASSERT_TRUE(second.Init(error)) << error;
    EXPECT_EQ(second.PersistentDataPath(), fromEnv);
}

// Saved games are found in <prefs>/<Organization>/<Application>: the game's names put them where they
// always were, and a platform given no name never spreads files over the shared data folder.
TEST_F(SdlPlatformRun, PerUserFolderIsNamedByTheApp) {
    std::string prefs = ::testing::TempDir() + "xdg_data_home";
    // Starting without the folder makes the entry count at the end exact.
    std::filesystem::remove_all(prefs);
    // This variable outranks the per-user folder, so it must be out of the way.
    ScopedEnv noOverride("SHUNTLING_DATA_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", prefs.c_str());
    auto options = HiddenOptions();
    options.DataFolder.clear();
    options.Organization = game::GameIdentity::ORGANIZATION;
    options.Application = game::GameIdentity::APPLICATION;
    SKIP_WITHOUT_GL(options);
    EXPECT_EQ(Platform().PersistentDataPath(), prefs + "/Telvor/Shuntling");
    EXPECT_TRUE(std::filesystem::is_directory(prefs + "/Telvor/Shuntling"));
    Platform().Shutdown();

    LogCapture log;
    SdlPlatform nameless([&] {
        auto o = HiddenOptions();
        o.DataFolder.clear();
        return o;
    }());
    std::string error;
    ASSERT_TRUE(nameless.Init(error)) << error;
    // Without a name the platform falls back to the working folder and says so in the log.
    EXPECT_EQ(nameless.PersistentDataPath(), ".");
    EXPECT_TRUE(log.Contains("no Application name"));
    std::error_code ec;
    // With an error code the iterator gives an empty range for a missing folder instead of
    // throwing. The one entry expected is the organization folder made above.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(prefs, ec), {}), 1) << "only Telvor/";
}

TEST(SdlScreenshots, F12FilesAreNamedAfterTheApp) {
    struct Case {
        const char* Application;
        const char* Prefix;
    };
    // The name is put in lower case and loses its space and slash: "My Game/2" becomes "mygame2-".
    // An empty name falls back to "screenshot-".
    const Case cases[] = {{"Shuntling", "shuntling-"}, {"", "screenshot-"}, {"My Game/2", "mygame2-"}};
    for (const Case& c : cases) {
        SdlScreenshots shots(c.Application);
        std::filesystem::path path = shots.NextPath("/tmp/shots", "/data");
        EXPECT_EQ(path.parent_path(), std::filesystem::path("/tmp/shots")) << c.Application;
        // rfind with position 0 tests the start of the name alone, so a result of 0 means it
        // begins with the prefix.
        EXPECT_EQ(path.filename().string().rfind(c.Prefix, 0), 0u) << path << " for " << c.Application;
        EXPECT_EQ(path.extension(), ".png");
    }
    // With no screenshot folder given, the pictures go into a screenshots folder under the data
    // folder.
    EXPECT_EQ(std::filesystem::path(SdlScreenshots("Shuntling").NextPath("", "/data")).parent_path(),
              std::filesystem::path("/data/screenshots"));
}

TEST_F(SdlPlatformRun, LocalClockFollowsTheTimeZone) {
    auto options = HiddenOptions();
    options.PackageName = "com.telvor.Shuntling";  // the platform names only what the app gives it
    SKIP_WITHOUT_GL(options);
    struct Case {
        const char* Zone;
        int64_t At;
        int32_t Offset;
    };
    // POSIX zone strings count hours west of UTC, so the signs are reversed: "XST-2" is two hours
    // ahead, +7200 seconds, and "YST+5:30" is behind by 5 * 3600 + 30 * 60 = 19800. The last two
    // cases share a zone, so the offset must follow the moment asked about.
    const Case cases[] = {
        {"UTC0", 1798761600, 0},
        {"XST-2", 1798761600, 7200},
        {"YST+5:30", 1798761600, -19800},
        // Central Europe: winter and summer time on either side of the 2027 change.
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1798761600, 3600},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1814400000, 7200},
    };
    for (const Case& c : cases) {
        ScopedEnv tz("TZ", c.Zone);
        // Makes the C library read TZ again; changing the variable alone need not affect later
        // conversions.
        tzset();
        EXPECT_EQ(Platform().UtcOffsetAt(c.At), c.Offset) << c.Zone;
    }
    // The last ScopedEnv has ended with the loop, so the library has to read TZ once more.
    tzset();
    WallClock now = Platform().Now();
    EXPECT_GT(now.UnixSeconds, 1700000000);
    EXPECT_GE(now.Nanoseconds, 0);
    // Nanoseconds hold just the part below one second; a full second belongs in UnixSeconds.
    EXPECT_LT(now.Nanoseconds, 1000000000);
    EXPECT_EQ(Platform().PackageName(), "com.telvor.Shuntling");
    EXPECT_STREQ(Platform().Name(), "sdl");
}

}  // namespace

namespace {

using namespace eng;

TEST_F(SdlEvents, QuitSignalsStopThePumpAsTheWindowClosingDoes) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ASSERT_TRUE(Platform().PumpEvents(World()));
        // A new capture for each signal, so the count of one below covers that signal alone.
        LogCapture log;
        // raise returns after the handler has run, so the next pump already knows about the
        // signal.
        ASSERT_EQ(raise(signal), 0);
        EXPECT_FALSE(Platform().PumpEvents(World()));
        EXPECT_TRUE(Platform().QuitRequested());
        EXPECT_EQ(log.Count("Quitting on SIG"), 1u);
        // Open again, for the next signal.
        std::string error;
        ASSERT_TRUE(Platform().Init(error)) << error;
    }
}

TEST_F(SdlEvents, EveryWayOutSendsTheGameOnePauseBeforeItsObjectsGo) {
    struct Case {
        const char* Name;
        bool BackgroundFirst;
        std::function<void(SdlPlatform&, eng::World&)> Quit;
    };
    const Case cases[] = {
        {"window closed", false,
         [](SdlPlatform&, eng::World&) {
             SDL_Event e{};
             e.type = SDL_QUIT;
             SDL_PushEvent(&e);
         }},
        {"the game quits (the dialog's Exit)", false,
         [](SdlPlatform&, eng::World& world) { world.App()->Quit(); }},
        {"SIGTERM", false, [](SdlPlatform&, eng::World&) { raise(SIGTERM); }},
        {"the session goes (SIGHUP)", false, [](SdlPlatform&, eng::World&) { raise(SIGHUP); }},
        {"already in the background", true, [](SdlPlatform&, eng::World&) { raise(SIGTERM); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string error;
        // The case before ended with a quit request, so the platform is opened afresh.
        ASSERT_TRUE(Platform().Init(error)) << error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        eng::World world(&Platform());
        auto* recorder = world.CreateObject("Probe")->AddComponent<PauseRecorder>();
        std::vector<bool> pauses;
        {
            DesktopRun run(Platform(), world);
            ASSERT_TRUE(run.Frame());
            // The pause is sent here already, and the quit that follows must not send a second
            // one.
            if (c.BackgroundFirst) {
                Window(SDL_WINDOWEVENT_FOCUS_LOST);
                ASSERT_TRUE(run.Frame());
            }
            c.Quit(Platform(), world);
            // Allows up to three frames for the quit to take effect and stops at the first one
            // that returns false.
            for (int i = 0; i < 3 && run.Frame(); ++i) {
            }
            EXPECT_FALSE(run.Running());
            // Copied inside the block, because the end of the run may take the world's objects,
            // and the recorder with them.
            pauses = recorder->Pauses;
        }
        // Exactly one pause and no resume, whichever way the run ended.
        EXPECT_EQ(pauses, std::vector<bool>{true});
    }
}

}  // namespace

namespace {

using namespace eng;
using rendertest::GlTest;

class SdlPlatformFonts : public GlTest {};

TEST_F(SdlPlatformFonts, TheFontsAreTheGamesOwnCopiesNotTheSystems) {
    FontFiles fonts;
    for (const std::string& path : {fonts.Regular, fonts.Bold, fonts.Icons}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(path.find("/usr/share/fonts"), std::string::npos);
        // Each font must have its licence text beside it. Regular and bold share one, and the icon
        // font has its own.
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_TRUE(std::filesystem::is_regular_file(
            std::filesystem::path(path).parent_path() /
            (path == fonts.Icons ? "LICENSE-FontAwesome.txt" : "LICENSE-DejaVu.txt")));
    }
}

TEST_F(SdlPlatformFonts, ARendererThatCannotStartFailsToOpenAndSaysWhy) {
    SKIP_WITHOUT_GL();
    // The world goes before the platform it points to, and both go before another platform is
    // opened.
    _world.reset();
    _platform.reset();
    test_support::TempFolder folder("shuntling-fonts");
    std::filesystem::create_directories(folder.Path() / "assets" / "fonts");
    // The files exist under the expected names but hold no font, so it is loading them that fails.
    // Each stream is a temporary, closed and written out by the end of its statement.
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        std::ofstream(folder.Path() / "assets" / "fonts" / name) << "not a font";
    const std::string previous = Assets::Root();
    Assets::SetRoot(folder.Path().string());
    SdlPlatform platform(HiddenOptions());
    std::string error;
    EXPECT_FALSE(platform.Init(error));
    EXPECT_NE(error.find("The renderer could not start"), std::string::npos) << error;
    EXPECT_NE(error.find("DejaVuSans.ttf"), std::string::npos) << error;
    // The asset root is shared, so later tests need the old one back. The checks above are EXPECT,
    // which lets the test reach this line even when they fail.
    Assets::SetRoot(previous);
}

}  // namespace
