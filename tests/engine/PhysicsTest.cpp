// Line casts against box bodies, and trigger contacts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/BoxBody.h"
#include "engine/physics/Physics.h"
#include "tests/engine/Probe.h"

namespace engine_support {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr int BLOCK_LAYER = 8;
constexpr int GOAL_LAYER = 9;
// Masks hold one bit per layer, so several layers are joined with |.
constexpr uint32_t BLOCKS = eng::LayerBit(BLOCK_LAYER);

void ExpectNear(eng::Vec3 actual, eng::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class PhysicsTest : public WorldTest {
protected:
    eng::Physics& Physics() { return _world.System<eng::Physics>(); }

    // The default layer matches the default mask of HitName, so a body added without a layer is
    // visible to a plain cast. Position is local to the parent, if one is given.
    eng::BoxBody* AddBody(const std::string& name, eng::Vec3 position, eng::Vec3 size,
                          int layer = BLOCK_LAYER, eng::Object* parent = nullptr) {
        eng::Object* object = _world.CreateObject(name, parent);
        object->Layer = layer;
        object->SetLocalPosition(position);
        auto* body = object->AddComponent<eng::BoxBody>();
        body->Size = size;
        return body;
    }

    std::string HitName(eng::Vec3 from, eng::Vec3 to, uint32_t mask = BLOCKS) {
        eng::LinecastHit hit;
        // Returning here keeps a miss from reading hit.Body, which only a hit is relied on to
        // fill.
        if (!Physics().Linecast(from, to, mask, &hit)) return "none";
        return hit.Body->GetObject().Name;
    }
};

TEST_F(PhysicsTest, LinecastReportsTheEntryPointAndDistance) {
    AddBody("Wall", {2.5f, 0, 0}, {1, 1, 1});
    eng::LinecastHit hit;
    ASSERT_TRUE(Physics().Linecast({0, 0, 0}, {5, 0, 0}, BLOCKS, &hit));
    EXPECT_EQ(hit.Body->GetObject().Name, "Wall");
    // The wall spans x 2 to 3 (centre 2.5, half size 0.5), so a cast from 0 enters at 2 and one
    // from 5 enters at 3.
    ExpectNear(hit.Point, {2, 0, 0});
    EXPECT_NEAR(hit.Distance, 2.0f, 1e-5f);

    // From the other side the entry face is the other one.
    ASSERT_TRUE(Physics().Linecast({5, 0, 0}, {0, 0, 0}, BLOCKS, &hit));
    ExpectNear(hit.Point, {3, 0, 0});
    // The hit argument may be left out when only yes or no matters.
    EXPECT_TRUE(Physics().Linecast({0, 0, 0}, {5, 0, 0}, BLOCKS));
}

TEST_F(PhysicsTest, LinecastStopsAtItsEndPoint) {
    AddBody("Wall", {2.5f, 0, 0}, {1, 1, 1});
    // The near face is at x 2: an end at 1.9 falls short of it, one at 2.1 is past it.
    EXPECT_EQ(HitName({0, 0, 0}, {1.9f, 0, 0}), "none");
    EXPECT_EQ(HitName({0, 0, 0}, {2.1f, 0, 0}), "Wall");
    EXPECT_EQ(HitName({5, 0, 0}, {10, 0, 0}), "none");  // behind the start
    EXPECT_EQ(HitName({0, 2, 0}, {5, 2, 0}), "none");   // passes above
}

TEST_F(PhysicsTest, BodyHoldingTheStartIsNeverHit) {
    // Self spans x -1 to 1 and holds the start. Leaving it through a face is no hit either, so the
    // cast to 5 goes on to Neighbour at 2.5 and the one to -5 finds nothing.
    AddBody("Self", {0, 0, 0}, {2, 1, 1});
    AddBody("Neighbour", {3, 0, 0}, {1, 1, 1});
    EXPECT_EQ(HitName({0, 0, 0}, {0.9f, 0, 0}), "none");
    EXPECT_EQ(HitName({0, 0, 0}, {5, 0, 0}), "Neighbour");
    EXPECT_EQ(HitName({0, 0, 0}, {-5, 0, 0}), "none");
}

TEST_F(PhysicsTest, LinecastSeesOnlyTheMasksLayers) {
    AddBody("Goal", {2, 0, 0}, {1, 1, 1}, GOAL_LAYER);
    AddBody("Stopper", {4, 0, 0}, {1, 1, 1}, BLOCK_LAYER);
    // Goal is the nearer body, yet the mask leaves it out, so filtering by layer has to come
    // before choosing the nearest.
    EXPECT_EQ(HitName({0, 0, 0}, {6, 0, 0}, BLOCKS), "Stopper");
    EXPECT_EQ(HitName({0, 0, 0}, {6, 0, 0}, BLOCKS | eng::LayerBit(GOAL_LAYER)), "Goal");
    EXPECT_EQ(HitName({0, 0, 0}, {6, 0, 0}, eng::LayerBit(3)), "none");
    EXPECT_EQ(HitName({0, 0, 0}, {6, 0, 0}, 0), "none");
}

TEST_F(PhysicsTest, LinecastReturnsTheNearestOfSeveral) {
    // Registered far to near, so the answer cannot come from the order.
    AddBody("Far", {0, 0, 5}, {1, 1, 1});
    AddBody("Middle", {0, 0, 3}, {1, 1, 1});
    AddBody("Near", {0, 0, 1.5f}, {1, 1, 1});
    AddBody("Behind", {0, 0, -2}, {1, 1, 1});
    eng::LinecastHit hit;
    ASSERT_TRUE(Physics().Linecast({0, 0, 0}, {0, 0, 10}, BLOCKS, &hit));
    EXPECT_EQ(hit.Body->GetObject().Name, "Near");
    // Near spans z 1 to 2, so the entry is 1 away. Behind lies on the other side of the start and
    // must not compete.
    EXPECT_NEAR(hit.Distance, 1.0f, 1e-5f);
    EXPECT_EQ(HitName({0, 0, 10}, {0, 0, 0}), "Far");
}

TEST_F(PhysicsTest, SlantedSegmentEntersWhereItCrossesTheFirstFace) {
    AddBody("Box", {2, 0, 2}, {1, 1, 1});
    eng::LinecastHit hit;
    ASSERT_TRUE(Physics().Linecast({0, 0, 0}, {4, 0, 4}, BLOCKS, &hit));
    // The box spans 1.5 to 2.5 on x and z, so the diagonal reaches both low faces together, at its
    // corner.
    ExpectNear(hit.Point, {1.5f, 0, 1.5f});
    EXPECT_NEAR(hit.Distance, 1.5f * std::sqrt(2.0f), 1e-4f);

    // Shallower: it passes under the low-x face and enters through the low-z face.
    ASSERT_TRUE(Physics().Linecast({0, 0, 0}, {4, 0, 3}, BLOCKS, &hit));
    // A segment is inside only once it is within the box on every axis, so the later crossing
    // counts: x reaches 1.5 at 0.375 of the way, z reaches 1.5 at 0.5, and at 0.5 the point is (2,
    // 0, 1.5).
    ExpectNear(hit.Point, {2, 0, 1.5f});
    // Here z is within the box from 0.1875 to 0.3125 of the way and x from 0.375 to 0.625. The two
    // ranges never overlap, so it is a miss.
    EXPECT_EQ(HitName({0, 0, 0}, {4, 0, 8}), "none");  // passes beside the corner
}

TEST_F(PhysicsTest, BodyUnderAMirroredParentSitsAtTheMirroredPlace) {
    eng::Object* rootR = _world.CreateObject("RootR");
    rootR->SetLocalScale({-1, 1, 1});
    rootR->SetLocalPosition({23, 0, 0});
    eng::BoxBody* body = AddBody("Block", {3, 0, 1}, {2, 1, 1}, BLOCK_LAYER, rootR);
    body->Center = {0.5f, 0, 0};  // data x from 2.5 to 4.5, shown from 18.5 to 20.5
    // World x is 23 minus data x, so the data maximum 4.5 becomes the world minimum 18.5. The
    // bounds must be put back in order after the mirroring, or Min would exceed Max on x.
    eng::Bounds bounds = body->WorldBounds();
    ExpectNear(bounds.Min, {18.5f, -0.5f, 0.5f});
    ExpectNear(bounds.Max, {20.5f, 0.5f, 1.5f});

    eng::LinecastHit hit;
    ASSERT_TRUE(Physics().Linecast({23, 0, 1}, {11.5f, 0, 1}, BLOCKS, &hit));
    ExpectNear(hit.Point, {20.5f, 0, 1});
    // From the low side the entry is the 18.5 face, so the mirrored body can be hit from both
    // directions.
    EXPECT_EQ(HitName({11.5f, 0, 1}, {23, 0, 1}), "Block");
    EXPECT_EQ(HitName({19, 0, 1}, {23, 0, 1}), "none");  // starts inside
}

TEST_F(PhysicsTest, CastsSeeBodiesWhereTheyAreNow) {
    eng::BoxBody* body = AddBody("Block", {2, 0, 0}, {1, 1, 1});
    EXPECT_EQ(HitName({0, 0, 0}, {3, 0, 0}), "Block");
    // No frame runs between the move and the next cast, so a cast may not depend on positions
    // gathered in an earlier frame.
    body->GetObject().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(HitName({0, 0, 0}, {3, 0, 0}), "none");
    EXPECT_EQ(HitName({0, 0, 0}, {6, 0, 0}), "Block");
    // Moving a parent moves the body too.
    eng::Object* parent = _world.CreateObject("Parent");
    body->GetObject().SetParent(parent, false);
    parent->SetLocalPosition({-4, 0, 0});
    // The parent's -4 and the local 5 put the body at x 1, spanning 0.5 to 1.5.
    EXPECT_EQ(HitName({0, 0, 0}, {3, 0, 0}), "Block");
}

TEST_F(PhysicsTest, CastsSeeChangedBodyShapes) {
    eng::BoxBody* body = AddBody("Block", {3, 0, 0}, {1, 1, 1});
    // The near face starts at 2.5. Size 2 moves it to 2, within reach of 2.2; the centre offset of
    // 2 then shifts the box to 4 to 6, beyond 3.9.
    EXPECT_EQ(HitName({0, 0, 0}, {2.2f, 0, 0}), "none");
    body->Size = {2, 1, 1};
    EXPECT_EQ(HitName({0, 0, 0}, {2.2f, 0, 0}), "Block");
    body->Center = {2, 0, 0};
    EXPECT_EQ(HitName({0, 0, 0}, {3.9f, 0, 0}), "none");
}

TEST_F(PhysicsTest, OnlyActiveEnabledBodiesAreHit) {
    eng::BoxBody* body = AddBody("Block", {2, 0, 0}, {1, 1, 1});
    body->SetEnabled(false);
    EXPECT_EQ(HitName({0, 0, 0}, {5, 0, 0}), "none");
    body->SetEnabled(true);
    EXPECT_EQ(HitName({0, 0, 0}, {5, 0, 0}), "Block");
    body->GetObject().SetActive(false);
    EXPECT_EQ(HitName({0, 0, 0}, {5, 0, 0}), "none");
    // Made active again before the destruction, so that the last miss comes from the destruction
    // and not from the inactive state.
    body->GetObject().SetActive(true);
    _world.Destroy(&body->GetObject());
    // The frame lets the destruction take effect before the body count is checked.
    Frames();
    EXPECT_EQ(HitName({0, 0, 0}, {5, 0, 0}), "none");
    EXPECT_EQ(Physics().BodyCount(), 0u);
}

TEST_F(PhysicsTest, RaycastSkipsTriggersUnlessAsked) {
    // The trigger sits on the block layer, so the mask lets it through and only IsTrigger can hide
    // it.
    AddBody("Goal", {2, 0, 0}, {1, 1, 1})->IsTrigger = true;
    AddBody("Wall", {4, 0, 0}, {1, 1, 1});
    eng::LinecastHit hit;
    // The direction has length 2, yet the distance comes out as 3.5 in world units, so length must
    // not scale the result.
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {2, 0, 0}, 10, BLOCKS, &hit));
    EXPECT_EQ(hit.Body->GetObject().Name, "Wall");
    EXPECT_NEAR(hit.Distance, 3.5f, 1e-5f);
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {1, 0, 0}, 10, BLOCKS, &hit, true));
    EXPECT_EQ(hit.Body->GetObject().Name, "Goal");
    // The wall's face at 3.5 is beyond the range of 3, and the trigger at 1.5 is skipped by
    // default.
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {1, 0, 0}, 3, BLOCKS));
}

// Writes each trigger contact as "receiver<-other".
class ContactLog : public eng::Component {
public:
    explicit ContactLog(Journal& journal) : _journal(&journal) {}
    void OnTriggerEnter(eng::BoxBody& other) override {
        _journal->Add(GetObject().Name + "<-" + other.GetObject().Name);
    }

private:
    // Not owned; the journal must outlive the component.
    Journal* _journal;
};

class TriggerTest : public PhysicsTest {
protected:
    // The goal spans x 4.5 to 5.5 and the pet starts at -0.25 to 0.25, so they begin apart. They
    // are on different layers, and their contacts are expected all the same.
    TriggerTest() {
        _goal = AddBody("Goal", {5, 0, 0}, {1, 1, 1}, GOAL_LAYER);
        _goal->IsTrigger = true;
        _goal->GetObject().Tag = "GoalTrigger";
        _goal->GetObject().AddComponent<ContactLog>(_journal);
        _pet = AddBody("Pet", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        _pet->GetObject().AddComponent<ContactLog>(_journal);
    }
    void MovePet(float x) { _pet->GetObject().SetLocalPosition({x, 0, 0}); }

    eng::BoxBody* _goal;
    eng::BoxBody* _pet;
};

TEST_F(TriggerTest, TellsBothObjectsOncePerOverlap) {
    Frames();
    EXPECT_THAT(_journal.Take(), IsEmpty());
    MovePet(5);
    Frames();
    EXPECT_THAT(_journal.Take(), UnorderedElementsAre("Goal<-Pet", "Pet<-Goal"));
    // The pet still overlaps at 4.95 to 5.45, so five more frames must report nothing new.
    MovePet(5.2f);
    Frames(5);
    EXPECT_THAT(_journal.Take(), IsEmpty());

    // Out and in again is a new contact.
    MovePet(8);
    // A frame has to run while they are apart; moving out and back between two frames would not
    // show the overlap ending.
    Frames();
    MovePet(5);
    Frames();
    EXPECT_THAT(_journal.Take(), UnorderedElementsAre("Goal<-Pet", "Pet<-Goal"));
}

TEST_F(TriggerTest, TouchingFacesIsNoContact) {
    // 4.25 plus the half size 0.25 is exactly 4.5, with no rounding in binary, so this tests the
    // strict comparison. At 4.3 the overlap is 0.05.
    MovePet(4.25f);  // the pet's face lies on the goal's face
    Frames();
    EXPECT_THAT(_journal.Take(), IsEmpty());
    MovePet(4.3f);
    Frames();
    EXPECT_THAT(_journal.Take(), UnorderedElementsAre("Goal<-Pet", "Pet<-Goal"));
}

TEST_F(TriggerTest, UsesThePositionsAfterTheLateUpdates) {
    class MovesLate : public eng::Component {
    public:
        // The pet is still at 0 when the frame starts, so a contact within this single frame shows
        // that the check runs after LateUpdate.
        void LateUpdate() override { GetObject().SetLocalPosition({5, 0, 0}); }
    };
    _pet->GetObject().AddComponent<MovesLate>();
    Frames();
    EXPECT_THAT(_journal.Take(), UnorderedElementsAre("Goal<-Pet", "Pet<-Goal"));
}

TEST_F(TriggerTest, SolidBodiesDoNotTouchEachOther) {
    // The wall spans -0.3 to 0.7 and encloses the pet on x, but neither of them is a trigger.
    AddBody("Wall", {0.2f, 0, 0}, {1, 1, 1})->GetObject().AddComponent<ContactLog>(_journal);
    Frames(2);
    EXPECT_THAT(_journal.Take(), IsEmpty());
}

TEST_F(TriggerTest, TwoTriggersMeetOnce) {
    eng::BoxBody* other = AddBody("Zone", {5.5f, 0, 0}, {1, 1, 1}, GOAL_LAYER);
    other->IsTrigger = true;
    other->GetObject().AddComponent<ContactLog>(_journal);
    // Three frames with one entry per receiver: the pair must not be reported again from the other
    // trigger's side, nor on later frames.
    Frames(3);
    EXPECT_THAT(_journal.Take(), UnorderedElementsAre("Goal<-Zone", "Zone<-Goal"));
}

TEST_F(TriggerTest, SwitchedOffBodyLeavesAndComesBackAsNewContact) {
    MovePet(5);
    Frames();
    _journal.Take();
    _pet->SetEnabled(false);
    // The frame with the body off ends the contact; without it, switching back on would go
    // unnoticed.
    Frames();
    _pet->SetEnabled(true);
    Frames();
    EXPECT_THAT(_journal.Take(), UnorderedElementsAre("Goal<-Pet", "Pet<-Goal"));
}

TEST_F(TriggerTest, DisabledComponentsAreNotTold) {
    // Only the listener is off. The pet's body still takes part, so the goal is told as usual.
    _pet->GetObject().GetComponent<ContactLog>()->SetEnabled(false);
    MovePet(5);
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("Goal<-Pet"));
}

TEST_F(TriggerTest, ObjectDestroyedInAContactCallbackIsNotToldLater) {
    class DestroysOther : public eng::Component {
    public:
        // Destroys the other body's object while contacts are being delivered, so delivery has to
        // cope with a receiver that is on its way out.
        void OnTriggerEnter(eng::BoxBody& other) override { GetWorld().Destroy(&other.GetObject()); }
    };
    _goal->GetObject().AddComponent<DestroysOther>();
    MovePet(5);
    // The second frame checks contacts again once the pet is gone; only the goal's body may remain
    // registered.
    Frames(2);
    EXPECT_EQ(_world.Find("Pet"), nullptr);
    EXPECT_EQ(_world.System<eng::Physics>().BodyCount(), 1u);
}

}  // namespace
}  // namespace engine_support
