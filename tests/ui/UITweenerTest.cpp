// Widget tweeners of position and scale: forward, reverse, reset, start delays, styles, and what
// enabling and disabling them does.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"

namespace {

using eng::TweenStyle;

// At this step the scene's 0.25 s delay is 15 frames and its 0.5 s run is 30 frames; the frame
// counts in the tests below rest on that.
constexpr double FRAME = 1.0 / 60.0;
// A share of the whole run, hence 100 * EPS where x goes from 0 to 100. One frame of a 0.5 s run
// is 1/30, about 0.033, so at normal time scale a linear tween that is one frame out fails.
constexpr float EPS = 0.02f;

// The finish listener keeps this scene's address, so a scene must stay where it was built while
// its tweener can still finish.
struct TweenScene {
    eng::World World;
    eng::Object* Button;
    eng::TweenPosition* Slide;
    int Finished = 0;

    // From 0 to 100 on x in 0.5 s after 0.25 s, switched off until played, as the scene's buttons are.
    TweenScene() {
        Button = World.CreateObject("SkipButton");
        Slide = Button->AddComponent<eng::TweenPosition>();
        Slide->From = {0, 0, 0};
        Slide->To = {100, 0, 0};
        Slide->Duration = 0.5f;
        Slide->StartDelay = 0.25f;
        // Has to happen before the first tick, because an enabled tweener starts playing by
        // itself.
        Slide->SetEnabled(false);
        Slide->OnFinished.Add([this] { ++Finished; });
    }
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) World.Tick(FRAME);
    }
    float X() const { return Button->LocalPosition().x; }
};

// 14 frames are 0.233 s, still inside the delay, so the button keeps its own -7 instead of jumping
// to From. One more frame ends the delay and 15 more reach half the run. The last 30 frames show
// that a finished tweener neither runs on nor notifies again.
TEST(UITweener, PlayForwardWaitsTheStartDelayThenRunsToTheEndAndStops) {
    TweenScene s;
    s.Button->SetLocalPosition({-7, 0, 0});
    s.Slide->PlayForward();
    EXPECT_TRUE(s.Slide->Enabled());
    s.Tick(14);
    EXPECT_FLOAT_EQ(s.X(), -7.0f);  // still waiting: nothing shown yet
    EXPECT_TRUE(s.Slide->IsWaiting());
    s.Tick(1 + 15);
    EXPECT_NEAR(s.X(), 50.0f, 100 * EPS);
    s.Tick(15);
    EXPECT_FLOAT_EQ(s.X(), 100.0f);
    EXPECT_FALSE(s.Slide->Enabled());
    EXPECT_EQ(s.Finished, 1);
    s.Tick(30);
    EXPECT_EQ(s.Finished, 1);
}

// 45 frames are the delay plus the whole run. Going back takes the same 15 + 30 frames, and the
// tolerance of 1 after the delay is less than one frame's step of 3.3. Finished is 2 because
// arriving at either end counts.
TEST(UITweener, PlayReverseRunsBackAfterItsOwnStartDelay) {
    TweenScene s;
    s.Slide->PlayForward();
    s.Tick(45);
    ASSERT_FLOAT_EQ(s.X(), 100.0f);

    s.Slide->PlayReverse();
    s.Tick(15);
    EXPECT_NEAR(s.X(), 100.0f, 1.0f);  // the delay counts again for a stopped tweener
    s.Tick(15);
    EXPECT_NEAR(s.X(), 50.0f, 100 * EPS);
    s.Tick(15);
    EXPECT_FLOAT_EQ(s.X(), 0.0f);
    EXPECT_EQ(s.Finished, 2);
}

// The delay is read for the new play, so the very first frame already moves, and 1 + 29 frames
// make the full run back.
TEST(UITweener, ZeroStartDelaySetBeforePlayingInReverseLeavesAtOnce) {
    TweenScene s;
    s.Slide->PlayForward();
    s.Tick(45);
    s.Slide->StartDelay = 0.0f;
    s.Slide->PlayReverse();
    s.Tick(1);
    EXPECT_LT(s.X(), 100.0f);
    s.Tick(29);
    EXPECT_FLOAT_EQ(s.X(), 0.0f);
}

// Only 5 of the 15 waiting frames have passed, so the factor is still 0, which is already the end
// for a reverse play.
TEST(UITweener, ShorterDelaySetWhileWaitingTakesEffectAtOnce) {
    TweenScene s;
    s.Slide->PlayForward();
    s.Tick(5);
    s.Slide->StartDelay = 0.0f;
    s.Slide->PlayReverse();  // still at the start: it is done at once
    s.Tick(1);
    EXPECT_FLOAT_EQ(s.X(), 0.0f);
    EXPECT_FALSE(s.Slide->Enabled());
}

// A new tweener stands at factor 0, so playing in reverse has nowhere to go. It must still switch
// itself off and notify once, or code waiting for the finish would hang.
TEST(UITweener, PlayInTheDirectionItAlreadyStandsFinishesWithoutMoving) {
    TweenScene s;
    s.Slide->StartDelay = 0.0f;
    s.Slide->PlayReverse();
    s.Tick(2);
    EXPECT_FLOAT_EQ(s.X(), 0.0f);
    EXPECT_FALSE(s.Slide->Enabled());
    EXPECT_EQ(s.Finished, 1);
}

// The pop lasts 12 frames, so 14 are enough for the automatic first play. Each round then ticks 3
// frames, a quarter of the run, which gives about 1.225. Rounds two and three therefore restart a
// pop that is still running, and the reset has to show 1.3 before any tick.
TEST(UITweener, ResetToBeginningShowsTheStartAndPlayRestartsThePop) {
    eng::World world;
    eng::Object* counter = world.CreateObject("CoinCounter");
    auto* pop = counter->AddComponent<eng::TweenScale>();
    pop->From = eng::Vec3(1.3f);
    pop->To = eng::Vec3(1.0f);
    pop->Duration = 0.2f;
    for (int i = 0; i < 14; ++i) world.Tick(FRAME);
    ASSERT_FLOAT_EQ(counter->LocalScale().x, 1.0f);  // it played once when the scene started

    for (int coin = 0; coin < 3; ++coin) {
        pop->ResetToBeginning();
        EXPECT_FLOAT_EQ(counter->LocalScale().x, 1.3f);
        pop->PlayForward();
        world.Tick(FRAME);
        world.Tick(FRAME);
        world.Tick(FRAME);
        EXPECT_LT(counter->LocalScale().x, 1.3f);
        EXPECT_GT(counter->LocalScale().x, 1.0f);
    }
}

// After 30 frames the slide is halfway. The reset puts x back to 0 at once and rewinds the wait
// too, so 14 frames later nothing has moved; without that x would already have left 0.
TEST(UITweener, ResetToBeginningMakesTheStartDelayCountAgain) {
    TweenScene s;
    s.Slide->PlayForward();
    s.Tick(30);
    s.Slide->ResetToBeginning();
    EXPECT_FLOAT_EQ(s.X(), 0.0f);
    s.Tick(14);
    EXPECT_FLOAT_EQ(s.X(), 0.0f);
    s.Tick(16);
    EXPECT_GT(s.X(), 0.0f);
}

// Ticks on an inactive object must not use up the delay. Once it is active, 1 + 6 + 15 frames
// bring it to half of the 0.5 s hop.
TEST(UITweener, EnabledInTheSceneItPlaysForwardFromItsStartWhenActivated) {
    eng::World world;
    eng::Object* pet = world.CreateObject("Pet");
    pet->SetActive(false);
    auto* hop = pet->AddComponent<eng::TweenPosition>();
    hop->From = {0, 0, 0};
    hop->To = {0, 1, 0};
    hop->Duration = 0.5f;
    hop->StartDelay = 0.1f;
    world.Tick(FRAME);
    EXPECT_FLOAT_EQ(pet->LocalPosition().y, 0.0f);
    pet->SetActive(true);
    for (int i = 0; i < 1 + 6 + 15; ++i) world.Tick(FRAME);  // the starting frame, the delay, half the run
    EXPECT_NEAR(pet->LocalPosition().y, 0.5f, EPS);
}

// Re-enabling spends one starting frame without movement, unlike PlayForward, whose first frame
// moves when there is no delay. The 15 frames left of the run then end exactly at 100, so the
// factor was kept and not restarted.
TEST(UITweener, DisablingStopsWhereItIsAndEnablingContinuesFromThere) {
    TweenScene s;
    s.Slide->StartDelay = 0.0f;
    s.Slide->PlayForward();
    s.Tick(15);
    float stopped = s.X();
    s.Slide->SetEnabled(false);
    s.Tick(30);
    EXPECT_FLOAT_EQ(s.X(), stopped);
    s.Slide->SetEnabled(true);
    s.Tick(1);  // the frame it starts in does not move it
    EXPECT_FLOAT_EQ(s.X(), stopped);
    s.Tick(15);
    EXPECT_FLOAT_EQ(s.X(), 100.0f);
}

// 45 frames are 1.5 runs: Loop is halfway through its second run, PingPong halfway on its way
// back. 66 frames are 2.2 runs, so PingPong is going forward again at 0.2. The end of a run is no
// finish for these styles, so the listener stays silent.
TEST(UITweener, LoopAndPingPongStylesKeepRunning) {
    struct Case {
        TweenStyle Style;
        int Frames;  // after the starting frame, at 0.5 s per run
        float Expected;
        bool Forward;
    };
    const Case cases[] = {{TweenStyle::Loop, 45, 0.5f, true},
                          {TweenStyle::Loop, 75, 0.5f, true},
                          {TweenStyle::PingPong, 45, 0.5f, false},
                          {TweenStyle::PingPong, 66, 0.2f, true}};
    for (const Case& c : cases) {
        TweenScene s;
        s.Slide->Style = c.Style;
        s.Slide->StartDelay = 0.0f;
        s.Slide->PlayForward();
        s.Tick(c.Frames);
        EXPECT_NEAR(s.Slide->Factor(), c.Expected, EPS) << int(c.Style) << " " << c.Frames;
        EXPECT_EQ(s.Slide->IsForward(), c.Forward) << int(c.Style) << " " << c.Frames;
        EXPECT_TRUE(s.Slide->Enabled());
        EXPECT_EQ(s.Finished, 0);
    }
}

// InQuad squares the factor, so half the time gives 0.5 * 0.5 = 0.25 of the way, while 1 stays 1.
TEST(UITweener, EasedMethodShapesTheMiddleButKeepsTheEnds) {
    TweenScene s;
    s.Slide->StartDelay = 0.0f;
    s.Slide->Method = eng::Ease::InQuad;
    s.Slide->PlayForward();
    s.Tick(15);
    EXPECT_NEAR(s.X(), 25.0f, 100 * EPS);
    s.Tick(15);
    EXPECT_FLOAT_EQ(s.X(), 100.0f);
}

// 30 frames at time scale 0.5 are 0.25 s of game time, half the run.
TEST(UITweener, RunsOnGameTime) {
    TweenScene s;
    s.Slide->StartDelay = 0.0f;
    s.World.SetTimeScale(0.5);
    s.Slide->PlayForward();
    s.Tick(30);
    EXPECT_NEAR(s.X(), 50.0f, 100 * EPS);
}

}  // namespace
