#pragma once
// Holds the skin screen's 3D stage (a child of the camera) in the free space above the skin card,
// sized to it, whatever the window's shape and wherever the camera has slid to frame the boards.

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIRoot.h"
#include "scenes/ScreenLayout.h"

namespace game {

class StageInView : public eng::Component {
public:
    eng::Object* Root = nullptr;
    float Distance = 11.0f;  // in front of the camera
    float Height = 3.6f;     // of the pedestal with the tallest pet on it, at scale 1
    float Base = 0.15f;      // the pedestal's foot above the stage's origin
    float Fill = 0.85f;      // share of the free height it takes
    float MaxScale = 2.0f;   // never larger than this, on a very tall screen
    // A flat wall across the whole view, behind the stage and in front of the boards (another child of
    // the camera), shown with the stage: the pets are shown on their own, never over a cut-off board.
    eng::Object* Backdrop = nullptr;
    float BackdropDistance = 14.5f;

    void OnEnable() override {
        if (Backdrop) Backdrop->SetActive(true);
        Place();
    }
    void OnDisable() override {
        if (Backdrop) Backdrop->SetActive(false);
    }
    void LateUpdate() override { Place(); }

    // What the camera sees of the stage's pieces (each one's box), in screen pixels.
    bool OnScreen(const eng::Camera& camera, eng::Vec2& lo, eng::Vec2& hi) const {
        std::vector<eng::MeshRenderer*> meshes;
        GetObject().GetComponentsInChildren<eng::MeshRenderer>(meshes, false);
        lo = {INFINITY, INFINITY};
        hi = {-INFINITY, -INFINITY};
        for (const eng::MeshRenderer* mesh : meshes) {
            eng::Mat4 pose = mesh->GetObject().WorldMatrix() * glm::translate(eng::Mat4(1.0f), mesh->Offset) *
                             glm::mat4_cast(mesh->Rotation);
            for (int i = 0; i < 8; ++i) {
                eng::Vec3 corner =
                    mesh->Size * eng::Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
                eng::Vec3 s = camera.WorldToScreenPoint(eng::Vec3(pose * eng::Vec4(corner, 1.0f)));
                lo = glm::min(lo, eng::Vec2(s.x, s.y));
                hi = glm::max(hi, eng::Vec2(s.x, s.y));
            }
        }
        return !meshes.empty();
    }

    void Place() {
        eng::Object* parent = GetObject().Parent();
        auto* camera = parent ? parent->GetComponent<eng::Camera>() : nullptr;
        const eng::UIRoot* root = Root ? Root->GetComponent<eng::UIRoot>() : nullptr;
        eng::Vec2 screen = GetWorld().ScreenSize();
        if (!camera || !root || screen.y <= 0.0f) return;
        eng::Rect area = layout::StageArea(*root);
        float scale = root->PixelScale();
        eng::Vec2 centre = root->LayoutToScreen({area.x + area.width * 0.5f, area.y + area.height * 0.5f});
        float tanHalf = std::tan(glm::radians(camera->FieldOfView) * 0.5f);
        float perPixel = 2.0f * tanHalf * Distance / screen.y;
        float s = std::min(MaxScale, Fill * area.height * scale * perPixel / Height);
        // Centred in the area: the pedestal's foot half the stage's height below the middle.
        float footY = centre.y + 0.5f * Height * s / perPixel;
        float x = (centre.x - screen.x * 0.5f) * perPixel;
        float y = (screen.y * 0.5f - footY) * perPixel - Base * s;
        GetObject().SetLocalPosition({x, y, -Distance});
        GetObject().SetLocalScale(eng::Vec3(s));
        // The pedestal's near rim and the pets' ears reach past that estimate in perspective: fit what
        // the camera sees of the pieces into the area, Fill of it, centred.
        const eng::Vec2 room{area.width * scale, area.height * scale};
        for (int round = 0; round < 3; ++round) {
            eng::Vec2 lo, hi;
            if (!OnScreen(*camera, lo, hi) || hi.x <= lo.x || hi.y <= lo.y) break;
            float fit = std::min(Fill * room.x / (hi.x - lo.x), Fill * room.y / (hi.y - lo.y));
            float grown = std::min(MaxScale, s * fit);
            eng::Vec2 middle = centre + ((lo + hi) * 0.5f - centre) * (grown / s);
            s = grown;
            eng::Vec3 at = GetObject().LocalPosition();
            at.x += (centre.x - middle.x) * perPixel;
            at.y -= (centre.y - middle.y) * perPixel;
            GetObject().SetLocalPosition(at);
            GetObject().SetLocalScale(eng::Vec3(s));
        }
        if (Backdrop) {
            // A little larger than the view, so no edge shows.
            float high = 2.2f * tanHalf * BackdropDistance;
            Backdrop->SetLocalPosition({0.0f, 0.0f, -BackdropDistance});
            Backdrop->SetLocalScale({high * screen.x / screen.y, high, 1.0f});
        }
    }
};

}  // namespace game
