#pragma once
// Line casts, pointer picking and trigger contacts over the world's box bodies.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxBody.h"

namespace eng {

constexpr uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

struct LinecastHit {
    BoxBody* Body = nullptr;
    Vec3 Point{0.0f};
    float Distance = 0.0f;
};

class Physics : public WorldSystem {
public:
    explicit Physics(World& world);

    // The first body on the mask's layers that the segment enters; a body holding `from` is never hit.
    bool Linecast(Vec3 from, Vec3 to, uint32_t layerMask, LinecastHit* hit = nullptr);
    // Nearest body along a ray; triggers are skipped unless asked for.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                 LinecastHit* hit = nullptr, bool hitTriggers = false);
    // The object under a screen point that takes pointer events, through the camera the press lands in
    // (World::CameraAt). A press that hits none picks the nearest one whose outline lies within the forgiving
    // radius: the larger of PickSlopWorld (world units at the object, on the screen) and PickSlopScreenShare
    // of the screen's smaller side. Only objects under the same top-level object as the ground the press
    // lands on are candidates, so a press beside one board never picks the other's.
    Object* Pick(Vec2 screen);
    // The height at which a press at the screen point meets the object (its bodies or pick extent,
    // through the view the press lands in); for a near miss, the top of its bodies.
    float PressHeight(Vec2 screen, const Object& object);
    float PickSlopWorld = 0.0f;
    float PickSlopScreenShare = 0.0f;

    void Register(BoxBody* body);
    void Unregister(BoxBody* body);
    size_t BodyCount() const { return _bodies.size(); }

    void OnPhase(FramePhase phase) override;

private:
    // Bounds are cached until any transform changes; BoundsAt also notices a changed box.
    void RefreshBounds();
    const Bounds& BoundsAt(size_t i);
    void UpdateTriggers();
    bool Segment(Vec3 from, Vec3 dir, float maxT, uint32_t mask, bool triggers, bool skipContaining,
                 LinecastHit* hit);

    // A body's own box as last measured, so a changed Center or Size refreshes its bounds.
    struct Shape {
        Vec3 Center, Size;
    };

    World& _world;
    std::vector<BoxBody*> _bodies;
    std::vector<Bounds> _bounds;
    std::vector<Shape> _shapes;
    uint64_t _boundsVersion = ~0ull;
    std::set<std::pair<BoxBody*, BoxBody*>> _contacts;
};

}  // namespace eng
