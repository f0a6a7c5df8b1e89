// Touch that forgives: a press that just misses a body picks the nearest one within the radius, on
// the board under the press only; a pick extent gives a body a reach above it.

#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/physics/BoxBody.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PickExtent.h"
#include "tests/engine/Probe.h"

namespace engine_support {
namespace {

class Takes : public eng::Component {
public:
    bool TakesPointer() const override { return true; }
};

class Pick : public WorldTest {
protected:
    Pick() {
        _world.SetScreenSize({540, 960});
        eng::Object* holder = _world.CreateObject("Main Camera");
        holder->SetLocalPosition({11.5f, 14, 12});
        _camera = holder->AddComponent<eng::Camera>();
        _camera->LookAt({11.5f, 0, 2.5f});
        _left = _world.CreateObject("Left");
        _right = _world.CreateObject("Right");
    }
    eng::Physics& Physics() { return _world.System<eng::Physics>(); }
    // A unit box (top at 0.5) under a board root; blocks take the pointer, walls do not.
    eng::Object* Add(eng::Object& board, const std::string& name, eng::Vec3 at, bool block = true) {
        eng::Object* o = _world.CreateObject(name, &board);
        o->SetLocalPosition(at);
        o->AddComponent<eng::BoxBody>();
        if (block) o->AddComponent<Takes>();
        return o;
    }
    eng::Vec2 ScreenOf(eng::Vec3 world) const { return eng::Vec2(_camera->WorldToScreenPoint(world)); }

    eng::Camera* _camera;
    eng::Object* _left;
    eng::Object* _right;
};

TEST_F(Pick, ANearMissTakesTheNearestBlockWithinTheRadiusAndAFarOneNothing) {
    eng::Object* a = Add(*_left, "A", {8, 0, 2});
    Add(*_left, "B", {10, 0, 2});
    Physics().PickSlopWorld = 1.0f / 3.0f;
    struct Case {
        eng::Vec3 At;  // on the plane of the tops
        eng::Object* Picked;
    };
    const Case cases[] = {
        {{8.5f + 0.2f, 0.5f, 2}, a},        // a fifth of a cell past A's right face, nearer A than B
        {{8, 0.5f, 2.5f + 0.25f}, a},       // just in front of A
        {{9.0f, 0.5f, 2}, nullptr},         // halfway between A and B: half a cell from each
        {{8, 0.5f, 1.5f - 0.6f}, nullptr},  // more than a third of a cell behind it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.At.x << "," << c.At.z);
        EXPECT_EQ(Physics().Pick(ScreenOf(c.At)), c.Picked);
    }
    Physics().PickSlopWorld = 0.0f;
    EXPECT_EQ(Physics().Pick(ScreenOf({8.7f, 0.5f, 2})), nullptr) << "without a radius a miss is a miss";
}

TEST_F(Pick, APressBesideOneBoardNeverTakesTheOtherBoardsBlock) {
    // The left board's wall runs along x 11; the right board's block sits just beyond it.
    Add(*_left, "LeftBlock", {8, 0, 2});
    Add(*_left, "LeftWall", {11, 0, 2}, false);
    eng::Object* other = Add(*_right, "RightBlock", {12.2f, 0, 2});
    Physics().PickSlopWorld = 1.5f;  // a radius large enough to reach across
    // On the left wall's top: the left board's ground, and its only block is out of reach.
    EXPECT_EQ(Physics().Pick(ScreenOf({11.3f, 0.5f, 2})), nullptr);
    // Beside the right block, off the left wall: the right board's own.
    EXPECT_EQ(Physics().Pick(ScreenOf({12.2f, 0.5f, 2.5f + 0.4f})), other);
}

TEST_F(Pick, AReachAboveABlockTakesThePressesOnItBeforeWhatLiesBehind) {
    eng::Object* pet = Add(*_left, "Pet", {8, 0, 3});
    eng::Object* behind = Add(*_left, "Behind", {8, 0, 1.5f});
    behind->GetComponent<eng::BoxBody>()->Size = {3, 1, 1};
    // What stands on the pet's block: a head one unit above its top.
    eng::Vec3 head{8, 1.7f, 3};
    EXPECT_EQ(Physics().Pick(ScreenOf(head)), behind) << "without a reach the press goes past the head";
    auto* reach = pet->AddComponent<eng::PickExtent>();
    reach->Center = {0, 1.5f, 0};
    reach->Size = {0.8f, 1.0f, 0.8f};
    EXPECT_EQ(Physics().Pick(ScreenOf(head)), pet);
    // The reach is its own box: the rest of the space above the block is not the pet's.
    EXPECT_EQ(Physics().Pick(ScreenOf({6.8f, 0.5f, 1.5f})), behind);
}

}  // namespace
}  // namespace engine_support
