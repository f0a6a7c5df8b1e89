// The safe area of the layout root, controls docked against its edges, and slides whose hidden
// position lies wholly past the edge they leave by, at every screen shape.

#include <gtest/gtest.h>

#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIDock.h"
#include "tests/ui/UiTestWorld.h"

namespace {

using eng::EdgeInsets;
using eng::Rect;
using eng::ScreenEdge;
using eng::Vec2;
using uitest::ExpectRect;
using uitest::UiWorld;

eng::UIRoot& RootOf(UiWorld& ui) {
    // The result is dereferenced unchecked, so the root object has to carry a UIRoot. The
    // reference is into the world of the given fixture and must not outlive it.
    return *ui.Root->GetComponent<eng::UIRoot>();
}

TEST(UIRootSafeArea, TheDesignAreaFitsInsideTheSafeAreaAndTheInsetsComeOffTheVisibleRectangle) {
    struct Case {
        Vec2 Screen;
        EdgeInsets Safe;
        float Scale;
        Rect SafeRect;  // layout units
    };
    // The smaller of the width and height ratios sets the scale. In the notch case the width would
    // allow 720 / 750 = 0.96, but the height allows only 1100 / 1334 = 0.8246. The safe width is
    // then 720 / 0.8246 = 873.16 units. The bottom inset of 60 px is 72.8 units, which lifts the
    // lower edge from -776.1 to -703.4.
    const Case cases[] = {
        {{750, 1334}, {}, 1.0f, {-375, -667, 750, 1334}},
        // A notch of 120 px and a home bar of 60 px: 1100 px of height hold the 1334 units.
        {{720, 1280}, {120, 0, 60, 0}, 1100.0f / 1334.0f, {-436.58f, -703.38f, 873.16f, 1334}},
        // Side notches on a landscape phone.
        {{2400, 1080}, {0, 100, 0, 100}, 1080.0f / 1334.0f, {-1358.70f, -667, 2717.41f, 1334}},
    };
    for (const Case& c : cases) {
        UiWorld ui(c.Screen);
        ui.World.SetSafeArea(c.Safe);
        eng::UIRoot& root = RootOf(ui);
        EXPECT_NEAR(root.PixelScale(), c.Scale, 1e-4f);
        ExpectRect(root.SafeRect(), c.SafeRect.x, c.SafeRect.y, c.SafeRect.width, c.SafeRect.height, 0.05f);
        Rect visible = root.VisibleRect();
        // The visible rectangle covers the whole screen, insets included, so scaling it back to
        // pixels must give the full screen size in each case.
        EXPECT_NEAR(visible.width * root.PixelScale(), c.Screen.x, 0.01f);
        EXPECT_NEAR(visible.height * root.PixelScale(), c.Screen.y, 0.01f);
    }
}

TEST(UIDock, SitsAtItsPointOfTheSafeAreaAndMovesWhenTheScreenTurns) {
    UiWorld ui({720, 1280});
    ui.World.SetSafeArea({120, 0, 60, 0});
    eng::Object* dock = ui.World.CreateObject("Dock", ui.Root);
    // Each placement is a fraction of the safe area plus an offset in layout units, the first for
    // tall screens and the second for wide ones. Here the tall one gives x = -436.58 + 100 and y =
    // -703.38 + 50.
    dock->AddComponent<eng::UIDock>()->Place({{0, 0}, {100, 50}}, {{1, 0}, {-100, 50}});
    ui.Tick();
    Rect safe = RootOf(ui).SafeRect();
    EXPECT_NEAR(dock->LocalPosition().x, safe.x + 100, 0.01f);
    EXPECT_NEAR(dock->LocalPosition().y, safe.y + 50, 0.01f);

    ui.World.SetScreenSize({1280, 720});  // turned: wide, so the other placement
    ui.World.SetSafeArea({});
    ui.Tick();
    // The safe rectangle must be read again: the turn changes both the scale and the insets, and
    // the earlier copy belongs to the tall screen.
    safe = RootOf(ui).SafeRect();
    EXPECT_NEAR(dock->LocalPosition().x, safe.x + safe.width - 100, 0.01f);
    EXPECT_NEAR(dock->LocalPosition().y, safe.y + 50, 0.01f);
}

TEST(UIEdgeSlide, HiddenTheContentIsWhollyPastItsEdgeAndShownItIsAtHomeAtEveryShape) {
    const Vec2 screens[] = {{540, 960}, {540, 1170}, {1280, 720}, {1000, 1000}};
    const ScreenEdge edges[] = {ScreenEdge::Left, ScreenEdge::Right, ScreenEdge::Bottom, ScreenEdge::Top};
    for (Vec2 screen : screens) {
        for (ScreenEdge edge : edges) {
            UiWorld ui(screen);
            eng::Object* dock = ui.World.CreateObject("Dock", ui.Root);
            dock->AddComponent<eng::UIDock>()->Place({{0.5f, 0.5f}, {200, -300}});
            eng::Object* bar = ui.World.CreateObject("Bar", dock);
            // The bar itself has no size, and its only content is off centre by 40. A slide that
            // measured from the bar's own position would leave part of the button on screen at
            // some edge.
            ui.Sprite("Button", bar, {40, 0}, {150, 130});
            auto* tween = bar->AddComponent<eng::TweenPosition>();
            tween->Duration = 0.2f;
            bar->AddComponent<eng::UIEdgeSlide>()->Leave(edge);
            // Sampling at 0 puts the bar at the hidden end, and switching the tween off keeps it
            // from playing during the tick.
            tween->Sample(0.0f);
            tween->SetEnabled(false);
            ui.Tick();

            Rect visible = RootOf(ui).VisibleRect();
            Rect hidden;
            // ContentRect fills its second argument and returns whether it found any content, so
            // the test stops here rather than compare an empty rectangle.
            ASSERT_TRUE(eng::ContentRect(*bar, hidden));
            // Being wholly past any one edge is enough, and touching the edge from outside counts
            // as hidden.
            bool outside = hidden.x >= visible.x + visible.width || hidden.x + hidden.width <= visible.x ||
                           hidden.y >= visible.y + visible.height || hidden.y + hidden.height <= visible.y;
            EXPECT_TRUE(outside) << screen.x << "x" << screen.y << " edge " << int(edge);
            // The child is asked, not the bar, so the answer has to come from the slide above it.
            EXPECT_FALSE(eng::MeantShown(*bar->FindChild("Button")));

            tween->PlayForward();
            // MeantShown follows the direction of the tween and not the position: it turns true
            // before the bar has moved, and false again below while the bar is still at home.
            EXPECT_TRUE(eng::MeantShown(*bar));
            ui.Tick(30);
            Rect shown;
            ASSERT_TRUE(eng::ContentRect(*bar, shown));
            // Without insets the safe area is centred on 0, so the sprite's centre is at (200 +
            // 40, -300). Taking off half of 150 x 130 gives the corner (165, -365), the same for
            // every edge and screen.
            ExpectRect(shown, 200 + 40 - 75, -300 - 65, 150, 130);
            tween->PlayReverse();
            EXPECT_FALSE(eng::MeantShown(*bar));
        }
    }
}

}  // namespace
