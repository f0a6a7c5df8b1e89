// The level reward: gem tokens burst around the button, land on the coin counter one coin at a
// time, and two seconds after the press the next level loads behind an interstitial.

#include <glm/geometric.hpp>

#include "engine/ui/TweenScale.h"
#include "game/progress/GemTokenFlight.h"
#include "game/shell/GemLabel.h"
#include "game/shell/NextButton.h"
#include "tests/progress/ProgressFixture.h"

namespace progress_test {
namespace {

using game::NextButton;
using game::UserData;

// Marks the objects copied from the gem template.
class GemToken : public eng::Component {};

// Each test builds a clear screen, starts a payment and then steps whole frames at 60 a second,
// reading the coin total, the tokens, the plug-in calls and the scene loads at chosen moments.
// World and coin store are shared by all cases in one test, so loops wait out each payment before
// building the next screen.
class CoinRewardTest : public ProgressTest {
protected:
    // The interstitial is counted through the plug-in's recorded calls, so the native controller
    // has to exist, with its first frame run, before a payment starts.
    void SetUp() override { MakeNative(); }

    // What the clear screen holds: the burst centre, the coin counter and the button.
    NextButton* BuildClearScreen() {
        // Every call makes a new centre and counter and repoints both fields, so in a loop the
        // checks look at the current case's objects and not at those of an earlier one.
        Target = World.CreateObject("Burst", Ui());
        Target->SetPosition({1.0f, 2.0f, 0.0f});
        Goal = World.CreateObject("CoinCounter", Ui());
        Goal->SetPosition({-3.0f, 5.0f, 0.0f});
        return MakeButton<NextButton>("NextButton", {0.0f, -300.0f}, [this](NextButton& b) {
            b.Target = Target;
            b.Goal = Goal;
            b.GemPrefab = {"Gem", [](eng::Object& root) { root.AddComponent<GemToken>(); }};
        });
    }

    // Landed tokens are switched off but stay children of the burst centre, so this counts every
    // token of the burst, flying or landed. The GemToken marker keeps out any other child.
    std::vector<eng::Object*> Tokens() const {
        std::vector<eng::Object*> out;
        for (size_t i = 0; i < Target->ChildCount(); ++i)
            if (Target->Child(i)->GetComponent<GemToken>()) out.push_back(Target->Child(i));
        return out;
    }

    eng::Object* Target = nullptr;
    eng::Object* Goal = nullptr;
};

// At most 20 tokens fly, each worth one coin on landing, and a last event adds whatever is left. A
// payment of zero or less makes no token and raises no coin event, yet the next level still loads
// on time.
TEST_F(CoinRewardTest, PaymentClimbsOneCoinPerTokenThenSettlesOnTheFullAmount) {
    struct Case {
        int HowMany;
        size_t Tokens;
        std::vector<int> Totals;
    };
    // Seven coins from 100 give 101 to 107, one per token. The settling event still comes with
    // nothing left to add, so 107 appears twice.
    std::vector<int> seven = Climb(101, 107);
    seven.push_back(107);
    // Fifty coins send 20 tokens, which take the total from 100 to 120. The settling event then
    // adds the other 30 in one step to reach 150.
    std::vector<int> fifty = Climb(101, 120);
    fifty.push_back(150);
    const Case cases[] = {{0, 0, {}}, {7, 7, seven}, {50, 20, fifty}, {-3, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.HowMany);
        UserData::SetTotalCoin(100);
        NextButton* button = BuildClearScreen();
        Frames(1);
        // The recorder and the world keep counting across cases, so the calls are cleared here and
        // scene loads are compared with a count taken before the payment.
        Plugin->ClearCalls();
        int loads = World.SceneLoadCount();
        CoinLog coins;
        button->InstantiateInCircle(c.HowMany);
        ASSERT_EQ(Tokens().size(), c.Tokens);
        // Tokens start on the burst centre itself at full size; the spread comes from their flight
        // and not from where they are created.
        for (eng::Object* token : Tokens()) {
            EXPECT_EQ(token->LocalPosition(), eng::Vec3(0.0f));
            EXPECT_EQ(token->LocalScale(), eng::Vec3(1.0f));
        }
        Seconds(1.2);  // every token has landed by 1.15 s
        EXPECT_EQ(coins.Totals, c.Totals);
        for (eng::Object* token : Tokens()) {
            EXPECT_FALSE(token->ActiveSelf());
            EXPECT_LT(glm::distance(token->Position(), Goal->Position()), 1e-4f);
        }
        // 72 frames have passed and these 45 make 117, or 1.95 s, just short of the two-second
        // mark. The 6 frames after them reach 123, so the ad and the load must fall in that short
        // window.
        Seconds(0.75);
        EXPECT_EQ(PluginCalls("ShowInterstitialAds"), 0u);
        EXPECT_EQ(World.SceneLoadCount(), loads);
        Seconds(0.1);  // 2.0 s after the payment started, with or without tokens
        EXPECT_EQ(PluginCalls("ShowInterstitialAds"), 1u);
        EXPECT_EQ(World.SceneLoadCount(), loads + 1);
        EXPECT_EQ(World.ActiveSceneName(), "Game");
    }
}

// The reward here is 50 coins, taking 100 to 150. The button must pay it once however often it is
// pressed, and the counter must pop at each coin event.
TEST_F(CoinRewardTest, PressPaysTheLevelRewardOnceAndPopsTheCounterPerCoin) {
    UserData::SetTotalCoin(100);
    NextButton* button = BuildClearScreen();
    eng::UILabel* label = MakeLabel("GemLabel", Goal);
    auto* pop = Goal->AddComponent<eng::TweenScale>();
    pop->To = eng::Vec3(1.2f);
    // The pop starts switched off, so finding it enabled in the watcher below proves that the
    // counter's handler started it.
    pop->SetEnabled(false);
    label->GetObject().AddComponent<game::GemLabel>();
    Frames(1);
    Plugin->ClearCalls();

    int pops = 0;
    CoinLog coins;
    // This watcher has to be added after the GemLabel component, since it checks what that
    // component's handler has just done. A factor of zero means the pop was restarted from the
    // beginning and not merely left running.
    int watch = UserData::OnCoinChange.Add([&] {
        // Runs after the counter's own handler: it has just restarted its pop and shows the total.
        if (pop->Enabled() && pop->Factor() == 0.0f) ++pops;
        EXPECT_EQ(label->Text, std::to_string(UserData::TotalCoin()));
    });
    Click(*button);
    EXPECT_TRUE(button->Claimed());
    EXPECT_EQ(Tokens().size(), 20u);
    Seconds(0.5);
    Click(*button);  // a second press during the payment
    Seconds(0.7);
    std::vector<int> expected = Climb(101, 120);
    expected.push_back(150);
    EXPECT_EQ(coins.Totals, expected);
    // Twenty landings and one settling event make 21 pops, the same as the number of totals
    // expected above.
    EXPECT_EQ(pops, 21);
    EXPECT_EQ(Tokens().size(), 20u);
    EXPECT_EQ(Store.GetInt("COIN", 0), 150);
    // The handler refers to locals of this test while the event is static, so it must be removed
    // before they go out of scope.
    UserData::OnCoinChange.Remove(watch);

    int loads = World.SceneLoadCount();
    Seconds(0.7);  // 1.9 s after the press
    EXPECT_EQ(PluginCalls("ShowInterstitialAds"), 0u);
    Seconds(0.2);
    EXPECT_EQ(PluginCalls("ShowInterstitialAds"), 1u);
    EXPECT_EQ(World.SceneLoadCount(), loads + 1);
    // Three more seconds would expose a second ad or load set off by the press made during the
    // payment.
    Seconds(3.0);
    EXPECT_EQ(PluginCalls("ShowInterstitialAds"), 1u);
    EXPECT_EQ(World.SceneLoadCount(), loads + 1);
}

// The payment must add its remaining coins to the current total, not write a total worked out at
// the start. Otherwise the final step would undo a spend or a gift made in between.
TEST_F(CoinRewardTest, CoinsSpentOrEarnedWhileTokensFlyAreKept) {
    // A spend (an unlock) or a gift (a watched video) landing mid-flight, then the payment settles.
    struct Case {
        const char* What;
        int Change;
    };
    const Case cases[] = {{"spend", -600}, {"gift", 100}, {"none", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        UserData::SetTotalCoin(700);
        NextButton* button = BuildClearScreen();
        Frames(1);
        button->InstantiateInCircle(50);
        Seconds(0.9);  // tokens land from 0.65 s to 1.15 s: some are in, some still fly
        ASSERT_GT(UserData::TotalCoin(), 700);
        ASSERT_LT(UserData::TotalCoin(), 750);
        // The change is applied to the total of this moment, so coins already landed are kept.
        // With the spend, the final total is 700 + 50 - 600 = 150; with the gift it is 850.
        UserData::SetTotalCoin(UserData::TotalCoin() + c.Change);
        Seconds(0.4);
        EXPECT_EQ(UserData::TotalCoin(), 750 + c.Change);
        EXPECT_EQ(Store.GetInt("COIN", 0), 750 + c.Change);
        // This brings the case to 2.3 s, past the scene load, so that nothing from this payment
        // runs into the next case.
        Seconds(1.0);
    }
}

// Seeding twice with the same number replays the same draws, which pins their order as angle, x
// radius, y radius. Drawing them in another order would move the points and fail here.
TEST_F(CoinRewardTest, BurstPointsComeFromAnAngleThenOneRadiusPerAxis) {
    const eng::Vec3 centre{1.0f, 2.0f, 3.0f};
    for (uint32_t seed : {1u, 2u, 99u}) {
        eng::Random::Seed(seed);
        float angle = eng::Random::Value() * 360.0f * (3.14159265f / 180.0f);
        float rx = eng::Random::Range(0.0f, 0.5f);
        float ry = eng::Random::Range(0.0f, 0.5f);
        eng::Random::Seed(seed);
        eng::Vec3 p = game::GemTokenFlight::RandomCircle(centre, 0.5f);
        EXPECT_NEAR(p.x, centre.x + rx * std::sin(angle), 1e-5f) << seed;
        EXPECT_NEAR(p.y, centre.y + ry * std::cos(angle), 1e-5f) << seed;
        EXPECT_EQ(p.z, centre.z);
    }
    // The two radii differ, so a point is not at one fixed distance from the centre. Neither
    // radius exceeds 0.5 and the squares of sine and cosine add to 1, so the distance cannot
    // exceed 0.5 either.
    for (int i = 0; i < 500; ++i) {
        eng::Vec3 p = NextButton().RandomCircle(centre, 0.5f);
        EXPECT_LE(glm::distance(glm::vec2(p), glm::vec2(centre)), 0.5f + 1e-5f);
    }
}

}  // namespace
}  // namespace progress_test

namespace progress_test {
namespace {

// Coins past the limit are dropped. From MAX - 10, a payment of 50 first shows MAX - 9 and ends at
// MAX; from MAX itself the events still come, with the total unchanged.
TEST_F(CoinRewardTest, PaymentsNearTheCoinLimitSaturateInsteadOfOverflowing) {
    constexpr int MAX = UserData::MAX_COINS;
    struct Case {
        int Start;
        int HowMany;
        int Final;
        int AfterFirstToken;
    };
    const Case cases[] = {
        {MAX - 50, 50, MAX, MAX - 49},
        {MAX - 10, 50, MAX, MAX - 9},
        {MAX - 1, 600, MAX, MAX},
        {MAX, 50, MAX, MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Start);
        UserData::SetTotalCoin(c.Start);
        NextButton* button = BuildClearScreen();
        Frames(1);
        CoinLog coins;
        button->InstantiateInCircle(c.HowMany);
        Seconds(1.2);
        ASSERT_FALSE(coins.Totals.empty());
        EXPECT_EQ(coins.Totals.front(), c.AfterFirstToken);
        // A sum that wrapped round would show up as a total below the starting one, even if a
        // later event put the final value right.
        for (int total : coins.Totals) EXPECT_GE(total, c.Start);
        EXPECT_EQ(UserData::TotalCoin(), c.Final);
        Seconds(1.0);
    }
}

}  // namespace
}  // namespace progress_test
