// The bridge to the platform plug-in inside the game scene: calls reach the plug-in, reports come
// back as the completion event, and the editor run simulates finished videos.

#include "GameFixture.h"
#include "game/services/NativeController.h"

namespace game {
namespace {

// Drives NativeController through the running game and watches both sides of it: the calls counted
// by the test plug-in and the effects in the game. A report sent by the plug-in comes back through
// the static OnVideoComplete event, while in editor mode a skip completes with no plug-in call.
// The later tests reload the scene and check that the first bridge and its single plug-in stay in
// use.
class Bridge : public GameFixture {};

struct Completions {
    int Count = 0;
    void OnComplete() { ++Count; }
};

TEST_F(Bridge, OnlyTheExactReportTrueCompletesAVideo) {
    StartAt(0);
    Completions seen;
    NativeController::OnVideoComplete.Add(&seen, &Completions::OnComplete);
    NativeController::Instance()->ShowVideoAds();
    // Near misses in case and spacing go first, under the same video request. The exact "true"
    // must still be accepted after them, so a refused report doesn't use up the request.
    for (const char* report : {"TRUE", " true", "true ", "false", "True"}) Plugin().SendVideoReport(report);
    Frames(1);
    EXPECT_EQ(seen.Count, 0);
    Plugin().SendVideoReport("true");
    Frames(1);
    EXPECT_EQ(seen.Count, 1);
    // The event is static and holds a pointer to this local, so the handler must come off before
    // the test returns.
    NativeController::OnVideoComplete.Remove(&seen, &Completions::OnComplete);
}

TEST_F(Bridge, TheEditorRunSkipsAtOnceButStillAsksWhetherAVideoIsReady) {
    // Editor mode is set before the game starts, so it's in force from the first scene.
    _platform.SetEditor(true);
    StartAt(7);
    // The tap starts play, and the following second lets the buttons slide in before SkipButton is
    // clicked.
    Pointer().Tap(2);
    Seconds(1.0);
    int loads = World().SceneLoadCount();
    ASSERT_TRUE(Pointer().Click("SkipButton"));
    EXPECT_EQ(Plugin().CallCount("ShowVideoAds"), 0u) << "no plug-in call in the editor";
    // The scene has already been loaded again with no frame run since the click.
    EXPECT_EQ(World().SceneLoadCount(), loads + 1);
    UntilPlay();
    EXPECT_EQ(UserData::GetCurrentStage(), 8);
    Seconds(0.5);
    ASSERT_TRUE(Pointer().Click("SkinButton"));
    ASSERT_TRUE(Pointer().Click("FreeCoinButton"));
    EXPECT_EQ(Plugin().CallCount("CanShowVideoAds"), 1u);
    EXPECT_EQ(UserData::TotalCoin(), 100);
}

TEST_F(Bridge, TheFrameRateTargetIsSixtyAndACopyLeavesTheFirstBridgeInPlace) {
    StartAt(0);
    EXPECT_EQ(World().TargetFrameRate(), 60);
    NativeController* first = NativeController::Instance();
    // Moving the target off 60 first means the later 60 must have been set again during the
    // reload.
    World().SetTargetFrameRate(30);
    World().LoadScene("Game");  // brings a second bridge, which removes itself
    Frames(3);
    EXPECT_EQ(World().TargetFrameRate(), 60);
    EXPECT_EQ(NativeController::Instance(), first);
    EXPECT_EQ(World().FindObjectsOfType<NativeController>().size(), 1u);
    // The second bridge's removal must not take the plug-in away from the one that stays.
    EXPECT_TRUE(first->HasPlugin());
}

TEST_F(Bridge, OnePlugInServesTheWholeRun) {
    StartAt(0);
    EXPECT_EQ(Plugin().InstanceCount(), 1);
    NativeController* first = NativeController::Instance();
    for (int reload = 1; reload <= 3; ++reload) {
        ASSERT_TRUE(Pointer().Click("HomeButton"));
        UntilPlay();
        EXPECT_EQ(Plugin().InstanceCount(), 1) << "after reload " << reload;
    }
    EXPECT_EQ(NativeController::Instance(), first);
    // The one plug-in still takes the calls.
    first->ShowIntersititalAds();
    // After three reloads one request arrives once, so no earlier scene left a second receiver
    // behind.
    EXPECT_EQ(Plugin().CallCount("ShowInterstitialAds"), 1u);
}

}  // namespace
}  // namespace game
