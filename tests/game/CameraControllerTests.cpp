// The follow camera: a fixed offset taken at creation, closing a share of the gap every frame.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/board/CameraController.h"

namespace game {
namespace {

// Each rig makes its own World current before creating anything in it and clears it at the end, so
// every case starts from a fresh scene.
struct Rig {
    eng::World World;
    eng::Object* Target;
    eng::Object* Camera;
    CameraController* Follow;

    Rig(bool follow, float smooth) {
        eng::World::SetCurrent(&World);
        Target = World.CreateObject("Target");
        Camera = World.CreateObject("Camera");
        // The camera stays inactive until its position, Target, Follow and Smooth are set, so the
        // controller first becomes active with its final settings and the offset in place.
        Camera->SetActive(false);
        Camera->SetLocalPosition({0, 10, -5});
        Follow = Camera->AddComponent<CameraController>();
        Follow->Target = Target;
        Follow->Follow = follow;
        Follow->Smooth = smooth;
        Camera->SetActive(true);
    }
    ~Rig() { eng::World::SetCurrent(nullptr); }
};

TEST(CameraController, ClosesTheSameShareOfTheGapEachFrame) {
    struct Case {
        float Smooth;
        std::vector<float> XAfterFrames;  // the target jumps to x = 2 and stands still
    };
    // At 0.5 the gap of 2 halves each frame, to 1, 0.5, 0.25 and 0.125, which puts x at 1, 1.5,
    // 1.75 and 1.875.
    const Case cases[] = {
        {0.5f, {1.0f, 1.5f, 1.75f, 1.875f}},
        {1.0f, {2.0f, 2.0f}},
        {3.0f, {2.0f, 2.0f}},  // clamped to 1
        {0.0f, {0.0f, 0.0f}},
        {-1.0f, {0.0f, 0.0f}},  // clamped to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Smooth);
        Rig rig(true, c.Smooth);
        rig.Target->SetLocalPosition({2, 0, 0});
        for (float expected : c.XAfterFrames) {
            rig.World.Tick(1.0 / 60);
            EXPECT_FLOAT_EQ(rig.Camera->Position().x, expected);
            EXPECT_FLOAT_EQ(rig.Camera->Position().y, 10.0f);
        }
    }
}

TEST(CameraController, StaysPutWhileNotFollowingAndGlidesBackToItsOffsetLater) {
    Rig rig(false, 1.0f);
    rig.Target->SetLocalPosition({4, 0, 0});
    rig.World.Tick(1.0 / 60);
    EXPECT_EQ(rig.Camera->Position(), eng::Vec3(0, 10, -5));
    // With Smooth at 1 a single frame closes the whole gap, landing on target (4, 0, 0) plus
    // offset (0, 10, -5).
    rig.Follow->Follow = true;
    rig.World.Tick(1.0 / 60);
    EXPECT_EQ(rig.Camera->Position(), eng::Vec3(4, 10, -5));
}

}  // namespace
}  // namespace game
