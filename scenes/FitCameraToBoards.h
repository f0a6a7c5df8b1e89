#pragma once
// Frames both boards, with their walls and the pets' landing spots, in the space between the HUD and
// the play buttons: centred on both axes and as large as it fits, whatever the window's shape. The
// viewing angle and the distance to the boards' centre (the drag depth) never change; the camera
// only slides across its own plane and narrows or widens its view.

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UIRoot.h"
#include "scenes/ScreenLayout.h"

namespace game {

class FitCameraToBoards : public eng::Component {
public:
    // World box that must be seen whole: both boards' walls, the goals and the landing spots, up to
    // the blocks' tops (the pets may stand into the bars, as they do at the edges of a toy box).
    eng::Vec3 BoundsMin{3.0f, 0.0f, -1.0f};
    eng::Vec3 BoundsMax{22.5f, 0.6f, 6.0f};
    // Distance along the view to the boards' centre: the drag depth.
    float Depth = 20.0f;
    // The layout root whose bars the boards are framed between; the whole screen without one.
    eng::Object* Root = nullptr;
    // Layout units under the top band that the boards keep out of (a notice's banner); they move or
    // shrink only when they would reach into it.
    float ReserveTop = 0.0f;

    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

    // The target rectangle in screen pixels.
    eng::Rect Area(float reserveTop = 0.0f) const {
        const eng::UIRoot* root = Root ? Root->GetComponent<eng::UIRoot>() : nullptr;
        if (root) return layout::BoardAreaPixels(*root, reserveTop);
        eng::Vec2 s = GetWorld().ScreenSize();
        return {0.0f, 0.0f, s.x, s.y};
    }

    void Fit() {
        auto* camera = GetObject().GetComponent<eng::Camera>();
        eng::Vec2 screen = GetWorld().ScreenSize();
        if (!camera || screen.x <= 0.0f || screen.y <= 0.0f) return;
        FitInto(*camera, Area());
        if (ReserveTop <= 0.0f || !Root) return;
        eng::Rect kept = Area(ReserveTop);
        eng::Vec2 lo, hi;
        OnScreen(*camera, lo, hi);
        if (lo.y < kept.y) FitInto(*camera, kept);
    }

private:
    // The bounds' box on the screen, in pixels.
    void OnScreen(const eng::Camera& camera, eng::Vec2& lo, eng::Vec2& hi) const {
        lo = {INFINITY, INFINITY};
        hi = {-INFINITY, -INFINITY};
        for (int i = 0; i < 8; ++i) {
            eng::Vec3 p{(i & 1) ? BoundsMax.x : BoundsMin.x, (i & 2) ? BoundsMax.y : BoundsMin.y,
                        (i & 4) ? BoundsMax.z : BoundsMin.z};
            eng::Vec3 s = camera.WorldToScreenPoint(p);
            lo = glm::min(lo, eng::Vec2(s.x, s.y));
            hi = glm::max(hi, eng::Vec2(s.x, s.y));
        }
    }

    void FitInto(eng::Camera& cameraRef, const eng::Rect& target) {
        eng::Camera* camera = &cameraRef;
        eng::Vec2 screen = GetWorld().ScreenSize();
        eng::Quat rotation = GetObject().Rotation();
        eng::Vec3 right = rotation * eng::Vec3(1, 0, 0), up = rotation * eng::Vec3(0, 1, 0);
        const float depth = Depth;
        // Perspective is mild at this distance: a few rounds of scale-and-shift settle it.
        for (int round = 0; round < 6; ++round) {
            eng::Vec2 lo, hi;
            OnScreen(*camera, lo, hi);
            float grow = std::max((hi.x - lo.x) / target.width, (hi.y - lo.y) / target.height);
            if (!(grow > 0.0f) || !std::isfinite(grow)) return;
            float tanHalf = std::tan(glm::radians(camera->FieldOfView) * 0.5f) * grow;
            camera->FieldOfView = std::clamp(glm::degrees(2.0f * std::atan(tanHalf)), 5.0f, 120.0f);
            tanHalf = std::tan(glm::radians(camera->FieldOfView) * 0.5f);
            // The view scales about the screen's centre; then slide to put the boards' centre on the
            // target's.
            eng::Vec2 centre = screen * 0.5f;
            eng::Vec2 boards = centre + ((lo + hi) * 0.5f - centre) / grow;
            eng::Vec2 want{target.x + target.width * 0.5f, target.y + target.height * 0.5f};
            float perPixel = 2.0f * tanHalf * depth / screen.y;
            eng::Vec2 d = (want - boards) * perPixel;
            GetObject().SetPosition(GetObject().Position() - right * d.x + up * d.y);
        }
    }
};

}  // namespace game
