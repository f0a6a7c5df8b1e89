// The reset button's lockout and the skin button's badge.

#include "engine/fx/Animator.h"
#include "engine/ui/TweenPosition.h"
#include "game/board/ResetButton.h"
#include "game/shell/SkinButton.h"
#include "tests/progress/ProgressFixture.h"

namespace progress_test {
namespace {

using game::ResetButton;
using game::SkinButton;
using game::UserData;

// Presses a reset button and a skin button in a simulated world and reads back what each one did.
// The reset tests pair the button with an Animator and an event counter, so that a press that only
// animates can be told from one that resets. The skin tests store coins and unlocked skins first
// and build the button afterwards, because it makes up its mind when it starts and does not follow
// the coin total later.
class ResetButtonTest : public ProgressTest {};

TEST_F(ResetButtonTest, SecondPressWithinOneSecondIsIgnoredButStillAnimates) {
    MakeGameController();
    struct Case {
        double SecondPressAfter;
        int Resets;
    };
    // The press animation (0.15 s) is over by the second press, so a new one visibly starts.
    const Case cases[] = {{0.5, 1}, {0.9, 1}, {1.1, 2}};
    float x = -250.0f;
    for (const Case& c : cases) {
        EventCounter resets(game::GameController::OnResetGame);
        eng::Animator* animator = nullptr;
        auto* button = MakeButton<ResetButton>("ResetButton", {x, 0.0f}, [&](ResetButton& b) {
            animator = b.GetObject().AddComponent<eng::Animator>();
        });
        // Earlier buttons are switched off but stay in the world, so each round gets its own
        // place: x is -250, -50, then 150.
        x += 200.0f;
        Frames(1);
        Click(*button);
        EXPECT_EQ(resets.Count, 1);
        EXPECT_FALSE(button->CanReset());
        // 0.5 and 0.9 seconds fall inside the one-second lock, so the count stays at 1; 1.1 falls
        // outside and makes it 2.
        Seconds(c.SecondPressAfter - 1.0 / FPS);
        ASSERT_FALSE(animator->IsPlaying());
        Click(*button);
        EXPECT_EQ(animator->Playing(), eng::Animator::PRESSED) << c.SecondPressAfter;
        EXPECT_EQ(resets.Count, c.Resets) << c.SecondPressAfter;
        button->GetObject().SetActive(false);
    }
}

class SkinButtonTest : public ProgressTest {
protected:
    struct Badge {
        bool Slides;
        bool IconShown;
    };
    Badge FirstFrame() {
        eng::Object* icon = nullptr;
        eng::TweenPosition* tween = nullptr;
        MakeButton<SkinButton>("SkinButton", {0.0f, 0.0f}, [&](SkinButton& b) {
            tween = b.GetObject().AddComponent<eng::TweenPosition>();
            tween->To = {0.0f, -100.0f, 0.0f};
            // The tween and the icon both start switched off, so finding either one on after a
            // frame means the button did it.
            tween->SetEnabled(false);
            icon = World.CreateObject("Badge", &b.GetObject());
            icon->SetActive(false);
            b.Icon = icon;
        });
        Frames(1);
        return {tween->Enabled() && tween->IsForward(), icon->ActiveSelf()};
    }
};

TEST_F(SkinButtonTest, ShowsTheBadgeOnlyWithSixHundredCoinsAndALockedSkin) {
    struct Case {
        const char* Name;
        int Coins;
        std::vector<int> Unlocked;
        bool Shown;
    };
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8};
    const Case cases[] = {
        {"600 with skin 3 locked", 600, {1, 2, 4, 5, 6, 7, 8}, true},
        {"599 with skin 3 locked", 599, {1, 2, 4, 5, 6, 7, 8}, false},
        {"600 on fresh data", 600, {}, true},
        {"600 with every skin unlocked", 600, all, false},
        {"a fortune with every skin unlocked", 1000000, all, false},
    };
    for (const Case& c : cases) {
        FreshStart();
        for (int id : c.Unlocked) UserData::SetSkinStatus(id, 1);
        // Coins and skins must be stored before FirstFrame builds the button, or it would decide
        // on the old values.
        UserData::SetTotalCoin(c.Coins);
        Badge badge = FirstFrame();
        EXPECT_EQ(badge.Slides, c.Shown) << c.Name;
        EXPECT_EQ(badge.IconShown, c.Shown) << c.Name;
    }
}

TEST_F(SkinButtonTest, DecidesOnceAndIgnoresLaterCoinChanges) {
    UserData::SetTotalCoin(599);
    Badge before = FirstFrame();
    // 599 to 700 crosses the price of 600, which would show the badge if the button looked again.
    UserData::SetTotalCoin(700);
    Frames(5);
    eng::Object* icon = World.Find("Badge");
    EXPECT_FALSE(before.IconShown);
    EXPECT_FALSE(icon->ActiveSelf());
}

}  // namespace
}  // namespace progress_test
