// The screens around the board: title overlay, play buttons, popups, the back key and skipping.

#include "CustomLevels.h"
#include "GameFixture.h"
#include "game/common/GameData.h"
#include "game/progress/PackedDateTime.h"

namespace game {
namespace {

class Screens : public GameFixture {};

TEST_F(Screens, TitleOpensWithPlayAndTheFirstTouchStartsPlay) {
    Store().SetInt("CURRENT_STAGE", 0);
    App().Start();
    Frames(1);
    // An odd count rounds up to one more pair: 5 entries give (5 + 1) / 2 = 3 pairs, so 0.3 s. The
    // slack of 1.5 / 60 is a frame and a half, because play opens on a whole frame.
    size_t entries = Controller()->AdditionBlockList.size();
    double built = World().Time();
    EXPECT_FALSE(Controller()->CanPlay());
    EXPECT_FALSE(Ui()->Help->ActiveSelf());
    UntilPlay();
    // Input opens 0.1 s per pair of board objects after the build.
    EXPECT_NEAR(World().Time() - built, 0.1 * double((entries + 1) / 2), 1.5 / 60);
    EXPECT_TRUE(Ui()->Help->ActiveSelf());
    // The title does not count as a popup, so the first tap still reaches the board.
    EXPECT_FALSE(Ui()->IsUnderPopup());
    Pointer().Tap(2);
    EXPECT_FALSE(Ui()->Help->ActiveSelf());
    EXPECT_TRUE(Ui()->PlayStarted());
    Pointer().Tap(2);  // a further touch changes nothing
    EXPECT_FALSE(Ui()->Help->ActiveSelf());
}

TEST_F(Screens, APendingDailyRewardHoldsTheTitleBackUntilItCloses) {
    // Saved 20 minutes before now: the reward panel opens with the scene.
    eng::WallClock now = _platform.Now();
    // The ticks and the written offset come from the same clock reading, so the saved time is 20
    // minutes old in the same local time. It must be stored before the start, because the panel
    // opens with the scene.
    int64_t then = PackedDateTime::LocalTicks(now) - 20 * PackedDateTime::TICKS_PER_MINUTE;
    Store().SetString("DAILY_REWARD", PackedDateTime::Write(then, now.UtcOffsetSeconds));
    StartAt(0);
    Seconds(0.5);
    ASSERT_TRUE(Ui()->DailyReward->ActiveSelf());
    EXPECT_FALSE(Ui()->Help->ActiveSelf()) << "no title while the reward waits";
    ASSERT_TRUE(Pointer().Click("ClaimButton"));
    Seconds(2.1);
    EXPECT_FALSE(Ui()->DailyReward->ActiveSelf());
    EXPECT_TRUE(Ui()->Help->ActiveSelf());
}

TEST_F(Screens, BackKeyAsksBeforeQuitting) {
    StartAt(0);
    struct Case {
        eng::DialogResult Answer;
        bool Quits;
    };
    // The exit dialog puts Cancel on the positive button and Exit on the negative one, so Negative
    // is the answer that quits. It runs last, which lets the two others be checked before any quit
    // has been requested.
    for (Case c : {Case{eng::DialogResult::Positive, false}, Case{eng::DialogResult::Neutral, false},
                   Case{eng::DialogResult::Negative, true}}) {
        World().QueueKeyDown(eng::KeyCode::Escape);
        Frames(1);
        auto dialog = Dialogs().Current();
        ASSERT_TRUE(dialog.has_value());
        EXPECT_EQ(dialog->Title, "Exit");
        EXPECT_EQ(dialog->Message, "Are you sure you want to exit ?");
        EXPECT_EQ(dialog->Positive, "Cancel");
        EXPECT_EQ(dialog->Negative, "Exit");
        EXPECT_EQ(dialog->Neutral, "");
        ASSERT_TRUE(Dialogs().Answer(c.Answer));
        Frames(1);
        EXPECT_EQ(_platform.QuitRequested(), c.Quits);
        EXPECT_EQ(World().ActiveSceneName(), "Game");
    }
}

TEST_F(Screens, BackKeyOpensTheDialogUnderAPopupAndTheNextPressClosesIt) {
    StartAt(0);
    Seconds(0.5);
    ASSERT_TRUE(Pointer().Click("SkinButton"));
    ASSERT_TRUE(Ui()->IsUnderPopup());
    // As a phone's alert: back opens one dialog, back again closes it as Cancel would, and so on.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        World().QueueKeyDown(eng::KeyCode::Escape);
        Frames(1);
        ASSERT_EQ(Dialogs().OpenCount(), 1u);
        World().QueueKeyDown(eng::KeyCode::Escape);
        Frames(2);
        EXPECT_EQ(Dialogs().OpenCount(), 0u);
        EXPECT_FALSE(_platform.QuitRequested());
        EXPECT_TRUE(Ui()->IsUnderPopup()) << "the pets screen stays as it was";
    }
    // Two presses in one frame: the first opens the dialog, the second closes it.
    World().QueueKeyDown(eng::KeyCode::Escape);
    Frames(1);
    World().QueueKeyDown(eng::KeyCode::Escape);
    World().QueueKeyDown(eng::KeyCode::Escape);
    Frames(2);
    EXPECT_LE(Dialogs().OpenCount(), 1u);
}

TEST_F(Screens, OneBackPressRightAfterAReloadOpensOneDialog) {
    StartAt(0);
    for (int reload = 1; reload <= 3; ++reload) {
        SCOPED_TRACE(reload);
        int loads = World().SceneLoadCount();
        size_t open = Dialogs().OpenCount();
        ASSERT_TRUE(Pointer().Click("HomeButton"));
        // Click has already run the frame that reloads, so the key below falls in the new scene's
        // first frame.
        ASSERT_EQ(World().SceneLoadCount(), loads + 1);
        // The new scene's own navigator has just removed itself; the key is pressed in its first frame.
        World().QueueKeyDown(eng::KeyCode::Escape);
        Frames(1);
        // A second listener left over from the reload would make this open + 2.
        EXPECT_EQ(Dialogs().OpenCount(), open + 1);
        ASSERT_TRUE(Dialogs().Answer(eng::DialogResult::Positive));
        UntilPlay();
    }
}

TEST_F(Screens, SkippingTheLastLevelGoesOnFromLevel161) {
    // Stages count from 0, so 319 is level 320, the last, and the 160 expected at the end is level
    // 161.
    StartAt(319);
    Pointer().Tap(2);  // play starts: the skip button comes in
    Seconds(1.0);
    ASSERT_TRUE(Pointer().Click("SkipButton"));
    EXPECT_EQ(Plugin().CallCount("ShowVideoAds"), 1u);
    int loads = World().SceneLoadCount();
    ASSERT_TRUE(Plugin().CompleteVideo(true));
    Frames(1);  // the report arrives, the stage goes to 320 and the scene reloads at the frame's end
    EXPECT_EQ(World().SceneLoadCount(), loads + 1);
    UntilPlay();
    EXPECT_EQ(UserData::GetCurrentStage(), 160);
}

TEST_F(Screens, AVideoClosedEarlySkipsNothing) {
    StartAt(5);
    Pointer().Tap(2);
    Seconds(1.0);
    ASSERT_TRUE(Pointer().Click("SkipButton"));
    ASSERT_TRUE(Plugin().CompleteVideo(false));
    // Half a second gives a late skip the chance to show before the stage is checked.
    Seconds(0.5);
    EXPECT_EQ(UserData::GetCurrentStage(), 5);
    EXPECT_TRUE(Controller()->CanPlay());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Presses the dialog's own buttons on screen, where the tests above answer it through the
// platform's dialogs.
TEST_F(Screens, TheInGameDialogAnswersWithItsButtons) {
    StartAt(0);
    World().QueueKeyDown(eng::KeyCode::Escape);
    Frames(2);
    // Stays valid through both rounds, since neither answer reloads the scene.
    eng::Object* panel = World().Find("DialogPanel");
    ASSERT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(World().Find("DialogNeutralButton")->ActiveSelf()) << "an empty label shows no button";
    ASSERT_TRUE(Pointer().Click("DialogPositiveButton"));
    Frames(2);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(_platform.QuitRequested());
    World().QueueKeyDown(eng::KeyCode::Escape);
    Frames(2);
    ASSERT_TRUE(Pointer().Click("DialogNegativeButton"));
    Frames(2);
    EXPECT_TRUE(_platform.QuitRequested());
}

}  // namespace
}  // namespace game
