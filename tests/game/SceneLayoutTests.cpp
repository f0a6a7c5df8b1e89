// Where the game scene puts things on screens of different shapes, and what a button's look may reach.

#include <vector>

#include "GameFixture.h"
#include "GameFixtureHelpers.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIDock.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/shell/TopBanner.h"
#include "scenes/ScreenLayout.h"

namespace game {
namespace {

class SceneLayout : public GameFixture {};

// The top strip lies behind the HUD: from past the screen's top edge, over a notch too, down to the
// HUD's lower edge inside the safe area; at the bottom, the skin screen's sheet runs under a home bar
// to the screen's edge while its buttons keep above it.
TEST_F(SceneLayout, TheTopStripRunsFromTheScreensTopEdgeToTheHudsLowerEdgeOnEveryScreenShape) {
    struct Case {
        const char* Name;
        eng::Vec2 Screen;
        eng::EdgeInsets Safe;
        float Bottom;  // the strip's bottom offset, as the screen's ratio picks it
    };
    const Case cases[] = {
        {"2:1", {540, 1080}, {}, TopBanner::TALL_BOTTOM_OFFSET},
        {"16:9", {540, 960}, {}, TopBanner::BOTTOM_OFFSET},
        {"19.5:9", {1080, 2340}, {}, TopBanner::TALL_BOTTOM_OFFSET},
        {"notch and home bar", {720, 1280}, {120, 0, 60, 0}, TopBanner::BOTTOM_OFFSET},
        {"landscape", {1280, 720}, {}, TopBanner::BOTTOM_OFFSET},
        {"landscape, notch at the left", {1280, 720}, {0, 0, 40, 90}, TopBanner::BOTTOM_OFFSET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        World().SetScreenSize(c.Screen);
        World().SetSafeArea(c.Safe);
        StartAt(0);
        auto* uiRoot = World().Find("UI Root")->GetComponent<eng::UIRoot>();
        eng::Object* strip = World().Find("TopBanner");
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->GetComponent<eng::UIAnchor>()->Bottom.Absolute, c.Bottom);

        eng::Rect screen = uiRoot->VisibleRect(), safe = uiRoot->SafeRect();
        eng::Rect r = strip->GetComponent<eng::UISprite>()->LayoutRect();
        const float screenTop = screen.y + screen.height, safeTop = safe.y + safe.height;
        EXPECT_NEAR(r.x, screen.x, 0.01f);
        EXPECT_NEAR(r.width, screen.width, 0.01f);
        EXPECT_NEAR(r.y + r.height, screenTop + TopBanner::TOP_OFFSET, 0.05f) << "past the screen's top";
        EXPECT_NEAR(r.y, safeTop - layout::HUD_ROW, 0.05f) << "down to the HUD's lower edge";
        for (const char* name : {"HomeButton", "Coins", "LevelLabel"}) {
            eng::Rect hud;
            ASSERT_TRUE(eng::ContentRect(*World().Find(name), hud));
            EXPECT_GE(hud.y, r.y) << name << " hangs below the strip";
            EXPECT_LE(hud.y + hud.height, safeTop + 0.01f) << name << " reaches into the notch";
        }

        ASSERT_TRUE(Pointer().Click("SkinButton"));
        Seconds(1.0);
        eng::Rect sheet = World().Find("Sheet")->GetComponent<eng::UISprite>()->LayoutRect();
        EXPECT_LE(sheet.y, screen.y) << "the sheet stops short of the screen's bottom";
        EXPECT_LE(sheet.x, screen.x);
        EXPECT_GE(sheet.x + sheet.width, screen.x + screen.width);
    }
}

class FlyingGems : public GameFixture {
protected:
    // After a press on `button` that pays: the tokens in flight keep their own colour while the pointer
    // leaves the button and comes back over it, and whatever state the button itself shows.
    void ExpectTheirOwnColour(const std::string& button) {
        std::vector<eng::UISprite*> gems;
        World().ForEachObject([&](eng::Object& o) {
            if (o.Name == "GemToken" && o.ActiveInHierarchy())
                gems.push_back(o.GetComponent<eng::UISprite>());
        });
        ASSERT_FALSE(gems.empty());
        const eng::Color colour = gems.front()->Tint;
        const eng::Object* pressed = World().Find(button);
        for (eng::UISprite* gem : gems)
            for (const eng::Object* o = &gem->GetObject(); o; o = o->Parent())
                EXPECT_NE(o, pressed) << "a token under the button takes its tint";

        eng::Vec2 over = Pointer().Pointer();
        for (eng::Vec2 at : {eng::Vec2{10, 10}, over, eng::Vec2{10, 10}}) {
            Pointer().Move(at);
            for (int frame = 0; frame < 12; ++frame) {
                Frames(1);
                for (eng::UISprite* gem : gems) {
                    if (!gem->GetObject().ActiveInHierarchy()) continue;
                    EXPECT_EQ(gem->Tint.r, colour.r);
                    EXPECT_EQ(gem->Tint.g, colour.g);
                    EXPECT_EQ(gem->Tint.b, colour.b);
                    EXPECT_EQ(gem->Tint.a, colour.a);
                    EXPECT_FALSE(gem->IsTintTweening());
                }
            }
        }
    }
};

TEST_F(FlyingGems, KeepTheirColourWhenThePointerLeavesTheNextButton) {
    StartAt(0);
    ClearLevel(World(), Pointer());
    ASSERT_TRUE(Ui()->GameClear->ActiveSelf());
    ASSERT_TRUE(Pointer().Click("NextButton"));
    ExpectTheirOwnColour("NextButton");
}

TEST_F(FlyingGems, KeepTheirColourWhileTheDailyClaimShowsItselfDisabled) {
    StartAt(0);
    Seconds(0.5);
    AwayFor(30 * 60.0);
    ASSERT_TRUE(Ui()->DailyReward->ActiveSelf());
    ASSERT_TRUE(Pointer().Click("ClaimButton"));
    ExpectTheirOwnColour("ClaimButton");
}

}  // namespace
}  // namespace game
