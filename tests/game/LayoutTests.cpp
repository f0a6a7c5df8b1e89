// The real game scene laid out at the screen shapes players have: phones tall and taller, a notch
// and a home bar, a tablet, landscape windows and a square one. At every step of a visit (title,
// play, clear, skins, daily reward) the shown buttons sit inside the safe area without touching one
// another, the hidden ones are wholly off the screen, texts fit, and the boards fill the space
// between the bars.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/PointerDriver.h"
#include "engine/core/Camera.h"
#include "engine/physics/BoxBody.h"
#include "engine/physics/Physics.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIDock.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "game/board/Block.h"
#include "game/board/Player.h"
#include "game/board/model/BoardGeometry.h"
#include "game/shell/LevelList.h"
#include "scenes/FitCameraToBoards.h"
#include "scenes/LayoutState.h"
#include "scenes/NoticeOverlay.h"
#include "scenes/ScreenLayout.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ScreenShapes.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

using eng::Rect;
using eng::Vec2;

// Slack for both rect tests below: Inside forgives an edge that lies up to half a pixel out, and
// Overlap wants more than half a pixel shared on both axes, so rounding in the layout fails
// neither.
constexpr float EPS = 0.5f;  // pixels
// The least room between a card's edge and a button on it, in layout units.
constexpr float CARD_MARGIN = 16.0f;
// A generous average advance of the interface font, in ems.
constexpr float FONT_ADVANCE = 0.55f;

bool Inside(const Rect& r, const Rect& area) {
    return r.x >= area.x - EPS && r.y >= area.y - EPS && r.x + r.width <= area.x + area.width + EPS &&
           r.y + r.height <= area.y + area.height + EPS;
}
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width - EPS && b.x < a.x + a.width - EPS && a.y < b.y + b.height - EPS &&
           b.y < a.y + a.height - EPS;
}
// Appended, not summed: GCC 12 at -O3 reports a false overlap (-Wrestrict) on "[" + a string.
std::string Show(const Rect& r) {
    // Prints two corners, left,top then right,bottom, not a width and height. The casts cut the
    // fractions off, so {10.7, 20, 100, 50} reads "[10,20 110,70]" and a failure by less than a
    // pixel may not be visible in the message.
    std::string shown = "[";
    shown += std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " ";
    shown += std::to_string(int(r.x + r.width)) + "," + std::to_string(int(r.y + r.height)) + "]";
    return shown;
}

// Fixture for measuring the running game in screen pixels, y growing downward. Open brings up a
// shape, the helpers project world boxes and widgets to rects, and Check, CheckBoardsHidden and
// Notice hold those rects against one another. The checks read the scene as it stands at that
// moment, so a test advances time first.
class Layout : public GameFixture {
protected:
    // The screen and its insets are set after the restart and before the level starts, so the
    // level opens in the shape under test. StartAt counts from 0: this is level 1.
    void Open(const Shape& shape) {
        Restart();
        World().SetScreenSize(shape.Screen);
        World().SetSafeArea(shape.Safe);
        StartAt(0);
        Settle();
    }
    // Check compares places at rest: a hidden button still on its way out would count as peeking
    // in, so tests let this time pass after a change of screen.
    void Settle() { Seconds(1.2); }

    // The top inset becomes the rect's y, which puts it in the same downward pixel space as the
    // widgets' ScreenRect.
    Rect SafePixels() const {
        eng::EdgeInsets s = _app->World().SafeArea();
        Vec2 size = _app->World().ScreenSize();
        return {s.Left, s.Top, size.x - s.Left - s.Right, size.y - s.Top - s.Bottom};
    }
    eng::UIRoot& Root() { return *World().FindObjectOfType<eng::UIRoot>(); }

    // Looked up afresh at each call, so nothing found before a Restart is held on to.
    FitCameraToBoards& Fit() { return *World().MainCamera()->GetObject().GetComponent<FitCameraToBoards>(); }

    // A world box on the screen, through the view that draws the board it belongs to.
    Rect OnScreen(const eng::Camera& camera, eng::Vec3 lo, eng::Vec3 hi) {
        // The bounds start inside out, so the first projected corner replaces both of them.
        Vec2 a{1e9f, 1e9f}, b{-1e9f, -1e9f};
        // The three bits of i pick the low or high value on x, y and z: i = 5 (binary 101) gives
        // hi.x, lo.y, hi.z. The result is the upright rect around the eight projected corners,
        // which can be larger than the box's own silhouette.
        for (int i = 0; i < 8; ++i) {
            eng::Vec3 s = camera.WorldToScreenPoint(
                {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
            a = glm::min(a, Vec2(s.x, s.y));
            b = glm::max(b, Vec2(s.x, s.y));
        }
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // Stacked boards have a view each, so a point must be projected through the camera that shows
    // its own board. The result is dereferenced at once: some camera has to be showing the board's
    // root.
    eng::Camera& ViewOf(bool rightBoard) {
        return *World().CameraShowing(rightBoard ? *Controller()->RootR : *Controller()->Root);
    }
    // One board's walls, goal and stopper on the screen; both together when they stand side by side.
    Rect BoardsOnScreen(bool rightBoard = false) {
        // Side by side the argument makes no difference: one view draws both boards, and the left
        // board's camera serves for the joint outline.
        if (!Fit().Stacked()) {
            auto both = FitCameraToBoards::BothBoards();
            return OnScreen(ViewOf(false), both.OutlineMin, both.OutlineMax);
        }
        auto one = rightBoard ? FitCameraToBoards::RightOnly() : FitCameraToBoards::LeftOnly();
        return OnScreen(ViewOf(rightBoard), one.OutlineMin, one.OutlineMax);
    }
    // The far end of a pet's block after its jump out of the goal.
    Rect LandingOnScreen(bool rightBoard) {
        // Unlike BoardsOnScreen this measures a single board in both arrangements, so the caller
        // has to choose which one even when they stand side by side.
        auto one = rightBoard ? FitCameraToBoards::RightOnly() : FitCameraToBoards::LeftOnly();
        return OnScreen(ViewOf(rightBoard), one.LandingMin, one.LandingMax);
    }
    // Pixels from one cell's centre to the next in a row of blocks, measured from two blocks' own
    // screen points: a two-cell block moved one cell along the exit row.
    float CellPixels(bool rightBoard) {
        eng::Camera& view = ViewOf(rightBoard);
        float x0 = ColumnCentreX(2), x1 = ColumnCentreX(3);
        // Mirroring turns the order of the two columns round, so x1 ends up on the other side of
        // x0. The length taken at the end has no sign, so both boards give comparable figures.
        if (rightBoard) {
            x0 = MirrorToWorldX(x0);
            x1 = MirrorToWorldX(x1);
        }
        eng::Vec3 a = view.WorldToScreenPoint({x0, 0.6f, EXIT_ROW_Z}),
                  b = view.WorldToScreenPoint({x1, 0.6f, EXIT_ROW_Z});
        return glm::length(Vec2(b.x - a.x, b.y - a.y));
    }

    // The card a button is laid on: the "Card" beside one of its parents, if any.
    eng::Widget* CardOf(const std::string& button) {
        // Climbs from the button's parent to the top and takes the nearest card. The check on the
        // card's parent accepts a direct child only, so a "Card" nested deeper in some other panel
        // is not taken for this button's. An unknown button gives null, as does one without a
        // card.
        eng::Object* o = World().Find(button);
        for (eng::Object* up = o ? o->Parent() : nullptr; up; up = up->Parent())
            if (eng::Object* card = up->FindChild("Card"))
                if (card->Parent() == up) return card->GetComponent<eng::Widget>();
        return nullptr;
    }

    // The buttons on a card keep a margin from its edges, and together sit centred across it.
    void CheckCards(const std::vector<std::pair<std::string, Rect>>& shown) {
        // Keyed by the card's widget: buttons on the same card grow one span, whatever rows they
        // stand in.
        std::vector<std::pair<eng::Widget*, Rect>> rows;  // each card and the span of its buttons
        for (const auto& [name, r] : shown) {
            eng::Widget* card = CardOf(name);
            if (!card) continue;
            Rect c = card->ScreenRect();
            // The margin is given in layout units and the rects are in pixels: at a pixel scale of
            // 1.5 the 16 units become 24 px, and the inner rect is 48 px narrower and lower than
            // the card.
            float margin = CARD_MARGIN * Root().PixelScale();
            Rect inner{c.x + margin, c.y + margin, c.width - 2 * margin, c.height - 2 * margin};
            EXPECT_TRUE(Inside(r, inner)) << name << " " << Show(r) << " hugs or leaves its card " << Show(c);
            auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& e) { return e.first == card; });
            if (row == rows.end()) {
                rows.emplace_back(card, r);
            } else {
                // Both ends are worked out before either is stored, because the right end is read
                // from the old x. Buttons at 100..160 and 200..260 give x = 100, width = 160. Only
                // the horizontal part is kept up; y and height stay those of the first button.
                float lo = std::min(row->second.x, r.x),
                      hi = std::max(row->second.x + row->second.width, r.x + r.width);
                row->second.x = lo;
                row->second.width = hi - lo;
            }
        }
        // Centres are compared with a tolerance of 2% of the card's width, so 8 px on a card 400
        // px wide. The group is judged as a whole: two buttons may each stand off the middle as
        // long as their joint span does not.
        for (const auto& [card, span] : rows) {
            Rect c = card->ScreenRect();
            float off = (span.x + span.width * 0.5f) - (c.x + c.width * 0.5f);
            EXPECT_LE(std::abs(off), 0.02f * c.width)
                << card->GetObject().Parent()->Name << "'s buttons " << Show(span) << " off-centre by " << off
                << " px on their card " << Show(c);
        }
    }

    // A popup may lie over the boards; the bars never do.
    void Check(const std::string& step, bool popup = true) {
        // Works through the buttons, their cards, the texts and then the boards. The checks are
        // EXPECTs, so one run reports everything wrong at this step, and the trace names the step.
        // With popup false, the last loop also forbids buttons over the boards.
        SCOPED_TRACE(step);
        Vec2 screen = World().ScreenSize();
        Rect visible{0, 0, screen.x, screen.y};
        Rect safe = SafePixels();
        std::vector<std::pair<std::string, Rect>> shown;
        // Three outcomes: a button that is shown must be inside the safe area and joins the later
        // checks; one not meant to be shown must be wholly off the screen; one that is meant to be
        // shown yet does not count as shown is held to neither rule.
        for (eng::UIButton* button : World().FindObjectsOfType<eng::UIButton>()) {
            eng::Widget* widget = button->HitWidget();
            if (!widget || !button->GetObject().ActiveInHierarchy()) continue;
            const std::string& name = button->GetObject().Name;
            Rect r = widget->ScreenRect();
            if (ButtonShown(World(), *button)) {
                EXPECT_TRUE(Inside(r, safe)) << name << " " << Show(r) << " sticks out of the safe area";
                shown.emplace_back(name, r);
            } else if (!eng::MeantShown(button->GetObject())) {
                EXPECT_FALSE(Overlap(r, visible)) << name << " " << Show(r) << " peeks in while hidden";
            }
        }
        // Starting j at i + 1 compares each pair once and no button with itself: five buttons make
        // ten pairs.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(Overlap(shown[i].second, shown[j].second))
                    << shown[i].first << " overlaps " << shown[j].first;
        CheckCards(shown);

        std::vector<eng::Widget*> widgets;
        for (eng::UIRoot* root : World().System<eng::UISystem>().Roots())
            root->GetObject().GetComponentsInChildren<eng::Widget>(widgets, false);
        for (eng::Widget* w : widgets) {
            if (!w->IsActiveAndEnabled() || !eng::MeantShown(w->GetObject())) continue;
            // Cards are held to the safe area on their own account, so a card without a shown
            // button is checked too.
            if (w->GetObject().Name == "Card") {
                EXPECT_TRUE(Inside(w->ScreenRect(), safe))
                    << w->GetObject().Parent()->Name << " card " << Show(w->ScreenRect());
            }
            auto* label = dynamic_cast<eng::UILabel*>(w);
            // Icon glyphs are left out because the advance is an estimate for the interface font's
            // text.
            if (label && label->Font != eng::UILabel::ICON_FONT && !label->Text.empty()) {
                // An estimate of the width, in layout units on both sides: 20 characters at size
                // 24 come to 0.55 * 24 * 20 = 264. The whole text is measured as a single line.
                EXPECT_LE(FONT_ADVANCE * label->FontSize * label->Text.size(), label->Width)
                    << "\"" << label->Text << "\" does not fit its label";
            }
        }

        // Each board in its own target when stacked (the left above), both in the area otherwise:
        // inside it, centred on its outline, and as large as fits; a landing spot may lie past the
        // outline but stays on the screen.
        Rect area = Fit().Area(Fit().Reserved());
        const bool stacked = Fit().Stacked();
        const Rect safeRect = SafePixels();
        // Between the two ratios either arrangement passes: a safe area of 1000 by 1200 is neither
        // upright nor wide here. One of 390 by 844 (2.16) has to stack, one of 1280 by 720 (1.78)
        // must not.
        if (safeRect.height > 1.3f * safeRect.width) {
            EXPECT_TRUE(stacked) << "an upright screen stacks the boards";
        }
        if (safeRect.width > 1.3f * safeRect.height) {
            EXPECT_FALSE(stacked) << "a wide screen has them side by side";
        }
        // Stacked, the area is split into two equal halves with this margin between them. An area
        // 1000 px high with a gap of 20 gives halves of 490: the left board has 0..490 and the
        // right one 510..1000.
        const float gap = layout::BOARD_MARGIN * Root().PixelScale();
        const float half = (area.height - gap) * 0.5f;
        for (bool right : {false, true}) {
            // Side by side a single pass is enough, since BoardsOnScreen already returns both
            // boards as one rect.
            if (!stacked && right) break;
            eng::Object& board = right ? *Controller()->RootR : *Controller()->Root;
            if (!World().CameraShowing(board)->Shows(board)) continue;  // the pets screen's wall hides it
            Rect boards = BoardsOnScreen(right);
            Rect target = !stacked ? area
                          : right  ? Rect{area.x, area.y + area.height - half, area.width, half}
                                   : Rect{area.x, area.y, area.width, half};
            EXPECT_TRUE(Inside(boards, target)) << "board " << Show(boards) << " outside " << Show(target);
            // The tolerance is 2% of the whole screen's width, not of the target's: 7.8 px on a
            // screen 390 px wide.
            float off = (boards.x + boards.width * 0.5f) - (target.x + target.width * 0.5f);
            EXPECT_LE(std::abs(off), 0.02f * screen.x) << "board off-centre by " << off << " px";
            // The landing is tested against the visible screen, insets included, and not against
            // the safe area. Side by side it is the right board's landing that is measured.
            Rect landing = LandingOnScreen(right || !stacked);
            EXPECT_TRUE(Inside(landing, visible)) << "landing spot " << Show(landing) << " off the screen";
            // The boards are as large as they can be when one limit is met: 94% of the target's
            // width, 94% of its height, or a landing spot within 6% of the target's width from the
            // safe area's right edge. The last covers shapes where the jump out of the goal, not
            // the outline, limits the scale. In a target 400 px wide that means 376 px of board or
            // a landing within 24 px.
            bool fills = boards.width >= 0.94f * target.width || boards.height >= 0.94f * target.height ||
                         landing.x + landing.width >= safeRect.x + safeRect.width - 0.06f * target.width;
            EXPECT_TRUE(fills) << "board " << Show(boards) << " leaves room in " << Show(target);
        }
        // Stacked, the rect runs from the top of the left board to the bottom of the right one
        // across the full width of the area, so a button in the gap between them counts as
        // covering the boards as well.
        Rect boards =
            stacked ? Rect{area.x, BoardsOnScreen(false).y, area.width,
                           BoardsOnScreen(true).y + BoardsOnScreen(true).height - BoardsOnScreen(false).y}
                    : BoardsOnScreen();
        for (const auto& [name, r] : shown) {
            if (!popup) {
                EXPECT_FALSE(Overlap(r, boards)) << name << " covers the boards";
            }
        }
    }

    // The pets are shown against a wall that hides the boards: across the whole screen, behind every
    // piece of the stage and in front of every piece of the boards, pets' heads too.
    void CheckBoardsHidden(const std::string& step) {
        // Compares depths from the main camera, the z that WorldToScreenPoint returns: the stage
        // has to be nearer than the wall and the wall nearer than the boards. After that the
        // stage's outline on the screen is held against the widgets around it.
        SCOPED_TRACE(step);
        // The lines below dereference the wall, so a missing one has to stop here. A failed ASSERT
        // leaves only this helper; the calling test goes on with its next step.
        eng::Object* wall = World().Find("SkinBackdrop");
        ASSERT_TRUE(wall && wall->ActiveInHierarchy()) << "the boards show behind the pets";
        eng::Camera* camera = World().MainCamera();
        auto* mesh = wall->GetComponent<eng::MeshRenderer>();
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        // Both the wall's farthest and its nearest corner are kept, since the boards are compared
        // with the one and the stage with the other.
        float wallFar = 0.0f, wallNear = 1e9f;
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    eng::Vec3 local = mesh->Offset + mesh->Size * eng::Vec3(x, y, z);
                    eng::Vec3 s =
                        camera->WorldToScreenPoint(eng::Vec3(wall->WorldMatrix() * eng::Vec4(local, 1)));
                    lo = glm::min(lo, Vec2(s.x, s.y));
                    hi = glm::max(hi, Vec2(s.x, s.y));
                    wallFar = std::max(wallFar, s.z);
                    wallNear = std::min(wallNear, s.z);
                }
        Vec2 screen = World().ScreenSize();
        // The roles are swapped on purpose: here the screen is the inner rect and the wall's
        // projection the area that must contain it.
        EXPECT_TRUE(Inside({0, 0, screen.x, screen.y}, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}))
            << "the wall " << Show({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}) << " leaves part of the screen";
        // The nearest of the eight corners of one box round both boards. It reaches half a unit
        // past the board's edges, ends at the mirrored right stopper, and is 2.5 high so that the
        // pets' heads count.
        float boardsNear = 1e9f;
        for (float x : {BOARD_MIN_X - 0.5f, MIRROR_OFFSET_X - (RIGHT_STOPPER_X - 0.5f)})
            for (float z : {BOARD_MIN_Z - 0.5f, BOARD_MAX_Z + 0.5f})
                for (float y : {0.0f, 2.5f})
                    boardsNear = std::min(boardsNear, camera->WorldToScreenPoint({x, y, z}).z);
        // The wall's farthest corner against the boards' nearest, so the order holds even where
        // the wall is slanted in depth.
        EXPECT_LT(wallFar, boardsNear) << "a board stands in front of the wall";
        std::vector<eng::MeshRenderer*> stage;
        World().Find("Skin3D")->GetComponentsInChildren<eng::MeshRenderer>(stage, false);
        Vec2 slo{1e9f, 1e9f}, shi{-1e9f, -1e9f};
        for (eng::MeshRenderer* piece : stage) {
            // Only the piece's origin is projected, and 1.5 is added to its depth as an allowance
            // for its body.
            EXPECT_LT(camera->WorldToScreenPoint(piece->GetObject().Position()).z + 1.5f, wallNear)
                << piece->GetObject().Name << " of the stage reaches the wall";
            // Read from the right: a corner is turned by the mesh's rotation, moved by its offset,
            // then placed by the object's matrix. Another order would swing the offset round with
            // the rotation and give a wrong outline.
            eng::Mat4 pose = piece->GetObject().WorldMatrix() *
                             glm::translate(eng::Mat4(1.0f), piece->Offset) * glm::mat4_cast(piece->Rotation);
            for (int i = 0; i < 8; ++i) {
                eng::Vec3 corner =
                    piece->Size * eng::Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
                eng::Vec3 s = camera->WorldToScreenPoint(eng::Vec3(pose * eng::Vec4(corner, 1)));
                slo = glm::min(slo, Vec2(s.x, s.y));
                shi = glm::max(shi, Vec2(s.x, s.y));
            }
        }
        // The pets on show stand in their own space: on no card, under no HUD.
        Rect shown{slo.x, slo.y, shi.x - slo.x, shi.y - slo.y};
        Rect card = World().Find("Skin")->FindChild("Card")->GetComponent<eng::Widget>()->ScreenRect();
        EXPECT_FALSE(Overlap(shown, card))
            << "the pets on show " << Show(shown) << " stand on the card " << Show(card);
        Rect sheet = World().Find("Sheet")->GetComponent<eng::Widget>()->ScreenRect();
        EXPECT_FALSE(Overlap(shown, sheet))
            << "the sheet " << Show(sheet) << " cuts the pets on show " << Show(shown);
        EXPECT_TRUE(Inside(shown, SafePixels()))
            << "the pets on show " << Show(shown) << " leave the safe area";
        // The content rect is in layout units with y growing upward, so its top left corner is (x,
        // y + height). Converting that corner and the opposite one gives a screen rect with a
        // positive height.
        Rect coins;
        ASSERT_TRUE(eng::ContentRect(*World().Find("Coins"), coins));
        Vec2 a = Root().LayoutToScreen({coins.x, coins.y + coins.height}),
             b = Root().LayoutToScreen({coins.x + coins.width, coins.y});
        EXPECT_FALSE(Overlap(shown, {a.x, a.y, b.x - a.x, b.y - a.y})) << "the pets on show cover the coins";
        for (eng::UIButton* button : World().FindObjectsOfType<eng::UIButton>()) {
            if (!ButtonShown(World(), *button)) continue;
            EXPECT_FALSE(Overlap(shown, button->HitWidget()->ScreenRect()))
                << "the pets on show cover " << button->GetObject().Name;
        }
    }

    // A notice's banner comes over the step: it covers no block and no button, and a tap closes it.
    void Notice(const std::string& step, const std::string& text) {
        // Time passes for the boards to make room before anything is measured. Check runs with
        // popup false, and the banner is itself a button, so this also proves that it covers no
        // board.
        NoticeBoard::Of(World()).Post(text);
        Seconds(NoticeOverlay::MAKE_ROOM_SECONDS + 0.1);
        eng::Object* banner = World().Find("NoticeBanner");
        ASSERT_TRUE(banner && banner->ActiveInHierarchy());
        EXPECT_TRUE(ButtonShown(World(), *banner->GetComponent<eng::UIButton>())) << step;
        Check(step, false);
        ASSERT_TRUE(Pointer().Click("NoticeBanner"));
        // The boards get the same time to return to their places, so the next step is measured
        // without a trace of the banner.
        Seconds(NoticeOverlay::MAKE_ROOM_SECONDS + 0.1);
        ASSERT_FALSE(banner->ActiveInHierarchy());
    }
};

// Title, exit dialog, play and the clear panel follow from one another in a single visit. The
// skins, the level list and the daily reward each begin from a newly opened game, so no panel left
// open by the step before can cover their buttons.
TEST_F(Layout, EveryStepHoldsAtEveryScreenShape) {
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.Name);
        Open(shape);
        ASSERT_TRUE(Ui()->Help->ActiveSelf());
        Check("title", false);
        Notice("title with a notice",
               "Your saved data cannot be read (the file is cut short). The game "
               "plays on without saving, so nothing is written over it.");

        World().QueueKeyDown(eng::KeyCode::Escape);
        Frames(2);
        ASSERT_TRUE(World().Find("DialogPanel")->ActiveSelf());
        Check("exit dialog");
        ASSERT_TRUE(Pointer().Click("DialogPositiveButton"));
        Frames(2);

        // A tap on a piece is enough to leave the title; nothing has to slide. The help must be
        // gone before the play layout is measured.
        Pointer().Tap(0);
        Settle();
        ASSERT_FALSE(Ui()->Help->ActiveSelf());
        Check("play", false);
        {
            // The hint button's middle may be 2% of the safe area's width off the centre line,
            // which is 7.8 px at a width of 390. It is measured against the safe area, so uneven
            // side insets shift the expected middle.
            Rect hint = World().Find("HintButton")->GetComponent<eng::UIButton>()->HitWidget()->ScreenRect();
            Rect safe = SafePixels();
            EXPECT_NEAR(hint.x + hint.width * 0.5f, safe.x + safe.width * 0.5f, 0.02f * safe.width)
                << "the hint button " << Show(hint) << " stands off the middle";
        }
        // The path in this text is one long word without a blank, which is harder to fit into the
        // banner's lines than the title's notice.
        Notice("play with a notice",
               "Your progress cannot be saved: the folder /home/player/.local/share/"
               "Telvor/Shuntling cannot be created (Permission denied).");

        // A negative result fails the test here, before time is spent waiting for a panel that
        // cannot come.
        ASSERT_GE(Pointer().DragSolution(false), 0);
        ASSERT_GE(Pointer().DragSolution(true), 0);
        // Leaves the loop in the frame the panel appears and gives up after 600 frames; the ASSERT
        // below tells the two apart.
        for (int i = 0; i < 600 && !Ui()->GameClear->ActiveSelf(); ++i) Frames(1);
        ASSERT_TRUE(Ui()->GameClear->ActiveSelf());
        Settle();
        Check("clear panel");

        Open(shape);
        ASSERT_TRUE(Pointer().Click("SkinButton"));
        Settle();
        ASSERT_TRUE(Ui()->Skin->ActiveSelf());
        Check("skin screen");
        CheckBoardsHidden("skin screen");

        Open(shape);
        ASSERT_TRUE(Pointer().ClickReachable("LevelsButton"));
        Settle();
        ASSERT_TRUE(Ui()->Levels->ActiveSelf());
        Check("level list");
        Ui()->Levels->GetComponent<LevelList>()->ScrollTo(160);
        Frames(1);
        Check("level list, scrolled halfway");

        Open(shape);
        // The pause gets a frame of its own before the clock moves, so the 37 minutes (2220 s)
        // fall wholly within the time away. The panel is expected once the game has resumed.
        World().QueuePause(true);
        Frames(1);
        _platform.AdvanceWallClock(37 * 60.0);
        World().QueuePause(false);
        Frames(1);
        Settle();
        ASSERT_TRUE(Ui()->DailyReward->ActiveSelf());
        Check("daily panel");
    }
}

// What a finger meets: a cell's size on the smaller board, in pixels of a page at one pixel per CSS
// pixel, at the shapes players hold, against what each must reach (today's figures, before the boards
// were stacked on upright screens, in the comments). The table is printed for the next change to
// compare with.
TEST_F(Layout, ACellIsBigEnoughForAFingerAtThePhonesShapes) {
    // One floor serves for both the title and play, and it applies to the smaller of the two
    // boards.
    struct Goal {
        Shape Where;
        float AtLeast;
    };
    // The upright shapes must clearly beat their old figures, 32 against 17.3 for the first. The
    // two landscape ones may give up a little: 55 against 57.6 and 35 against 36.8.
    const Goal goals[] = {
        {{"390x844", {390, 844}, {}}, 32.0f},                          // was 17.3
        {{"320x568", {320, 568}, {}}, 21.0f},                          // was 14.2
        {{"540x960", {540, 960}, {}}, 36.0f},                          // was 23.9
        {{"1080x2340 notch", {1080, 2340}, {141, 0, 102, 0}}, 85.0f},  // was 47.9
        {{"1280x720", {1280, 720}, {}}, 55.0f},                        // was 57.6
        {{"844x390", {844, 390}, {}}, 35.0f},                          // was 36.8
    };
    std::string table = "shape              layout        title    play\n";
    for (const Goal& goal : goals) {
        SCOPED_TRACE(goal.Where.Name);
        Open(goal.Where);
        // Taking the smaller board means that one large board cannot make up for a small one.
        float title = std::min(CellPixels(false), CellPixels(true));
        // Measured a second time after play has begun, because the bars that bound the boards are
        // not the same ones as on the title.
        Pointer().Tap(0);
        Settle();
        float play = std::min(CellPixels(false), CellPixels(true));
        char line[160];
        // The size passed in limits the row to the buffer: a very long shape name would cut the
        // row short and not write past its end.
        std::snprintf(line, sizeof line, "%-18s %-12s %6.1f  %6.1f px (at least %.0f)\n", goal.Where.Name,
                      Fit().Stacked() ? "stacked" : "side by side", title, play, goal.AtLeast);
        table += line;
        EXPECT_GE(title, goal.AtLeast);
        EXPECT_GE(play, goal.AtLeast);
    }
    // Printed after the loop, and the size checks are EXPECTs, so the table is complete even when
    // a shape falls short.
    std::cout << table;
}

TEST_F(Layout, AWindowResizedLiveIsReLaidWithinAFrame) {
    Open(SHAPES[0]);
    // The game is not reopened between these shapes, and only the size is set: the insets stay
    // those given by Open. The single frame is the point of the test, as Settle would hide a
    // layout that arrives late. The last size is the first one again, so the way back is covered
    // too.
    for (const Shape& shape : {SHAPES[7], SHAPES[3], SHAPES[11], SHAPES[0]}) {
        World().SetScreenSize(shape.Screen);
        Frames(1);
        Check(std::string("title, resized to ") + shape.Name, false);
    }
    Pointer().Tap(0);
    Settle();
    // The same once play has started, with its own bars on the screen.
    for (const Shape& shape : {SHAPES[10], SHAPES[1]}) {
        World().SetScreenSize(shape.Screen);
        Frames(1);
        Check(std::string("play, resized to ") + shape.Name, false);
    }
}

// A notice that comes while the finger holds a block makes its room only once the block is let go: a
// camera moving under the finger would carry the block away from it.
TEST_F(Layout, ANoticeMakesRoomForItselfOnlyOnceTheHeldBlockIsLetGo) {
    Open(SHAPES[7]);  // landscape, where the boards shrink for the banner
    Pointer().Tap(0);
    Settle();
    // The loop has no break, so the last touchable block that slides along z is the one held. The
    // ASSERT guards the dereferences that follow.
    Block* held = nullptr;
    for (Block* block : World().FindObjectsOfType<Block>())
        if (block->SlidesAlongZ() && block->CanTouch()) held = block;
    ASSERT_NE(held, nullptr);
    eng::Camera* camera = World().MainCamera();
    auto onScreen = [&] {
        eng::Vec3 s = camera->WorldToScreenPoint(held->GetObject().Position());
        return Vec2(s.x, s.y);
    };
    // Taken before the press, as the reference for both halves of the test: unchanged while the
    // block is held, moved down after it is let go.
    const Rect framed = BoardsOnScreen();
    const Vec2 press = onScreen();
    Pointer().Press(press);
    // Six pixels along the block's way and two frames let the drag take hold before the grip is
    // measured, so the start of the drag is not mistaken for slip.
    Pointer().Move(press + Vec2(0, 6));
    Frames(2);
    // The block's centre need not be under the finger, so the distance between them is kept and
    // later frames are compared with it.
    const Vec2 grip = onScreen() - Pointer().Pointer();

    NoticeBoard::Of(World()).Post("Your progress cannot be saved.");
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        // The finger stays still during the loop, so a change in this difference comes from the
        // block or the camera moving. It is tested in every one of the 90 frames, because a jerk
        // that corrects itself would not show at the end.
        Vec2 slip = onScreen() - Pointer().Pointer() - grip;
        ASSERT_LT(glm::length(slip), 1.0f)
            << "the held block slips " << glm::length(slip) << " px from the finger at frame " << frame;
    }
    EXPECT_NEAR(BoardsOnScreen().y, framed.y, EPS) << "the boards moved under the finger";

    Pointer().Release();
    Seconds(NoticeOverlay::MAKE_ROOM_SECONDS + 0.2);
    // Screen y grows downward, so a larger y means that the boards' top edge has moved down to
    // leave room above.
    EXPECT_GT(BoardsOnScreen().y, framed.y + 10.0f) << "the boards never made room for the banner";
}

TEST_F(Layout, TheGoalPadSitsAboveTheTrayItsArrowLiesFlatAlongTheExitAndTheHandClearsTheText) {
    StartAt(0);
    // The mesh's offset is added straight to the object's world height, which holds for pieces
    // that are neither turned nor scaled.
    auto top = [](eng::Object& o) {
        auto* mesh = o.GetComponent<eng::MeshRenderer>();
        return o.Position().y + mesh->Offset.y + mesh->Size.y * 0.5f;
    };
    for (eng::Object* board : {Controller()->Root, Controller()->RootR}) {
        SCOPED_TRACE(board->Name);
        // The pad needs a real step above the tray: two faces at the same height would flicker
        // through each other.
        EXPECT_GT(top(*board->FindChild("GoalPad")), top(*board->FindChild("Tray")) + 0.01f);
        eng::Object* arrow = board->FindChild("GoalArrow");
        auto* mesh = arrow->GetComponent<eng::MeshRenderer>();
        // The mesh's own rotation is applied before the object's, and the directions are
        // multiplied with w = 0 so that the arrow's position plays no part.
        eng::Mat4 m = arrow->WorldMatrix() * glm::mat4_cast(mesh->Rotation);
        eng::Vec3 point = glm::normalize(eng::Vec3(m * eng::Vec4(0, 1, 0, 0)));  // the cone's tip
        eng::Vec3 thin = glm::normalize(eng::Vec3(m * eng::Vec4(0, 0, 1, 0)));
        EXPECT_GT(point.x, 0.99f) << "the arrow points out of the exit, to screen right";
        EXPECT_GT(std::abs(thin.y), 0.99f) << "the arrow lies flat";
        // The arrow lies on its side, so its local z is its thickness and half of that below its
        // centre is its underside. It may sink into the pad by at most 0.005.
        EXPECT_GT(arrow->Position().y - mesh->Size.z * 0.5f, top(*board->FindChild("GoalPad")) - 0.005f);
    }

    eng::Object* hint = Ui()->Help->FindChild("Hint");
    auto* text = hint->FindChild("Text")->GetComponent<eng::UILabel>();
    auto* hand = hint->FindChild("Hand")->GetComponent<eng::UILabel>();
    auto* wiggle = hand->GetObject().GetComponent<eng::TweenPosition>();
    Rect label = text->LayoutRect();
    // The text is centred in its label, so its left edge is the label's middle less half the
    // estimated width. With 20 characters at size 30 the estimate is 330 units, and the text
    // begins 165 left of the middle.
    float textLeft = label.x + label.width * 0.5f - 0.5f * FONT_ADVANCE * text->FontSize * text->Text.size();
    // Samples both ends of the hand's movement: one end brings it closest to the text, the other
    // closest to the left edge of the backing.
    for (float f : {0.0f, 1.0f}) {
        wiggle->Sample(f);
        Rect r = hand->LayoutRect();
        EXPECT_LT(r.x + r.width, textLeft) << "the hand reaches into the text";
        EXPECT_GE(r.x, hint->FindChild("Back")->GetComponent<eng::Widget>()->LayoutRect().x);
    }
}

TEST_F(Layout, ThePetsOnShowCastNoShadowOnTheBoardBehind) {
    StartAt(0);
    ASSERT_TRUE(Pointer().Click("SkinButton"));
    Settle();
    eng::Object* stage = World().Find("Skin3D");
    ASSERT_TRUE(stage && stage->ActiveInHierarchy());
    std::vector<eng::MeshRenderer*> meshes;
    stage->GetComponentsInChildren<eng::MeshRenderer>(meshes, true);
    // Without this an empty stage would pass, as the loop below would have nothing to look at.
    ASSERT_FALSE(meshes.empty());
    for (eng::MeshRenderer* mesh : meshes)
        EXPECT_FALSE(mesh->CastShadow) << mesh->GetObject().Name << " of the stage casts a shadow";
}

TEST_F(Layout, AnOffToggleCarriesASlashOverAFadedIcon) {
    StartAt(0);
    Settle();
    for (const char* name : {"MusicButton", "SoundButton", "VibrateButton"}) {
        SCOPED_TRACE(name);
        eng::Object* toggle = World().Find(name);
        auto* button = toggle->GetComponent<eng::UIButton>();
        // Two presses show both looks whichever one the toggle starts with, and leave it as it was
        // found.
        for (int press = 0; press < 2; ++press) {
            // Read before the press. The slash and the icon's fade must agree with it now, and the
            // last check compares the look after the press with this earlier value.
            bool off = button->NormalSprite == "ToggleOff";
            EXPECT_EQ(toggle->FindChild("Off")->ActiveSelf(), off);
            EXPECT_EQ(toggle->FindChild("Icon")->GetComponent<eng::UILabel>()->Tint.a < 1.0f, off);
            ASSERT_TRUE(Pointer().Click(name));
            Frames(2);
            EXPECT_NE(button->NormalSprite == "ToggleOff", off) << "a press flips the look";
        }
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Tests which object a press lands on. PickedBy presses at a world point, BodyOf gives the blocks'
// boxes from which such points are worked out, and FreeCell finds a point that should hit nothing.
class Touch : public GameFixture {
protected:
    eng::Object* PickedBy(eng::Vec3 world) {
        Pointer().Press(Pointer().ScreenOf(world));
        // Read while the finger is still down, as the target belongs to the press. The 30 frames
        // after the release let its effects pass before the next pick.
        eng::Object* picked = World().PointerTarget();
        Pointer().Release();
        Frames(30);
        return picked;
    }
    eng::Bounds BodyOf(int i) { return Entry(i)->GetComponent<eng::BoxBody>()->WorldBounds(); }
    // Somewhere on the left board at the block tops' height that is a free cell's centre.
    bool FreeCell(eng::Vec3& out) {
        // Goes through the cells column by column and returns the first free one. If there is
        // none, out is left as it was and the result is false.
        for (int c = 0; c < BOARD_COLUMNS; ++c)
            for (int r = 0; r < BOARD_ROWS; ++r) {
                eng::Vec3 p{ColumnCentreX(c), 0.7f, RowCentreZ(r)};
                bool taken = false;
                for (size_t i = 0; i < Controller()->AdditionBlockList.size(); ++i) {
                    eng::Bounds b = BodyOf(static_cast<int>(i));
                    // A cell is taken when its centre lies within 0.45 of a body's box on both
                    // axes. For a block that ends at x = 2.0, a centre at 2.5 is free, since 2.5 <
                    // 2.45 fails: a cell right next to a block still counts.
                    taken |= p.x > b.Min.x - 0.45f && p.x < b.Max.x + 0.45f && p.z > b.Min.z - 0.45f &&
                             p.z < b.Max.z + 0.45f;
                }
                if (!taken) {
                    out = p;
                    return true;
                }
            }
        return false;
    }
};

TEST_F(Touch, APressBesideABlockTakesItAndOneOnAPetsHeadTakesThePet) {
    StartAt(0);
    // Just beside a block's face, in a free cell: the block.
    int tried = 0;
    auto& physics = World().System<eng::Physics>();
    // The tuned values are saved because the search below sets them to zero for a moment and the
    // real press has to run with them.
    const float slop = physics.PickSlopWorld, share = physics.PickSlopScreenShare;
    // Stops after the first block with a usable side; one is enough to prove the rule.
    for (size_t i = 0; i < Controller()->AdditionBlockList.size() && tried == 0; ++i) {
        eng::Bounds b = BodyOf(static_cast<int>(i));
        // Skips the blocks beyond the mirror plane and the pets, whose heads have their own check
        // below.
        if (b.Min.x > MIRROR_PLANE_X || Entry(static_cast<int>(i))->GetComponent<Player>()) continue;
        eng::Vec3 mid = (b.Min + b.Max) * 0.5f;
        // Four points, 0.2 outside each face at the height of the block's top, so the finger
        // misses the block but stays close to it.
        const eng::Vec3 sides[] = {{b.Max.x + 0.2f, b.Max.y, mid.z},
                                   {b.Min.x - 0.2f, b.Max.y, mid.z},
                                   {mid.x, b.Max.y, b.Max.z + 0.2f},
                                   {mid.x, b.Max.y, b.Min.z - 0.2f}};
        for (const eng::Vec3& beside : sides) {
            // With no slop the press takes only what lies exactly under the finger. If that is
            // some object, the point cannot show what the slop does and the next side is tried.
            // Both values are put back before the continue, so no path leaves them at zero.
            physics.PickSlopWorld = physics.PickSlopScreenShare = 0.0f;
            eng::Object* strict = PickedBy(beside);
            physics.PickSlopWorld = slop;
            physics.PickSlopScreenShare = share;
            if (strict) continue;  // another object there
            ++tried;
            EXPECT_EQ(PickedBy(beside), Entry(static_cast<int>(i))) << "block " << i;
            break;
        }
    }
    // Fails when no side qualified, in which case the press beside a block would not have been
    // tested at all.
    EXPECT_EQ(tried, 1) << "no block of level 1 has a free side";

    eng::Vec3 free;
    ASSERT_TRUE(FreeCell(free));
    EXPECT_EQ(PickedBy(free), nullptr) << "half a cell from every block is too far";

    // Goes over the pieces of both boards and presses 1.9 above the origin of those that carry a
    // Player.
    for (int i = 0; i < static_cast<int>(Controller()->AdditionBlockList.size()); ++i) {
        if (!Entry(i)->GetComponent<Player>()) continue;
        EXPECT_EQ(PickedBy(Entry(i)->Position() + eng::Vec3(0, 1.9f, 0)), Entry(i)) << "the pet's head";
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The card a second copy of the game shows: its text, however many lines long, stands centred in the
// room between the card's top edge and the Close button.
TEST(NoticeCardLayout, TheTextStandsCentredAboveTheCloseButton) {
    // The folder, the platforms and the apps are declared in this order because they are destroyed
    // in reverse: each app goes before the platform it refers to, and the folder goes last.
    test_support::TempFolder temp;
    const std::string folder = temp.Path().string();
    auto open = [&](eng::HeadlessPlatform& platform) {
        GameOptions options;
        options.DataFolder = folder;
        options.QuietLog = true;
        return std::make_unique<GameApp>(platform, options);
    };
    // Called once, before the first app. The two apps then share the process and the data folder,
    // which is what makes the second one find the game already running.
    GameApp::ResetProcessState();
    eng::HeadlessPlatform firstPlatform(folder, false);
    auto first = open(firstPlatform);
    eng::HeadlessPlatform secondPlatform(folder, false);
    auto second = open(secondPlatform);
    // The first app stays alive to the end of the test. Only the second is started, as it is the
    // one that shows the card.
    ASSERT_TRUE(second->AlreadyRunning());
    second->Start();
    PointerDriver(second->World(), secondPlatform).Frames(3);

    eng::World& world = second->World();
    // Starts inside out, so the first line of text sets both ends. If no line is found, top stays
    // above bottom in value and the ASSERT after the loop fails.
    float textTop = 1e9f, textBottom = -1e9f;
    for (auto* label : world.FindObjectsOfType<eng::UILabel>()) {
        // rfind with position 0 tests whether the name begins with the prefix. Empty lines are
        // passed over, because they would stretch the block of text and move its measured middle.
        if (label->GetObject().Name.rfind("NoticeLine", 0) != 0 || label->Text.empty()) continue;
        Rect r = label->ScreenRect();
        textTop = std::min(textTop, r.y);
        textBottom = std::max(textBottom, r.y + r.height);
    }
    ASSERT_LT(textTop, textBottom) << "the card shows its text";
    Rect card = world.Find("Card")->GetComponent<eng::Widget>()->ScreenRect();
    Rect close = world.Find("NoticeCloseButton")->GetComponent<eng::UIButton>()->HitWidget()->ScreenRect();
    // Equal room above and below means centred. The difference may be 5% of the card's height, so
    // 15 px on a card 300 px high.
    float above = textTop - card.y, below = close.y - textBottom;
    EXPECT_NEAR(above, below, 0.05f * card.height)
        << "room above the text " << above << " px, below it " << below;
}

}  // namespace
}  // namespace game
