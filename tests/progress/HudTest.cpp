// The level caption, the coin counter, the frame-time overlay, the top strip and self-switching
// effects.

#include "engine/core/Gui.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIAnchor.h"
#include "game/shell/GemLabel.h"
#include "game/shell/HubFPS.h"
#include "game/shell/LevelLabel.h"
#include "game/shell/SelfDeactiveParticle.h"
#include "game/shell/TopBanner.h"
#include "tests/progress/ProgressFixture.h"

namespace progress_test {
namespace {

using game::UserData;

class HudTest : public ProgressTest {};

// Stages are stored from zero and shown from one, so stage 159 reads "Level 160". The caption is
// written when it starts and again at a skip event, not whenever the stored stage changes.
TEST_F(HudTest, LevelCaptionCountsFromOneAndRefreshesOnSkip) {
    struct Case {
        int Stage;
        const char* Caption;
    };
    const Case cases[] = {{0, "Level 1"}, {159, "Level 160"}, {319, "Level 320"}};
    for (const Case& c : cases) {
        FreshStart();
        // The stage is stored before the label is made, because the caption reads it on starting.
        UserData::SetCurrentStage(c.Stage);
        eng::UILabel* label = MakeLabel("LevelLabel");
        label->GetObject().AddComponent<game::LevelLabel>();
        Frames(1);
        EXPECT_EQ(label->Text, c.Caption);
    }
    UserData::SetCurrentStage(41);
    // FreshStart cleared the labels of earlier cases, so the name finds the last one, still
    // showing stage 319.
    eng::UILabel* label = World.Find("LevelLabel")->GetComponent<eng::UILabel>();
    EXPECT_EQ(label->Text, "Level 320");  // a clear advances the stage without telling the caption
    game::GameController::OnSkipLevel.Raise();
    EXPECT_EQ(label->Text, "Level 42");
    label->GetObject().SetActive(false);
    // Had the inactive caption listened, the skip below would have turned it into "Level 8".
    UserData::SetCurrentStage(7);
    game::GameController::OnSkipLevel.Raise();
    EXPECT_EQ(label->Text, "Level 42");  // inactive captions do not listen
}

// The pop sits on the parent and the counter on the label below it, so these tests also show that
// the counter finds a tween above its own object.
class GemLabelTest : public ProgressTest {
protected:
    // The counter's label under a parent that carries the pop.
    void MakeCounter() {
        eng::Object* holder = World.CreateObject("Coins", Ui());
        // The holder stays off until tween, label and counter are all in place, so the counter
        // wakes with the pop already there to be found.
        holder->SetActive(false);
        Pop = holder->AddComponent<eng::TweenScale>();
        Pop->From = eng::Vec3(1.0f);
        Pop->To = eng::Vec3(1.3f);
        Pop->Duration = 0.2f;
        // The pop rests until a coin change starts it; left enabled, it would play by itself and
        // hide whether the counter had done so.
        Pop->SetEnabled(false);
        Label = MakeLabel("GemLabel", holder);
        Counter = Label->GetObject().AddComponent<game::GemLabel>();
        holder->SetActive(true);
        Frames(1);
    }
    eng::TweenScale* Pop = nullptr;
    eng::UILabel* Label = nullptr;
    game::GemLabel* Counter = nullptr;
};

// The total is written without grouping marks, so a million is "1000000", and a negative total
// keeps its sign.
TEST_F(GemLabelTest, WritesTheTotalAsPlainDigits) {
    struct Case {
        int Coins;
        const char* Text;
    };
    const Case cases[] = {{0, "0"}, {1250, "1250"}, {1000000, "1000000"}, {-5, "-5"}};
    MakeCounter();
    EXPECT_EQ(Counter->Scale(), Pop);
    for (const Case& c : cases) {
        UserData::SetTotalCoin(c.Coins);
        EXPECT_EQ(Label->Text, c.Text);
    }
}

// A change that arrives during a pop starts it again from zero instead of letting it run on, so
// quick coins each show.
TEST_F(GemLabelTest, EveryCoinChangeRestartsThePopFromItsStartScale) {
    MakeCounter();
    UserData::SetTotalCoin(10);
    Frames(6);  // 0.1 s: half way
    // Six frames are 0.1 s of a 0.2 s pop, hence 0.5. One frame is about 0.083 of the pop, so the
    // tolerance allows for being one frame out.
    EXPECT_NEAR(Pop->Factor(), 0.5f, 0.1f);
    UserData::SetTotalCoin(11);
    // No frame has run since the change, so the rewind happens inside the coin event itself.
    EXPECT_FLOAT_EQ(Pop->Factor(), 0.0f);
    EXPECT_TRUE(Pop->Enabled());
    EXPECT_TRUE(Pop->IsForward());
    // Twenty frames, about 0.33 s, outlast the pop. It then switches itself off and leaves the
    // holder at the end scale, not back at 1.
    Frames(20);
    EXPECT_FALSE(Pop->Enabled());
    EXPECT_FLOAT_EQ(Pop->GetObject().LocalScale().x, 1.3f);
}

// The label writes only in answer to a coin event. Switching it on again does not reread the
// total, so it shows the old "0" until the next change.
TEST_F(GemLabelTest, AnInactiveCounterMissesChangesUntilTheNextOne) {
    MakeCounter();
    Label->GetObject().SetActive(false);
    UserData::SetTotalCoin(300);
    Label->GetObject().SetActive(true);
    EXPECT_EQ(Label->Text, "0");
    UserData::SetTotalCoin(301);
    EXPECT_EQ(Label->Text, "301");
}

class HubFpsTest : public ProgressTest {};

// The overlay measures real frame time. At a quarter time scale, game time advances by only 1/240
// s a frame, so a reading based on it would settle far from 1/60.
TEST_F(HubFpsTest, ConvergesOnTheRealFrameTimeWhateverTheTimeScale) {
    World.SetScreenSize({1080.0f, 1920.0f});
    auto* fps = World.CreateObject("HubFPS")->AddComponent<game::HubFPS>();
    World.SetTimeScale(0.25);
    // The reading approaches the true value over many frames, so it gets 300 of them before the
    // check.
    Seconds(5.0);
    EXPECT_NEAR(fps->DeltaTime(), 1.0f / 60.0f, 1e-5f);

    eng::Gui gui;
    World.RunGui(gui);
    ASSERT_EQ(gui.Labels().size(), 1u);
    const eng::GuiLabel& label = gui.Labels()[0];
    EXPECT_EQ(label.Text, "16.7 ms (60 fps)");
    // The font is 2% of the screen height with the fraction dropped: 1920 gives 38.4, so 38. The
    // label's area below has the same whole height.
    EXPECT_EQ(label.Style.FontSize, 38);
    EXPECT_FLOAT_EQ(label.Area.x, 0.0f);
    EXPECT_FLOAT_EQ(label.Area.y, 0.0f);
    EXPECT_FLOAT_EQ(label.Area.width, 1080.0f);
    EXPECT_FLOAT_EQ(label.Area.height, 38.0f);
    EXPECT_EQ(label.Style.Alignment, eng::TextAnchor::UpperLeft);
    EXPECT_EQ(label.Style.TextColor, (eng::Color{0.0f, 0.0f, 0.5f, 1.0f}));
}

// The frame rate is the inverse of the time shown: 0.05 s gives 50.0 ms and 20 fps, and 1/144 s
// gives 6.94 ms, shown as 6.9.
TEST_F(HubFpsTest, FormatsMillisecondsWithOneDecimalAndWholeFrames) {
    struct Case {
        float Seconds;
        const char* Text;
    };
    const Case cases[] = {{1.0f / 60.0f, "16.7 ms (60 fps)"},
                          {1.0f / 30.0f, "33.3 ms (30 fps)"},
                          {0.05f, "50.0 ms (20 fps)"},
                          {0.008f, "8.0 ms (125 fps)"},
                          {1.0f / 144.0f, "6.9 ms (144 fps)"}};
    for (const Case& c : cases) EXPECT_EQ(game::HubFPS::Text(c.Seconds), c.Text);
    struct Size {
        int Height, Font;
    };
    // Font sizes are cut and not rounded: 1334 gives 26.68 and so 26, and a height of 49 gives
    // 0.98 and so 0.
    const Size sizes[] = {{1920, 38}, {1334, 26}, {2160, 43}, {49, 0}};
    for (const Size& s : sizes) EXPECT_EQ(game::HubFPS::FontSize(s.Height), s.Font) << s.Height;
}

class TopBannerTest : public ProgressTest {};

// A screen exactly twice as tall as wide already counts as tall: 1080 x 2160 gets the higher
// bottom edge, while 1080 x 1920, at about 1.78, gets the lower one.
TEST_F(TopBannerTest, StartsHigherOnScreensTwiceAsTallAsWide) {
    struct Case {
        eng::Vec2 Screen;
        float Bottom;
    };
    const Case cases[] = {{{1080, 2160}, 1504.0f}, {{1080, 1920}, 1334.0f}, {{1080, 2400}, 1504.0f}};
    for (const Case& c : cases) {
        // Clearing the world makes Ui() build a new layout root, so each case is laid out under a
        // root made for it alone.
        FreshStart();
        World.SetScreenSize(c.Screen);
        eng::Object* strip = World.CreateObject("TopBanner", Ui());
        // The strip stays off until its root is given, so here it wakes with the root known; the
        // next test covers the other order.
        strip->SetActive(false);
        auto* sprite = strip->AddComponent<eng::UISprite>();
        strip->AddComponent<game::TopBanner>()->SetRoot(Ui());
        strip->SetActive(true);
        Frames(1);

        eng::Rect root = Ui()->GetComponent<eng::UIRoot>()->LayoutRect();
        eng::Rect r = sprite->LayoutRect();
        SCOPED_TRACE(c.Screen.y);
        EXPECT_NEAR(r.x, root.x, 0.01f);
        EXPECT_NEAR(r.width, root.width, 0.01f);
        EXPECT_NEAR(r.y, root.y + c.Bottom, 0.01f);
        // The top edge lies 50 units above the root's own top, so the strip reaches past the edge
        // of the layout.
        EXPECT_NEAR(r.y + r.height, root.y + root.height + 50.0f, 0.01f);
    }
}

TEST_F(TopBannerTest, ARootGivenAfterTheStripWokeStillAnchorsIt) {
    World.SetScreenSize({1080, 1920});
    eng::Object* strip = World.CreateObject("TopBanner", Ui());
    auto* sprite = strip->AddComponent<eng::UISprite>();
    auto* banner = strip->AddComponent<game::TopBanner>();  // wakes at once, with no root yet
    // Giving the root must itself set the anchors, since the strip's waking has already passed
    // without one.
    banner->SetRoot(Ui());
    Frames(1);
    eng::Rect root = Ui()->GetComponent<eng::UIRoot>()->LayoutRect();
    eng::Rect r = sprite->LayoutRect();
    EXPECT_NEAR(r.y, root.y + game::TopBanner::BOTTOM_OFFSET, 0.01f);
    EXPECT_NEAR(r.y + r.height, root.y + root.height + game::TopBanner::TOP_OFFSET, 0.01f);
    EXPECT_NEAR(r.width, root.width, 0.01f);
}

class SelfDeactiveParticleTest : public ProgressTest {};

// The effect switches its own object off after one particle duration, counted from the latest
// activation. Each check falls 0.05 s either side of the 1.5 s mark.
TEST_F(SelfDeactiveParticleTest, SwitchesOffOneCycleAfterEachActivation) {
    eng::Object* fx = World.CreateObject("HeartFx");
    fx->SetActive(false);
    fx->AddComponent<eng::ParticleSystem>()->Duration = 1.5f;
    fx->AddComponent<game::SelfDeactiveParticle>();
    fx->SetActive(true);
    Seconds(1.45);
    EXPECT_TRUE(fx->ActiveSelf());
    Seconds(0.1);
    EXPECT_FALSE(fx->ActiveSelf());

    // Switched off early and on again: the old cycle's switch-off must not cut the new one short.
    fx->SetActive(true);
    // The first cycle would end at 1.5 s, but the effect goes off at 1.0 s and on again at 1.2 s.
    // The check at 1.7 s is past the old end, and the new end is due at 2.7 s.
    Seconds(1.0);
    fx->SetActive(false);
    Seconds(0.2);
    fx->SetActive(true);
    Seconds(0.5);  // past where the first of these cycles would have ended
    EXPECT_TRUE(fx->ActiveSelf());
    // The new cycle is now 1.45 s old and must still run; the last 0.1 s takes it past its end.
    Seconds(0.95);
    EXPECT_TRUE(fx->ActiveSelf());
    Seconds(0.1);
    EXPECT_FALSE(fx->ActiveSelf());
}

}  // namespace
}  // namespace progress_test
