#pragma once
// Keeps a fixed width of the board in view at the drag depth, whatever the window's shape.

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

class FitCameraToWidth : public eng::Component {
public:
    float Width = 21.5f;  // world units that must fit across, near rows included
    float Depth = 20.0f;
    float MinFieldOfView = 40.0f;

    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit() {
        auto* camera = GetObject().GetComponent<eng::Camera>();
        if (!camera) return;
        float aspect = camera->Aspect();
        float fov = 2.0f * std::atan(Width * 0.5f / (Depth * aspect));
        camera->FieldOfView = std::max(MinFieldOfView, glm::degrees(fov));
    }
};

}  // namespace game
