// Anchoring a widget's four edges to the layout root, to another widget, or to a plain object.

#include <gtest/gtest.h>

#include "engine/ui/UIAnchor.h"
#include "tests/ui/UiTestWorld.h"

namespace {

using eng::Rect;
using eng::Vec2;
using uitest::ExpectRect;
using uitest::UiWorld;

TEST(UIAnchor, TopStripSpansTheRootFromItsBottomOffsetToFiftyPastItsTop) {
    struct Case {
        Vec2 Screen;
        float BottomOffset;
    };
    // On the 1080 x 2160 screen the root is 1500 units high, from -750 to 750. The strip then
    // starts at -750 + 1504 = 754, already above the root, and ends at 800, which leaves it 46
    // high. On 750 x 1334 it starts exactly at the root's top and is 50 high.
    const Case cases[] = {{{1080, 1920}, 1334.0f}, {{1080, 2160}, 1504.0f}, {{750, 1334}, 1334.0f}};
    for (const Case& c : cases) {
        UiWorld ui(c.Screen);
        auto* strip = ui.Sprite("TopBanner", nullptr, {0, 0}, {10, 10});
        auto* anchor = strip->GetObject().AddComponent<eng::UIAnchor>();
        // The offsets go left, bottom, right, top. SetAnchor places the widget at once, so its
        // rectangle can be read below without a tick.
        anchor->SetAnchor(ui.Root, 0.0f, c.BottomOffset, 0.0f, 50.0f);

        Rect root = ui.Root->GetComponent<eng::UIRoot>()->LayoutRect();
        float bottom = root.y + c.BottomOffset;
        float top = root.y + root.height + 50.0f;
        ExpectRect(strip->LayoutRect(), root.x, bottom, root.width, top - bottom);
        EXPECT_NEAR(strip->Width, root.width, 0.01f);
    }
}

TEST(UIAnchor, FollowsTheScreenWhenItChangesSize) {
    UiWorld ui({1080, 1920});
    auto* strip = ui.Sprite("Strip", nullptr, {0, 0}, {10, 10});
    strip->GetObject().AddComponent<eng::UIAnchor>()->SetAnchor(ui.Root, 0, 1334, 0, 50);
    ui.World.SetScreenSize({1080, 2160});
    ui.Tick();
    // 1080 pixels hold 750 units, so 2160 pixels hold 1500. The bottom edge is at 584 and the top
    // at 800, a height of 216. An anchor still on the old screen would fail here.
    ExpectRect(strip->LayoutRect(), -375, -750 + 1334, 750, 1500 + 50 - 1334);
}

TEST(UIAnchor, OnEnableModePlacesOnceAndStays) {
    UiWorld ui({1080, 1920});
    auto* strip = ui.Sprite("Strip", nullptr, {0, 0}, {10, 10});
    auto* anchor = strip->GetObject().AddComponent<eng::UIAnchor>();
    // The mode is set before SetAnchor, which does the single placement. On the turned screen the
    // root is much wider, so an unchanged width shows that the anchor did not run again.
    anchor->Mode = eng::AnchorUpdate::OnEnable;
    anchor->SetAnchor(ui.Root, 0, 0, 0, 0);
    float width = strip->Width;
    ui.World.SetScreenSize({1920, 1080});
    ui.Tick();
    EXPECT_FLOAT_EQ(strip->Width, width);
}

TEST(UIAnchor, EdgesAtRelativePointsOfAWidgetUnderAScaledParent) {
    UiWorld ui;
    auto* panel = ui.Sprite("Panel", nullptr, {100, 0}, {400, 200});
    eng::Object* group = ui.World.CreateObject("Group", ui.Root);
    group->SetLocalPosition({-50, 30, 0});
    group->SetLocalScale({2, 2, 1});
    auto* badge = ui.Sprite("Badge", group, {0, 0}, {1, 1});
    // A pivot away from the centre makes the anchor allow for it; placing the widget by its centre
    // would shift the rectangle by half its size.
    badge->Pivot = {0, 0};
    auto* anchor = badge->GetObject().AddComponent<eng::UIAnchor>();
    anchor->Target = &panel->GetObject();
    // Each edge is a fraction across the target plus an offset: left is 100 + 10 = 110 and right
    // is 300 - 20 = 280, so the width is 170. Bottom is -100 and top is the middle, 0, so the
    // height is 100.
    anchor->Left = {0.5f, 10.0f};  // ten units right of the panel's centre
    anchor->Right = {1.0f, -20.0f};
    anchor->Bottom = {0.0f, 0.0f};
    anchor->Top = {0.5f, 0.0f};
    // The fields were written directly, not through SetAnchor, so the placement has to be asked
    // for. Apply returns whether it could place the widget.
    ASSERT_TRUE(anchor->Apply());

    // Panel: x -100..300, y -100..100.
    ExpectRect(badge->LayoutRect(), 110, -100, 170, 100);
    EXPECT_NEAR(badge->Width, 85.0f, 1e-3f);  // in the badge's own units, under a scale of 2
    EXPECT_NEAR(badge->Height, 50.0f, 1e-3f);
}

TEST(UIAnchor, PlainObjectTargetIsAPoint) {
    UiWorld ui;
    eng::Object* marker = ui.World.CreateObject("Marker", ui.Root);
    marker->SetLocalPosition({40, -60, 0});
    auto* tag = ui.Sprite("Tag", nullptr, {0, 0}, {1, 1});
    // A plain object has no size, so all four edges start from (40, -60) and the offsets alone
    // shape the rectangle: x from 30 to 50, y from -65 to -55.
    tag->GetObject().AddComponent<eng::UIAnchor>()->SetAnchor(marker, -10, -5, 10, 5);
    ExpectRect(tag->LayoutRect(), 30, -65, 20, 10);
}

TEST(UIAnchor, NothingHappensWithoutAWidgetOrALiveTarget) {
    UiWorld ui;
    auto* strip = ui.Sprite("Strip", nullptr, {0, 0}, {10, 10});
    auto* anchor = strip->GetObject().AddComponent<eng::UIAnchor>();
    // Apply refuses in three cases, each tried here: no target set, no widget on its own object,
    // and a target that has been destroyed. The last one comes after a successful placement, so
    // the widget must keep the size it had.
    EXPECT_FALSE(anchor->Apply());

    eng::Object* bare = ui.World.CreateObject("Bare", ui.Root);
    auto* lonely = bare->AddComponent<eng::UIAnchor>();
    lonely->Target = ui.Root;
    EXPECT_FALSE(lonely->Apply());

    eng::Object* doomed = ui.World.CreateObject("Doomed", ui.Root);
    anchor->Target = doomed;
    ASSERT_TRUE(anchor->Apply());
    ui.World.Destroy(doomed);
    ui.Tick();
    EXPECT_FALSE(anchor->Apply());
    EXPECT_FLOAT_EQ(strip->Width, 0.0f);  // where the point target left it
}

}  // namespace
