#pragma once
// Holds the skin screen's 3D stage (a child of the camera) in the free space above the skin card,
// sized to it, whatever the window's shape and wherever the camera has slid to frame the boards.

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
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
        if (Backdrop) {
            // A little larger than the view, so no edge shows.
            float high = 2.2f * tanHalf * BackdropDistance;
            Backdrop->SetLocalPosition({0.0f, 0.0f, -BackdropDistance});
            Backdrop->SetLocalScale({high * screen.x / screen.y, high, 1.0f});
        }
    }
};

}  // namespace game
