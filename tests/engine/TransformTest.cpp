// Local and world transforms, the mirrored right board, and re-parenting.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/Probe.h"

namespace engine_support {
namespace {

// An absolute tolerance per component. Coordinates here stay around 100 or below, where float
// steps are under 1e-5.
constexpr float NEAR = 1e-4f;

void ExpectNear(eng::Vec3 actual, eng::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, NEAR);
    EXPECT_NEAR(actual.y, expected.y, NEAR);
    EXPECT_NEAR(actual.z, expected.z, NEAR);
}

class TransformTest : public WorldTest {
protected:
    // The right board's root: the data grid shown mirrored about x = 11.5.
    eng::Object* MirroredRoot() {
        eng::Object* root = _world.CreateObject("RootR");
        // Scale applies before position, so data x shows at 23 - x: 5.5 lands on 17.5, and 11.5
        // maps to itself.
        root->SetLocalScale({-1, 1, 1});
        root->SetLocalPosition({23, 0, 0});
        return root;
    }
};

struct MirrorCase {
    eng::Vec3 Data;
    eng::Vec3 Shown;
};

class MirrorTest : public TransformTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(MirrorTest, ChildOfMirroredRootShowsDataXAtTwentyThreeMinusX) {
    eng::Object* block = MirroredRoot()->CreateChild("Block");
    block->SetLocalPosition(GetParam().Data);
    ExpectNear(block->Position(), GetParam().Shown);

    // And back: placing at a world point gives the data position.
    eng::Object* other = _world.Find("RootR")->CreateChild("Other");
    // Setting a world position has to run the parent's mirror backwards: a shown x of 17.5 is
    // stored as 23 - 17.5 = 5.5.
    other->SetPosition(GetParam().Shown);
    ExpectNear(other->LocalPosition(), GetParam().Data);
}

// Covers the origin, a point on each side of the mirror line (11 and 12 swap), heights and depths
// that must stay as they are, and an x below zero that lands beyond 23.
INSTANTIATE_TEST_SUITE_P(DataGrid, MirrorTest,
                         ::testing::Values(MirrorCase{{0, 0, 0}, {23, 0, 0}},
                                           MirrorCase{{5.5f, 0, 3}, {17.5f, 0, 3}},
                                           MirrorCase{{11, 0.5f, -2}, {12, 0.5f, -2}},
                                           MirrorCase{{-0.5f, 1, 5}, {23.5f, 1, 5}}));

TEST_F(TransformTest, MirroredChildKeepsItsOwnOffsetsMirrored) {
    eng::Object* block = MirroredRoot()->CreateChild("Block");
    block->SetLocalPosition({3, 0, 1});
    eng::Object* top = block->CreateChild("Top");
    top->SetLocalPosition({0.5f, 0.25f, 0});
    // A local step toward +x in data is a step toward -x on screen.
    ExpectNear(top->Position(), {19.5f, 0.25f, 1});
    // The block shows at 23 - 3 = 20. One local step in +x makes data x 4, which shows at 19, and
    // the inverse leads back to the step.
    ExpectNear(block->TransformPoint({1, 0, 0}), {19, 0, 1});
    ExpectNear(block->InverseTransformPoint({19, 0, 1}), {1, 0, 0});
}

TEST_F(TransformTest, WorldPositionFollowsRotatedScaledParents) {
    eng::Object* root = _world.CreateObject("Root");
    root->SetLocalPosition({1, 2, 3});
    // The child's (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 0, -2) and moved by (1, 2, 3),
    // which gives (1, 2, 1).
    root->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), eng::Vec3(0, 1, 0)));
    root->SetLocalScale({2, 2, 2});
    eng::Object* child = root->CreateChild("Child");
    child->SetLocalPosition({1, 0, 0});
    // +x turned a quarter about y points to -z, doubled.
    ExpectNear(child->Position(), {1, 2, 1});

    child->SetPosition({5, 2, 3});
    ExpectNear(child->Position(), {5, 2, 3});
    // The world offset from the root is (4, 0, 0). Turning it back by a quarter gives (0, 0, 4),
    // and halving it gives (0, 0, 2).
    ExpectNear(child->LocalPosition(), {0, 0, 2});
    // The child has no turn of its own, so its world rotation is the root's, and the dot product
    // of equal unit quaternions is 1.
    EXPECT_FLOAT_EQ(glm::dot(child->Rotation(), root->LocalRotation()), 1.0f);
}

class TransformPointTest : public TransformTest, public ::testing::WithParamInterface<eng::Vec3> {};

TEST_P(TransformPointTest, InverseTransformPointUndoesTransformPoint) {
    eng::Object* root = MirroredRoot();
    // Adds a tilted rotation to the mirror, and the child an uneven scale, so an inverse that
    // undoes the steps in the wrong order would not come back to the start.
    root->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::normalize(eng::Vec3(1, 2, 0))));
    eng::Object* child = root->CreateChild("Child");
    child->SetLocalPosition({2, -1, 4});
    child->SetLocalScale({0.5f, 3, 1});
    eng::Vec3 world = child->TransformPoint(GetParam());
    ExpectNear(child->InverseTransformPoint(world), GetParam());
    // A child's local position is a point in its parent's space, so the parent's transform must
    // give the child's world position.
    ExpectNear(root->TransformPoint(child->LocalPosition()), child->Position());
}

INSTANTIATE_TEST_SUITE_P(Points, TransformPointTest,
                         ::testing::Values(eng::Vec3(0, 0, 0), eng::Vec3(1, 0, 0), eng::Vec3(-3, 2, 7),
                                           eng::Vec3(0.25f, -0.5f, 100)));

TEST_F(TransformTest, SetParentKeepsTheWorldPlacementByDefault) {
    eng::Object* block = _world.CreateObject("Block");
    block->SetLocalPosition({20, 0, 2});
    eng::Object* root = MirroredRoot();
    block->SetParent(root);
    EXPECT_EQ(block->Parent(), root);
    // The block stopped being a root when it got a parent, which leaves RootR alone.
    EXPECT_EQ(_world.RootCount(), 1u);
    ExpectNear(block->Position(), {20, 0, 2});
    ExpectNear(block->LocalPosition(), {3, 0, 2});
    // The world look is kept too, so under a mirror the local scale mirrors back.
    ExpectNear(block->LocalScale(), {-1, 1, 1});
    // The block's own -1 and the root's -1 cancel, so a local step in +x still goes to +x in the
    // world: 20 becomes 21.
    ExpectNear(block->TransformPoint({1, 0, 0}), {21, 0, 2});

    block->SetParent(nullptr);
    EXPECT_EQ(block->Parent(), nullptr);
    EXPECT_EQ(root->ChildCount(), 0u);
    ExpectNear(block->LocalPosition(), {20, 0, 2});
    ExpectNear(block->LocalScale(), {1, 1, 1});
}

TEST_F(TransformTest, SetParentCanKeepTheLocalPlacementInstead) {
    eng::Object* block = _world.CreateObject("Block");
    block->SetLocalPosition({3, 0, 2});
    eng::Object* root = MirroredRoot();
    // With false the local numbers stay and are read in the new parent's space, so the block jumps
    // from x = 3 to 23 - 3 = 20 and takes on the mirrored look.
    block->SetParent(root, false);
    ExpectNear(block->LocalPosition(), {3, 0, 2});
    ExpectNear(block->Position(), {20, 0, 2});
    ExpectNear(block->LocalScale(), {1, 1, 1});
}

TEST_F(TransformTest, SetParentKeepsWorldRotation) {
    eng::Object* root = _world.CreateObject("Root");
    root->SetLocalRotation(glm::angleAxis(glm::radians(45.0f), eng::Vec3(0, 1, 0)));
    eng::Object* block = _world.CreateObject("Block");
    eng::Quat turn = glm::angleAxis(glm::radians(-20.0f), eng::Vec3(1, 0, 0));
    block->SetLocalRotation(turn);
    block->SetParent(root);
    // A quaternion and its negative describe the same turn, so the sign of the dot product is
    // ignored.
    EXPECT_NEAR(std::abs(glm::dot(block->Rotation(), turn)), 1.0f, 1e-5f);
}

TEST_F(TransformTest, SetParentRefusesToMakeALoop) {
    eng::Object* a = _world.CreateObject("A");
    eng::Object* b = a->CreateChild("B");
    eng::Object* c = b->CreateChild("C");
    eng::LogCapture log;
    // Tries a grandchild and then the object itself. Both calls log and change nothing, so A stays
    // the single root with its chain intact.
    a->SetParent(c);
    a->SetParent(a);
    EXPECT_EQ(log.Count("cannot be put under itself"), 2u);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(c->Parent(), b);
    EXPECT_EQ(_world.RootCount(), 1u);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentSwitchesTheTreeOff) {
    eng::Object* off = _world.CreateObject("Off");
    off->SetActive(false);
    eng::Object* block = _world.CreateObject("Block");
    AddProbe(*block, "block");
    // Awake and OnEnable came as soon as the probe was added, without a frame. Moving under an
    // inactive parent disables it, and moving out enables it again without a second Awake.
    block->SetParent(off);
    block->SetParent(nullptr);
    EXPECT_THAT(_journal.Take(),
                ::testing::ElementsAre("block.Awake", "block.OnEnable", "block.OnDisable", "block.OnEnable"));
}

}  // namespace
}  // namespace engine_support
