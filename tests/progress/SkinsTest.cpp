// The skin screen: the catalogue's preview, the item buttons and the random unlock with its
// highlight run.

#include <algorithm>
#include <set>

#include "engine/fx/ParticleSystem.h"
#include "game/progress/SkinController.h"
#include "game/progress/SkinItemButton.h"
#include "game/progress/UnlockRandomButton.h"
#include "tests/progress/ProgressFixture.h"

namespace progress_test {
namespace {

using game::SkinController;
using game::SkinItemButton;
using game::UnlockRandomButton;
using game::UserData;

// Builds a complete skin screen, clicks its buttons and steps frames to follow a random unlock
// from the charge to the win. Tests store the unlocked skins and the coins, then call
// BuildSkinScreen, which fills Controller, Items and UnlockButton; the reading helpers use these
// without a check and so must not run before it. WatchFrames turns the highlight run into a list
// of ids that can be compared, while the stored status, the selected skin, the preview model and
// the sparkle show who won.
constexpr int SKINS = 9;
// Lies outside the ids 0 to 8, so that "no frame lit" cannot be taken for skin 0.
constexpr int NONE = -1;

class SkinsTest : public ProgressTest {
protected:
    void Unlock(std::initializer_list<int> ids) {
        for (int id : ids) UserData::SetSkinStatus(id, 1);
    }

    // The skin screen as the scene holds it: previews and frames per skin, nine items named by
    // their ids, and the unlock button over skins 1 to 8.
    void BuildSkinScreen() {
        eng::Object* previews = World.CreateObject("Skin3D");
        eng::Object* o = World.CreateObject("SkinController");
        // The object stays inactive while its lists are filled, so the controller first becomes
        // active with all nine models and frames in place.
        o->SetActive(false);
        Controller = o->AddComponent<SkinController>();
        for (int id = 0; id < SKINS; ++id) {
            Controller->Model.push_back(World.CreateObject("Model" + std::to_string(id), previews));
            eng::Object* frame = World.CreateObject("Frame" + std::to_string(id), previews);
            frame->SetActive(false);
            Controller->UnlockFrame.push_back(frame);
        }
        o->SetActive(true);

        // A test may build the screen several times; without this, Items[0] would still point at a
        // button of the previous screen.
        Items.clear();
        for (int id = 0; id < SKINS; ++id) {
            // Five items fit in a row, and the integer division gives the row: id 7 is column 2 of
            // row 1, at x = 0 and y = 150.
            eng::Vec2 at{-300.0f + 150.0f * static_cast<float>(id % 5),
                         300.0f - 150.0f * static_cast<float>(id / 5)};
            Items.push_back(MakeButton<SkinItemButton>(std::to_string(id), at, [this](SkinItemButton& b) {
                b.SpriteOn = "ItemOn";
                b.SpriteOff = "ItemOff";
                World.CreateObject("Icon", &b.GetObject())->SetActive(false);
                auto* sparkle =
                    World.CreateObject("Sparkle", &b.GetObject())->AddComponent<eng::ParticleSystem>();
                // Sparkles that play by themselves would make every item look freshly won to
                // Sparkles().
                sparkle->PlayOnAwake = false;
            }));
        }
        UnlockButton =
            MakeButton<UnlockRandomButton>("UnlockRandomButton", {0.0f, -400.0f}, [](UnlockRandomButton& b) {
                // The range is half open: Max = 9 still makes skin 8 the last candidate, and skin
                // 0 is left out.
                b.Min = 1;
                b.Max = SKINS;
            });
        Frames(1);
    }

    // Returns the id of the lit frame, or NONE when all are dark. Two lit frames also fail the
    // running test, so each caller checks for overlap in passing.
    int LitFrame() const {
        int lit = NONE;
        for (int id = 0; id < SKINS; ++id)
            if (Controller->UnlockFrame[static_cast<size_t>(id)]->ActiveSelf()) {
                EXPECT_EQ(lit, NONE) << "two frames lit at once";
                lit = id;
            }
        return lit;
    }
    // Steps frame by frame and lists each newly lit frame (NONE when all go dark).
    std::vector<int> WatchFrames(double seconds) {
        std::vector<int> seen;
        int last = LitFrame();
        // Rounding keeps the frame count right when the product lands just under a whole number,
        // where a plain cast would lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * FPS)); ++i) {
            Frames(1);
            int lit = LitFrame();
            // Only changes are listed. A frame that is already lit when watching starts, or that
            // stays lit as runner and then as winner, adds no new entry.
            if (lit != last) seen.push_back(lit);
            last = lit;
        }
        return seen;
    }
    // Gives the id of the one active preview, NONE for no preview, and -2 as soon as there are
    // several, so that two models showing at once match no expected id.
    int ActiveModel() const {
        int active = NONE;
        for (int id = 0; id < SKINS; ++id)
            if (Controller->Model[static_cast<size_t>(id)]->ActiveSelf()) active = active == NONE ? id : -2;
        return active;
    }
    bool Sparkles(int id) const {
        return Items[static_cast<size_t>(id)]
            ->GetObject()
            .GetComponentInChildren<eng::ParticleSystem>()
            ->IsEmitting();
    }

    SkinController* Controller = nullptr;
    std::vector<SkinItemButton*> Items;
    UnlockRandomButton* UnlockButton = nullptr;
};

TEST_F(SkinsTest, UnlockButtonIsEnabledOnlyWithTheCostInHandAndASkinLeftToWin) {
    struct Case {
        const char* Name;
        int Coins;
        std::vector<int> Unlocked;
        bool Enabled;
    };
    // The pairs sit on both sides of each limit: 600 against 599 coins, and one skin left against
    // none left.
    const Case cases[] = {
        {"600 on fresh data", 600, {}, true},
        {"599 on fresh data", 599, {}, false},
        {"600 with every skin won", 600, {1, 2, 3, 4, 5, 6, 7, 8}, false},
        {"5000 with one skin left", 5000, {1, 2, 3, 4, 5, 6, 7}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FreshStart();
        for (int id : c.Unlocked) UserData::SetSkinStatus(id, 1);
        UserData::SetTotalCoin(c.Coins);
        BuildSkinScreen();
        EXPECT_EQ(UnlockButton->Button()->IsEnabled(), c.Enabled);
    }
    FreshStart();
    UserData::SetTotalCoin(599);
    BuildSkinScreen();
    // No frame is stepped before the check, so the button has to react during the write itself.
    UserData::SetTotalCoin(600);  // follows the coin total while open
    EXPECT_TRUE(UnlockButton->Button()->IsEnabled());
}

TEST_F(SkinsTest, ItemsShowUnlockedSkinsAndSelectWhenPressed) {
    Unlock({2, 5});
    UserData::SetSelectedSkin(2);
    BuildSkinScreen();
    struct Case {
        int Id;
        bool Enabled;
        const char* Sprite;
        bool Icon;
    };
    // Skin 0 is usable without being unlocked. The selected skin wears "ItemOff", other unlocked
    // ones "ItemOn", and a locked one shows the sprite named after its own id, with no icon and a
    // disabled button.
    const Case before[] = {{0, true, "ItemOn", true},
                           {2, true, "ItemOff", true},
                           {5, true, "ItemOn", true},
                           {7, false, "7", false}};
    for (const Case& c : before) {
        SCOPED_TRACE(c.Id);
        const SkinItemButton& item = *Items[static_cast<size_t>(c.Id)];
        EXPECT_EQ(item.Id(), c.Id);
        EXPECT_EQ(item.Button()->IsEnabled(), c.Enabled);
        EXPECT_EQ(item.Sprite()->SpriteName, c.Sprite);
        EXPECT_EQ(item.Button()->NormalSprite, c.Sprite);
        EXPECT_EQ(item.Icon()->ActiveSelf(), c.Icon);
    }
    EXPECT_EQ(ActiveModel(), 2);

    // Counting starts after the setup, so the two clicks on item 5 are the only expected changes.
    EventCounter changes(UserData::OnSkinChange);
    Click(*Items[5]);
    EXPECT_EQ(UserData::SelectedSkin(), 5);
    EXPECT_EQ(Items[5]->Sprite()->SpriteName, "ItemOff");
    EXPECT_EQ(Items[2]->Sprite()->SpriteName, "ItemOn");
    EXPECT_EQ(ActiveModel(), 5);
    Click(*Items[5]);  // already selected: selected again all the same
    EXPECT_EQ(changes.Count, 2);
    Click(*Items[7]);  // locked: the press does not reach it
    EXPECT_EQ(UserData::SelectedSkin(), 5);
}

// Skins 3 and 5 are the locked ones. The run goes 5, 3, and the winner is the entry at half the
// count: 2 / 2 = 1, which is skin 3. The eight-candidate test fits the same rule with 8 / 2 = 4.
TEST_F(SkinsTest, TwoLockedSkinsFlashHighestFirstAndTheLowestWins) {
    Unlock({1, 2, 4, 6, 7, 8});
    UserData::SetTotalCoin(600);
    BuildSkinScreen();
    CoinLog coins;
    Click(*UnlockButton);
    EXPECT_EQ(coins.Totals, std::vector<int>{0});  // charged before the winner is known
    EXPECT_TRUE(Controller->IsRandoming());
    // The charge leaves 600 - 600 = 0 coins, too few for another unlock.
    EXPECT_FALSE(UnlockButton->Button()->IsEnabled());

    std::vector<int> lit = WatchFrames(0.6);
    // Skin 3 ends the run and is also the winner, so its frame stays lit and is listed once.
    EXPECT_EQ(lit, (std::vector<int>{5, 3}));
    EXPECT_TRUE(Controller->IsRandoming());
    // The skin is stored as unlocked only when the run is over, not when the winner is already
    // lit.
    EXPECT_EQ(UserData::GetSkinStatus(3), 0);
    lit = WatchFrames(0.15);  // 0.1 + 2 x 0.15 + 0.3 = 0.7 s
    EXPECT_EQ(lit, std::vector<int>{NONE});
    EXPECT_FALSE(Controller->IsRandoming());
    EXPECT_EQ(UserData::GetSkinStatus(3), 1);
    EXPECT_EQ(UserData::GetSkinStatus(5), 0);
    EXPECT_EQ(UserData::SelectedSkin(), 3);
    EXPECT_EQ(ActiveModel(), 3);
    EXPECT_TRUE(Sparkles(3));
    EXPECT_FALSE(Sparkles(5));
    EXPECT_TRUE(Items[3]->Button()->IsEnabled());
    EXPECT_EQ(Items[3]->Sprite()->SpriteName, "ItemOff");
}

TEST_F(SkinsTest, EightCandidatesRunForOnePointSixSecondsAndTheMiddleOneWins) {
    UserData::SetTotalCoin(600);
    BuildSkinScreen();
    Click(*UnlockButton);
    EXPECT_EQ(UserData::TotalCoin(), 0);
    EXPECT_FALSE(UnlockButton->Button()->IsEnabled());

    // The whole run takes 0.1 + 8 x 0.15 + 0.3 = 1.6 s. Watching for 1.55 s stops just before the
    // end, and the 0.1 s further down passes it.
    std::vector<int> lit = WatchFrames(1.55);
    EXPECT_TRUE(Controller->IsRandoming());
    // Eight runners plus the winner lit once more. This has to be an ASSERT, since the lines below
    // index up to lit[8].
    ASSERT_EQ(lit.size(), 9u);
    std::vector<int> run(lit.begin(), lit.begin() + 8);
    // The order of the run is not fixed, so a sorted copy checks that each candidate was lit
    // exactly once.
    std::vector<int> sorted = run;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(run.back(), 1);  // the lowest locked id is always listed last
    int winner = run[4];
    EXPECT_EQ(lit[8], winner);

    WatchFrames(0.1);
    EXPECT_FALSE(Controller->IsRandoming());
    EXPECT_EQ(LitFrame(), NONE);
    EXPECT_EQ(UserData::SelectedSkin(), winner);
    for (int id = 1; id < SKINS; ++id) EXPECT_EQ(UserData::GetSkinStatus(id), id == winner ? 1 : 0) << id;
    EXPECT_TRUE(Sparkles(winner));
    EXPECT_EQ(ActiveModel(), winner);
}

TEST_F(SkinsTest, PressDuringAPickChargesNothing) {
    // Enough for two unlocks, so that the second press finds an enabled button and is turned away
    // by the running pick, not by a lack of coins.
    UserData::SetTotalCoin(1200);
    BuildSkinScreen();
    Click(*UnlockButton);
    EXPECT_EQ(UserData::TotalCoin(), 600);
    Seconds(0.5);
    ASSERT_TRUE(UnlockButton->Button()->IsEnabled());
    Click(*UnlockButton);
    EXPECT_EQ(UserData::TotalCoin(), 600);
    // With the 0.5 s above this makes 2 s, longer than the 1.6 s a run of eight takes.
    Seconds(1.5);
    int unlocked = 0;
    // Each unlocked skin has status 1, so the sum is the number of skins won.
    for (int id = 1; id < SKINS; ++id) unlocked += UserData::GetSkinStatus(id);
    EXPECT_EQ(unlocked, 1);
    EXPECT_FALSE(Controller->IsRandoming());
}

TEST_F(SkinsTest, LastLockedSkinIsWonAtOnceAndChargedAfterwards) {
    Unlock({1, 2, 3, 4, 5, 6, 7});
    UserData::SetTotalCoin(600);
    BuildSkinScreen();
    std::vector<std::string> order;
    // Each entry notes the coin total at that moment. "with 600" therefore proves that the skin
    // was selected before the charge, the reverse of what happens with several candidates.
    int onSkin = UserData::OnSkinChange.Add([&] {
        order.push_back("select " + std::to_string(UserData::SelectedSkin()) + " with " +
                        std::to_string(UserData::TotalCoin()));
    });
    int onUnlock =
        SkinController::OnUnlockSkin.Add([&](int id) { order.push_back("unlock " + std::to_string(id)); });
    CoinLog coins;
    Click(*UnlockButton);
    // Both events outlive this test and the handlers hold a reference to the local list, so they
    // have to be removed before it goes away.
    UserData::OnSkinChange.Remove(onSkin);
    SkinController::OnUnlockSkin.Remove(onUnlock);

    EXPECT_EQ(order, (std::vector<std::string>{"select 8 with 600", "unlock 8"}));
    EXPECT_EQ(coins.Totals, std::vector<int>{0});
    EXPECT_EQ(UserData::GetSkinStatus(8), 1);
    EXPECT_FALSE(Controller->IsRandoming());
    EXPECT_FALSE(UnlockButton->Button()->IsEnabled());
    EXPECT_TRUE(Sparkles(8));
    EXPECT_TRUE(WatchFrames(1.0).empty());  // no highlight run
}

TEST_F(SkinsTest, UnlockWithNothingLeftToWinChargesNothingAndStaysReady) {
    Unlock({1, 2, 3, 4, 5, 6, 7, 8});
    UserData::SetTotalCoin(600);
    BuildSkinScreen();
    CoinLog coins;
    // Called directly, because the unlock button is disabled in this state and a click would not
    // get this far.
    Controller->RandomUnlock(600, 1, SKINS);
    EXPECT_TRUE(coins.Totals.empty());
    EXPECT_EQ(UserData::TotalCoin(), 600);
    EXPECT_FALSE(Controller->IsRandoming());

    // Still ready: a range with a locked skin unlocks it.
    Controller->RandomUnlock(100, 9, 10);
    // Skin 9 lies beyond the nine skins of this screen, so only the stored status and the coins
    // are checked: 600 - 100 = 500.
    EXPECT_EQ(UserData::GetSkinStatus(9), 1);
    EXPECT_EQ(UserData::TotalCoin(), 500);
}

}  // namespace
}  // namespace progress_test
