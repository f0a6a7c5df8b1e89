// The desktop plug-in's overlays, played as a player would: a video watched or closed, the advert
// after a level, the rating prompt.

#include "GameFixtureHelpers.h"
#include "game/services/DesktopNativeManager.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

// Plays the game with the desktop plug-in and checks which overlay its manager shows and what the
// player's answer does. StartSkip brings up the video through the skip button; ClearShownLevel
// solves both boards and waits for the clear panel, where the rating prompt may appear. Manager()
// dereferences the app's desktop plug-in, so every restart here passes false as its first
// argument. The rating test also passes the same folder each time, because the answer must outlive
// the run.
class DesktopOverlays : public GameFixture {
protected:
    void SetUp() override { Restart(false); }
    game::DesktopNativeManager& Manager() { return *App().DesktopPlugin(); }
    bool PanelShown() { return World().Find("PluginPanel")->ActiveSelf(); }
    void StartSkip(int stage) {
        StartAt(stage);
        Pointer().Tap(2);
        Seconds(1.0);
        // ASSERT ends only this helper, not the test that called it, and needs the helper to
        // return void.
        ASSERT_TRUE(Pointer().Click("SkipButton"));
        Frames(2);
    }
    // Both boards solved through the pointer, then the clear sequence until its panel and the
    // rating request that comes with it.
    void ClearShownLevel() {
        SolveBoard(World(), Pointer(), false);
        SolveBoard(World(), Pointer(), true);
        // Bounded at 600 frames, so a clear sequence that stalls fails at the next line instead of
        // looping for ever.
        for (int i = 0; i < 600 && !Ui()->GameClear->ActiveSelf(); ++i) Frames(1);
        ASSERT_TRUE(Ui()->GameClear->ActiveSelf());
        Frames(2);
    }
    // Takes the parents into account, so a button inside a hidden panel counts as not shown. The
    // name must exist in the scene, since the result of Find is used directly.
    bool Shown(const char* name) { return World().Find(name)->ActiveInHierarchy(); }
};

TEST_F(DesktopOverlays, TheRatingPromptWaitsForLevelTenAndOffersThreeAnswers) {
    test_support::TempFolder folder;
    _platform = eng::HeadlessPlatform(folder.Path().string());
    Restart(false, folder.Path().string());
    StartAt(0);
    ClearShownLevel();
    EXPECT_EQ(Manager().Showing(), game::DesktopNativeManager::Overlay::None)
        << "level 1: the panel stays free";
    ASSERT_TRUE(Pointer().Click("NextButton"));
    // Leaves time after NextButton for an advert to come up; checking at once could pass before it
    // had the chance.
    Seconds(2.5);
    EXPECT_EQ(Manager().Showing(), game::DesktopNativeManager::Overlay::None) << "no advert after level 1";

    Restart(false, folder.Path().string());
    // Stage 9 is level 10, the first clear here that must bring up the prompt.
    StartAt(9);
    ClearShownLevel();
    ASSERT_EQ(Manager().Showing(), game::DesktopNativeManager::Overlay::RatePrompt) << "level 10";
    EXPECT_TRUE(Shown("OverlayRateButton"));
    EXPECT_TRUE(Shown("OverlayNoThanksButton"));
    EXPECT_TRUE(Shown("OverlayLaterButton"));
    ASSERT_TRUE(Pointer().Click("OverlayNoThanksButton"));
    Frames(2);
    EXPECT_FALSE(PanelShown());

    // A new app over the same folder can know of the refusal only from what was saved. Stage 10,
    // level 11, is then cleared to give the prompt another chance to appear.
    Restart(false, folder.Path().string());  // "No Thanks !" holds in the next run too
    StartAt(10);
    ClearShownLevel();
    EXPECT_EQ(Manager().Showing(), game::DesktopNativeManager::Overlay::None);
}

TEST_F(DesktopOverlays, AVideoWatchedToTheEndSkipsTheLevel) {
    StartSkip(3);
    ASSERT_EQ(Manager().Showing(), game::DesktopNativeManager::Overlay::Video);
    EXPECT_TRUE(PanelShown());
    // The wait is taken from the manager's own video length plus a margin, so changing that length
    // doesn't break the test. UntilPlay() then covers the move from stage 3 to 4.
    Seconds(Manager().VideoSeconds() + 0.2);
    UntilPlay();
    EXPECT_EQ(UserData::GetCurrentStage(), 4);
    EXPECT_FALSE(PanelShown());
}

TEST_F(DesktopOverlays, AVideoClosedEarlyPaysNothing) {
    StartSkip(3);
    ASSERT_TRUE(Pointer().Click("OverlayCloseButton"));
    Frames(2);
    EXPECT_EQ(Manager().Showing(), game::DesktopNativeManager::Overlay::None);
    EXPECT_FALSE(PanelShown());
    // The extra second gives a late completion time to arrive; without it a skip granted after
    // closing would go unseen.
    Seconds(1.0);
    EXPECT_EQ(UserData::GetCurrentStage(), 3);
}

TEST_F(DesktopOverlays, TheOverlayKeepsPressesFromTheBoard) {
    StartSkip(3);
    // The position is read with the video already up, and the drag aims at the same block the
    // opening tap reached, so an unchanged position shows that the overlay took the press.
    eng::Vec3 before = Pos(2);
    Pointer().Drag(2, 1.0f);
    EXPECT_EQ(Pos(2), before);
}

}  // namespace
}  // namespace game
