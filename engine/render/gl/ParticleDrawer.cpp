/*
 * Turns live particles into canvas sprites, along one of two paths chosen by whether the system
 * has a UI root above it. Systems under a root go from world to layout to screen; the rest are
 * projected once per drawing camera. The layer given at construction picks which kind a drawer
 * handles and skips the other. The canvas clip is changed along the camera path, and is cleared
 * again after each such system.
 */
#include "engine/render/gl/ParticleDrawer.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/gl/Canvas.h"
#include "engine/ui/UIRoot.h"

namespace eng {

const char* ParticleDrawer::SpriteFor(int look) {
    switch (static_cast<ParticleLook>(look)) {
        case ParticleLook::Heart:
            return "Heart";
        case ParticleLook::Confetti:
            return "Confetti";
        case ParticleLook::Sparkle:
            return "Sparkle";
        case ParticleLook::Dot:
            break;
    }
    // Reached for Dot and for an integer that matches no look.
    return "SoftCircle";
}

void ParticleDrawer::DrawUi(World& world, Canvas& canvas) {
    std::vector<Camera*> cameras = world.DrawingCameras();
    for (ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>()) {
        if (!system->Enabled() || system->Particles().empty()) continue;
        const UIRoot* root = system->GetObject().GetComponentInParent<UIRoot>();
        // A system matches exactly one layer, so a Scene drawer and a Ui drawer can run over the
        // same world without drawing it twice.
        if ((root != nullptr) != (_layer == Layer::Ui)) continue;
        const char* sprite = SpriteFor(static_cast<int>(system->Look));
        // Paper strips are wider than tall.
        float aspect = system->Look == ParticleLook::Confetti ? 0.6f : 1.0f;
        if (root) {
            Mat4 toLayout = glm::inverse(root->GetObject().WorldMatrix());
            // Pixels per world unit, from the length of the inverse matrix's x column. A root
            // scaled evenly by 0.01 gives 100; at a pixel scale of 2 that is 200, so a particle of
            // size 0.05 is 10 pixels wide.
            float unitPixels = root->PixelScale() * glm::length(Vec3(toLayout[0]));
            if (system->Space == SimulationSpace::Local)
                unitPixels *= glm::length(Vec3(system->GetObject().WorldMatrix()[0]));
            for (const Particle& particle : system->Particles()) {
                Vec3 layout = Vec3(toLayout * Vec4(system->WorldPosition(particle), 1.0f));
                Vec2 at = root->LayoutToScreen(Vec2(layout));
                float size = particle.Size * unitPixels;
                canvas.Sprite(sprite, {at.x - size * 0.5f, at.y - size * aspect * 0.5f, size, size * aspect},
                              particle.Tint, particle.Rotation);
            }
            continue;
        }
        // Through every view that shows the particle, inside that view's rectangle, as meshes are.
        float scale = system->Space == SimulationSpace::Local
                          ? glm::length(Vec3(system->GetObject().WorldMatrix()[0]))
                          : 1.0f;
        for (Camera* camera : cameras) {
            Rect view = camera->PixelRect();
            // A lone camera draws unclipped; with several, a sprite near a view's edge must not
            // spill into its neighbour.
            canvas.SetClip(cameras.size() > 1 ? std::optional<Rect>(view) : std::nullopt);
            // Pixels per world unit at one unit of depth.
            float focal = view.height * 0.5f / std::tan(glm::radians(camera->FieldOfView) * 0.5f);
            for (const Particle& particle : system->Particles()) {
                Vec3 where = system->WorldPosition(particle);
                if (!camera->Shows(where)) continue;
                Vec3 at = camera->WorldToScreenPoint(where);
                // The size below is divided by this depth, so particles at or before the near
                // plane are dropped first.
                if (at.z <= camera->Near) continue;
                // With a 600 pixel high view and a 90 degree field of view, focal is 300, so size
                // 0.5 at depth 10 and scale 1 covers 15 pixels.
                float size = particle.Size * scale * focal / at.z;
                canvas.Sprite(sprite, {at.x - size * 0.5f, at.y - size * aspect * 0.5f, size, size * aspect},
                              particle.Tint, particle.Rotation);
            }
        }
        // Without this the next system under a UI root would be cut to the last camera's
        // rectangle.
        canvas.SetClip(std::nullopt);
    }
}

}  // namespace eng
