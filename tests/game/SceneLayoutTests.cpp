// Where the game scene puts things on screens of different shapes, and what a button's look may reach.

#include <vector>

#include "GameFixture.h"
#include "GameFixtureHelpers.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/shell/TopBanner.h"

namespace game {
namespace {

class SceneLayout : public GameFixture {};

TEST_F(SceneLayout, TheTopStripHangsFromTheTopEdgeOnEveryScreenShape) {
    struct Case {
        const char* Name;
        eng::Vec2 Screen;
        float Bottom;  // above the root's bottom edge, in layout units
    };
    const Case cases[] = {
        {"2:1", {540, 1080}, TopBanner::TALL_BOTTOM_OFFSET},
        {"16:9", {540, 960}, TopBanner::BOTTOM_OFFSET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        World().SetScreenSize(c.Screen);
        StartAt(0);
        eng::Object* uiRoot = World().Find("UI Root");
        ASSERT_NE(uiRoot, nullptr);
        eng::Object* strip = World().Find("TopBanner");
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->GetComponent<TopBanner>()->Root(), uiRoot);

        eng::Rect screen = uiRoot->GetComponent<eng::UIRoot>()->LayoutRect();
        eng::Rect r = strip->GetComponent<eng::UISprite>()->LayoutRect();
        float screenTop = screen.y + screen.height;
        EXPECT_NEAR(r.x, screen.x, 0.01f);
        EXPECT_NEAR(r.width, screen.width, 0.01f);
        EXPECT_NEAR(r.y, screen.y + c.Bottom, 0.01f);
        EXPECT_NEAR(r.y + r.height, screenTop + TopBanner::TOP_OFFSET, 0.01f);
        // Nothing of it hangs down into the play area.
        EXPECT_GE(r.y, screenTop - 0.01f);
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
