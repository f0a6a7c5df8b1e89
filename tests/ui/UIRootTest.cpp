// The layout root's fit to the screen, screen rectangles of widgets, draw order and the atlas.

#include <gtest/gtest.h>

#include "engine/ui/SpriteAtlas.h"
#include "tests/ui/UiTestWorld.h"

namespace {

using eng::Rect;
using eng::Vec2;
using uitest::ExpectRect;
using uitest::UiWorld;

// The expected scale is the smaller of width / 750 and height / 1334, and the size is the screen
// divided by it. For 1080 x 2160 the ratios are 1.44 and about 1.62, so the scale is 1.44 and the
// height becomes 2160 / 1.44 = 1500. The design area therefore fits whole, and the spare room goes
// to the other axis.
TEST(UIRoot, FitsTheWholeDesignAreaOnEveryScreenShape) {
    struct Case {
        Vec2 Screen;
        float Scale;
        Vec2 Size;  // layout units
    };
    const Case cases[] = {
        {{750, 1334}, 1.0f, {750, 1334}},
        {{1080, 2160}, 1.44f, {750, 1500}},                   // taller: the root grows up and down
        {{1080, 1920}, 1920.0f / 1334.0f, {750.375f, 1334}},  // a little wider than the design
        {{1920, 1080}, 1080.0f / 1334.0f, {2371.56f, 1334}},  // landscape desktop window
    };
    for (const Case& c : cases) {
        UiWorld ui(c.Screen);
        auto* root = ui.Root->GetComponent<eng::UIRoot>();
        EXPECT_NEAR(root->PixelScale(), c.Scale, 1e-4f) << c.Screen.x << "x" << c.Screen.y;
        EXPECT_NEAR(root->Size().x, c.Size.x, 0.01f);
        EXPECT_NEAR(root->Size().y, c.Size.y, 0.01f);
        // Layout space has its origin at the screen centre, so the rect starts at minus half the
        // size on both axes.
        ExpectRect(root->LayoutRect(), -c.Size.x / 2, -c.Size.y / 2, c.Size.x, c.Size.y);
    }
}

TEST(UIRoot, LayoutAndScreenPointsConvertBothWays) {
    UiWorld ui({1080, 2160});
    auto* root = ui.Root->GetComponent<eng::UIRoot>();
    Vec2 topLeft = root->LayoutToScreen({-375, 750});
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 0.0f, 1e-3f);
    Vec2 back = root->ScreenToLayout({810, 540});
    EXPECT_NEAR(back.x, 187.5f, 1e-3f);
    EXPECT_NEAR(back.y, 375.0f, 1e-3f);
}

// The panel's scale of 2 doubles its own size and its child's offset and size, so the icon's
// corner is at 100 + 2 * 10 = 120, 200. A layout rect starts at its bottom edge (200 - 40 = 160),
// a screen rect at its top edge (1334 - 2 * 200). The icon's screen scale is 2 from the root times
// 2 from the panel.
TEST(Widget, ScreenRectFollowsPivotParentsAndScale) {
    UiWorld ui({1500, 2668});  // two pixels per layout unit
    auto* panel = ui.Sprite("Panel", nullptr, {100, 200}, {300, 300});
    panel->GetObject().SetLocalScale({2, 2, 1});
    auto* icon = ui.Sprite("Icon", &panel->GetObject(), {10, 0}, {40, 20});
    icon->Pivot = {0, 1};  // the position is the icon's top-left corner

    ExpectRect(panel->LayoutRect(), -200, -100, 600, 600);
    ExpectRect(panel->ScreenRect(), 750 - 400, 1334 - 1000, 1200, 1200);
    ExpectRect(icon->LayoutRect(), 120, 160, 80, 40);
    ExpectRect(icon->ScreenRect(), 750 + 240, 1334 - 400, 160, 80);
    EXPECT_NEAR(icon->ScreenScale().x, 4.0f, 1e-4f);
}

// With pivot (0, 0) and x scale -1 the sprite spans from 0 to -100. The rect must start at the
// smaller edge and keep a positive width.
TEST(Widget, MirroredParentStillGivesAPositiveRect) {
    UiWorld ui;
    auto* flip = ui.Sprite("Flip", nullptr, {0, 0}, {100, 50});
    flip->GetObject().SetLocalScale({-1, 1, 1});
    flip->Pivot = {0, 0};
    ExpectRect(flip->LayoutRect(), -100, 0, 100, 50);
}

// 40 * 1.5 from the parent * 2 from the root fit = 120 pixels.
TEST(UILabel, FontSizeOnScreenIncludesTheRootFitAndParentScale) {
    UiWorld ui({1500, 2668});
    auto* parent = ui.Sprite("Counter", nullptr, {0, 0}, {100, 100});
    parent->GetObject().SetLocalScale({1.5f, 1.5f, 1});
    auto* label = ui.World.CreateObject("Coins", &parent->GetObject())->AddComponent<eng::UILabel>();
    label->FontSize = 40;
    EXPECT_NEAR(label->ScreenFontSize(), 120.0f, 1e-3f);
}

// MiddleA and MiddleB share depth 2, so their creation order under the root decides. Three widgets
// must be left out, each for its own reason: an inactive object, a disabled component, and no
// layout root above it.
TEST(UISystem, DrawListIsByDepthThenHierarchyAndSkipsWhatIsHidden) {
    UiWorld ui;
    auto* back = ui.Sprite("Back", nullptr, {0, 0}, {10, 10}, 0);
    auto* top = ui.Sprite("Top", nullptr, {0, 0}, {10, 10}, 5);
    auto* middleA = ui.Sprite("MiddleA", nullptr, {0, 0}, {10, 10}, 2);
    auto* middleB = ui.Sprite("MiddleB", nullptr, {0, 0}, {10, 10}, 2);
    auto* hidden = ui.Sprite("Hidden", nullptr, {0, 0}, {10, 10}, 3);
    hidden->GetObject().SetActive(false);
    auto* off = ui.Sprite("Off", nullptr, {0, 0}, {10, 10}, 3);
    off->SetEnabled(false);
    auto* outside = ui.World.CreateObject("NotUnderARoot")->AddComponent<eng::UISprite>();
    (void)outside;

    std::vector<eng::Widget*> expected{back, middleA, middleB, top};
    EXPECT_EQ(ui.Ui().DrawList(), expected);
}

// The second Add of "coin" replaces the first: x is 96, not 64, and the name is listed once.
TEST(SpriteAtlas, FindsFramesByNameAndListsThemSorted) {
    eng::World world;
    auto& atlas = world.System<eng::SpriteAtlas>();
    atlas.Add("button_green", {"assets/sprites/ui.png", {0, 0, 64, 64}, 16, 16, 16, 16});
    atlas.Add("coin", {"assets/sprites/ui.png", {64, 0, 32, 32}});
    atlas.Add("coin", {"assets/sprites/ui.png", {96, 0, 32, 32}});
    ASSERT_NE(atlas.Find("coin"), nullptr);
    EXPECT_FLOAT_EQ(atlas.Find("coin")->Region.x, 96.0f);
    EXPECT_FALSE(atlas.Find("coin")->HasBorders());
    EXPECT_TRUE(atlas.Find("button_green")->HasBorders());
    EXPECT_EQ(atlas.Find("missing"), nullptr);
    EXPECT_EQ(atlas.Names(), (std::vector<std::string>{"button_green", "coin"}));
}

}  // namespace
