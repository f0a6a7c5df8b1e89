// The main camera's screen conversions, picking the body under the pointer, and pointer routing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Camera.h"
#include "engine/physics/BoxBody.h"
#include "engine/physics/Physics.h"
#include "tests/engine/Probe.h"

namespace engine_support {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Takes the pointer and writes what it gets.
class Grab : public eng::Component {
public:
    // The journal is held by pointer and not owned, so it must outlive the component.
    explicit Grab(Journal& journal) : _journal(&journal) {}
    bool TakesPointer() const override { return true; }
    void OnPointerDown() override { Write("down"); }
    void OnPointerDrag() override { Write("drag"); }
    void OnPointerUp() override { Write("up"); }

private:
    // Lines start with the object's name, so a press on "Block" reads "Block.down" and a test can
    // tell which object was reached.
    void Write(const std::string& what) { _journal->Add(GetObject().Name + "." + what); }
    Journal* _journal;
};

// A stand-in for the UI layer: takes presses inside its rectangle.
class FakeUi : public eng::PointerInterceptor {
public:
    explicit FakeUi(Journal& journal) : _journal(&journal) {}
    // The rectangle is x, y, width and height in screen pixels; tests move it onto or off the
    // pressed pixel to choose who gets the press.
    eng::Rect Area{0, 0, 100, 100};
    // The answer decides who gets the whole gesture: after true the UI also receives the moves and
    // the release, after false the board is tried.
    bool PointerDown(eng::Vec2 screen) override {
        bool mine = Area.Contains(screen);
        if (mine) _journal->Add("ui.down");
        return mine;
    }
    void PointerMove(eng::Vec2) override { _journal->Add("ui.move"); }
    void PointerUp(eng::Vec2) override { _journal->Add("ui.up"); }

private:
    Journal* _journal;
};

// Sets up one camera looking down at the board at a slant. The world, journal and frame stepping
// come from WorldTest, and the tests share the camera's fixed pose, so their expected pixels
// depend on the numbers in the constructor.
class CameraTest : public WorldTest {
protected:
    CameraTest() {
        // A portrait screen of 540 by 960 puts the centre at (270, 480), the pixel the tests
        // expect for the look-at target.
        _world.SetScreenSize({540, 960});
        eng::Object* holder = _world.CreateObject("Main Camera");
        holder->SetLocalPosition({11.5f, 14, 12});
        _camera = holder->AddComponent<eng::Camera>();
        _camera->LookAt({11.5f, 0, 2.5f});
    }
    eng::Physics& Physics() { return _world.System<eng::Physics>(); }

    // Gives the object a box body for Pick to hit and, unless grabs is false, a Grab that takes
    // the pointer. A body alone is not enough to be picked.
    eng::Object* AddBlock(const std::string& name, eng::Vec3 position, bool grabs = true) {
        eng::Object* object = _world.CreateObject(name);
        object->SetLocalPosition(position);
        object->AddComponent<eng::BoxBody>();
        if (grabs) object->AddComponent<Grab>(_journal);
        return object;
    }
    // Keeps x and y and drops the depth, which is all that Pick and the pointer queue take.
    eng::Vec2 ScreenOf(eng::Vec3 world) const { return eng::Vec2(_camera->WorldToScreenPoint(world)); }

    eng::Camera* _camera;
};

TEST_F(CameraTest, LookAtTargetIsAtTheScreenCentre) {
    eng::Vec3 centre = _camera->WorldToScreenPoint({11.5f, 0, 2.5f});
    EXPECT_NEAR(centre.x, 270, 1e-2f);
    EXPECT_NEAR(centre.y, 480, 1e-2f);
    // The z of a screen point is the depth in world units. The eye is at (11.5, 14, 12), so the
    // target lies 14 below and 9.5 ahead: sqrt(196 + 90.25), about 16.92.
    EXPECT_NEAR(centre.z, glm::length(eng::Vec3(0, 14, 9.5f)), 1e-3f);
    // Screen y grows downward: a point higher up has a smaller y. Looking toward -z, +x is to the right.
    EXPECT_LT(ScreenOf({11.5f, 3, 2.5f}).y, 480);
    EXPECT_GT(ScreenOf({14, 0, 2.5f}).x, 270);
    EXPECT_LT(ScreenOf({9, 0, 2.5f}).x, 270);
}

// Adds a world point as the parameter to the camera fixture, so each listed point runs as a test
// of its own with a fresh world.
class ScreenRoundTripTest : public CameraTest, public ::testing::WithParamInterface<eng::Vec3> {};

TEST_P(ScreenRoundTripTest, ScreenToWorldPointUndoesWorldToScreenPoint) {
    eng::Vec3 screen = _camera->WorldToScreenPoint(GetParam());
    // A pixel alone only names a ray; handing back the depth from the first conversion picks the
    // one point on it.
    eng::Vec3 back = _camera->ScreenToWorldPoint(eng::Vec2(screen), screen.z);
    EXPECT_NEAR(back.x, GetParam().x, 1e-3f);
    EXPECT_NEAR(back.y, GetParam().y, 1e-3f);
    EXPECT_NEAR(back.z, GetParam().z, 1e-3f);

    // And the ray through that pixel passes through the point.
    eng::Vec3 origin, direction;
    _camera->ScreenPointToRay(eng::Vec2(screen), origin, direction);
    EXPECT_NEAR(glm::length(direction), 1.0f, 1e-5f);
    // Walking the straight distance from the ray's origin lands on the point only because the
    // direction has length one, which is checked first.
    eng::Vec3 along = origin + direction * glm::length(GetParam() - origin);
    EXPECT_NEAR(glm::length(along - GetParam()), 0.0f, 1e-3f);
}

// The points cover the look-at target, places far to either side of it, heights above the ground
// and a negative z, so an error that cancels out at the screen centre still shows.
INSTANTIATE_TEST_SUITE_P(BoardPoints, ScreenRoundTripTest,
                         ::testing::Values(eng::Vec3(11.5f, 0, 2.5f), eng::Vec3(0, 0, 0), eng::Vec3(23, 0, 5),
                                           eng::Vec3(5.5f, 0.5f, 3), eng::Vec3(17, 2, -1)));

TEST_F(CameraTest, ScreenToWorldPointWorksAtTheScreenCorners) {
    // Starts from pixels instead of world points: the corners are the furthest from the centre,
    // where a wrong aspect or field of view shifts the result most.
    eng::Vec3 topLeft = _camera->ScreenToWorldPoint({0, 0}, 10);
    eng::Vec3 bottomRight = _camera->ScreenToWorldPoint({540, 960}, 10);
    eng::Vec3 t = _camera->WorldToScreenPoint(topLeft);
    eng::Vec3 b = _camera->WorldToScreenPoint(bottomRight);
    EXPECT_NEAR(t.x, 0, 1e-2f);
    EXPECT_NEAR(t.y, 0, 1e-2f);
    EXPECT_NEAR(b.x, 540, 1e-2f);
    EXPECT_NEAR(b.y, 960, 1e-2f);
    EXPECT_NEAR(t.z, 10, 1e-3f);
}

TEST_F(CameraTest, MainCameraIsTheOneMarkedMain) {
    eng::Object* other = _world.CreateObject("Other Camera");
    eng::Camera* second = other->AddComponent<eng::Camera>();
    second->Main = false;
    EXPECT_EQ(_world.MainCamera(), _camera);
    _camera->Main = false;
    EXPECT_EQ(_world.MainCamera(), _camera);  // none marked: the first one found
    // An inactive object takes its camera out of the choice, so the second one is returned
    // although it is not marked main either.
    _camera->GetObject().SetActive(false);
    EXPECT_EQ(_world.MainCamera(), second);
}

// A camera drawing into the lower part of the screen maps its view into that rectangle: its centre
// shows there, points round-trip through it, and a ray through a pixel meets a plane where the point
// under that pixel lies.
TEST_F(CameraTest, AViewportHoldsTheCamerasWholeView) {
    // The rectangle starts at y 600 and is 360 high, so its centre is at 600 + 180 = 780, and the
    // aspect is 540 / 360 = 1.5 instead of that of the whole screen.
    _camera->Viewport = {0, 600, 540, 360};
    eng::Vec3 centre = _camera->WorldToScreenPoint({11.5f, 0, 2.5f});
    EXPECT_NEAR(centre.x, 270, 1e-2f);
    EXPECT_NEAR(centre.y, 780, 1e-2f);
    EXPECT_NEAR(_camera->Aspect(), 1.5f, 1e-6f);
    for (eng::Vec3 p : {eng::Vec3(9, 0, 1), eng::Vec3(14, 0.6f, 4), eng::Vec3(11.5f, 2, -1)}) {
        eng::Vec3 s = _camera->WorldToScreenPoint(p);
        EXPECT_TRUE(_camera->PixelRect().Contains({s.x, s.y}));
        eng::Vec3 back = _camera->ScreenToWorldPoint({s.x, s.y}, s.z);
        EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f);
        eng::Vec3 onPlane;
        // The plane is laid at the point's own height, so the ray through its pixel must meet it
        // at that very point.
        ASSERT_TRUE(_camera->ScreenToPlaneAtHeight({s.x, s.y}, p.y, onPlane));
        EXPECT_NEAR(glm::length(onPlane - p), 0.0f, 1e-3f);
    }
    // What a camera would show from elsewhere, before it goes there, is what it shows once there.
    eng::Vec3 there = _camera->GetObject().Position() + eng::Vec3(2, 0, 0);
    // Project takes the pose as arguments, so the camera has not moved yet; only then does the
    // comparison after SetPosition mean anything.
    eng::Vec3 planned = eng::Camera::Project(there, _camera->GetObject().Rotation(), _camera->FieldOfView,
                                             _camera->PixelRect(), {12, 0, 3});
    _camera->GetObject().SetPosition(there);
    EXPECT_NEAR(glm::length(planned - _camera->WorldToScreenPoint({12, 0, 3})), 0.0f, 1e-3f);
}

// Views draw in their order; a press goes through the one on top where it lands, and each view
// leaves out what lies past its plane.
TEST_F(CameraTest, APressLooksThroughTheViewOnTopAndAViewKeepsToItsSide) {
    eng::Object* other = _world.CreateObject("Lower");
    eng::Camera* lower = other->AddComponent<eng::Camera>();
    lower->Main = false;
    lower->Order = 1;
    // Covers y 480 to 960 and overlaps the full-screen camera. The press at y 100 misses it, while
    // the one at y 700 falls in both and goes to the higher order.
    lower->Viewport = {0, 480, 540, 480};
    ASSERT_EQ(_world.DrawingCameras(), (std::vector<eng::Camera*>{_camera, lower}));
    EXPECT_EQ(_world.CameraAt({270, 100}), _camera);
    EXPECT_EQ(_world.CameraAt({270, 700}), lower);
    lower->SetEnabled(false);
    EXPECT_EQ(_world.CameraAt({270, 700}), _camera) << "a view that is off takes no press";
    lower->SetEnabled(true);

    // A half space is a point and a normal, and the side the normal points to is kept. Here that
    // is x below 12.75: the block at x 8 gives (8 - 12.75) * -1 = 4.75 and stays, the one at x 17
    // gives -4.25 and is left out.
    _camera->Keeps = eng::Camera::HalfSpace{{12.75f, 0, 0}, {-1, 0, 0}};
    lower->Keeps = eng::Camera::HalfSpace{{12.75f, 0, 0}, {1, 0, 0}};
    eng::Object* left = AddBlock("Left", {8, 0, 2});
    eng::Object* right = AddBlock("Right", {17, 0, 2});
    EXPECT_TRUE(_camera->Shows(*left));
    EXPECT_FALSE(_camera->Shows(*right));
    EXPECT_EQ(_world.CameraShowing(*right), lower);
    EXPECT_EQ(_world.CameraShowing(*left), _camera);
    // The upper view cannot press the right block even where it would draw it.
    EXPECT_EQ(Physics().Pick(ScreenOf({17, 0.5f, 2})), nullptr);
}

TEST_F(CameraTest, PickFindsTheBodyUnderThePointer) {
    eng::Object* a = AddBlock("A", {8, 0, 2});
    eng::Object* b = AddBlock("B", {15, 0, 2});
    EXPECT_EQ(Physics().Pick(ScreenOf({8, 0, 2})), a);
    EXPECT_EQ(Physics().Pick(ScreenOf({15.3f, 0.2f, 2})), b);
    // Midway between the blocks, where neither box reaches.
    EXPECT_EQ(Physics().Pick(ScreenOf({11.5f, 0, 2})), nullptr);
}

TEST_F(CameraTest, PickTakesTheNearestBodyThatTakesThePointer) {
    // Two blocks one behind the other on the camera's line of sight.
    eng::Vec3 eye = _camera->GetObject().Position();
    eng::Vec3 target{11.5f, 0, 2.5f};
    eng::Vec3 dir = glm::normalize(target - eye);
    eng::Object* far = AddBlock("Far", target);
    // Stepping back along the line of sight keeps the block on the same pixel but 3 units closer
    // to the eye, so only distance can decide between the two.
    eng::Object* near = AddBlock("Near", target - dir * 3.0f);
    eng::Vec2 pixel = ScreenOf(target);
    EXPECT_EQ(Physics().Pick(pixel), near);

    // A nearer body that ignores the pointer, or a trigger, does not hide the one behind.
    near->GetComponent<Grab>()->SetEnabled(false);
    EXPECT_EQ(Physics().Pick(pixel), far);
    // The nearest of the three, with its Grab still enabled, so being a trigger is the only thing
    // that rules it out.
    eng::Object* glass = AddBlock("Glass", target - dir * 5.0f);
    glass->GetComponent<eng::BoxBody>()->IsTrigger = true;
    EXPECT_EQ(Physics().Pick(pixel), far);
}

TEST_F(CameraTest, PickWithoutACameraFindsNothing) {
    AddBlock("A", {11.5f, 0, 2.5f});
    // The pixel is worked out while the camera is still active; a block does lie under it, so the
    // null result comes from the missing camera.
    eng::Vec2 pixel = ScreenOf({11.5f, 0, 2.5f});
    _camera->GetObject().SetActive(false);
    EXPECT_EQ(Physics().Pick(pixel), nullptr);
}

// Adds one block and the pixel over it. The base constructor has already placed the camera, which
// ScreenOf needs.
class PointerRoutingTest : public CameraTest {
protected:
    PointerRoutingTest() {
        _block = AddBlock("Block", {8, 0, 2});
        _pixel = ScreenOf({8, 0, 2});
    }
    eng::Object* _block;
    eng::Vec2 _pixel;
};

TEST_F(PointerRoutingTest, PressDragsEveryFrameAndReleasesWherever) {
    // Pointer events only wait in a queue here; they are delivered when Frames steps the world.
    _world.QueuePointerDown(_pixel);
    Frames();
    // The frame that delivers the press also sends the first drag.
    EXPECT_THAT(_journal.Take(), ElementsAre("Block.down", "Block.drag"));
    EXPECT_EQ(_world.PointerTarget(), _block);
    EXPECT_TRUE(_world.PointerHeld());

    // Drags come once per frame while the pointer is held, even when no move was queued.
    Frames(2);
    EXPECT_THAT(_journal.Take(), ElementsAre("Block.drag", "Block.drag"));

    // Far away from the block it still drags, and the release goes to it.
    _world.QueuePointerMove({530, 950});
    Frames();
    EXPECT_EQ(_world.PointerPosition(), eng::Vec2(530, 950));
    EXPECT_THAT(_journal.Take(), ElementsAre("Block.drag"));
    _world.QueuePointerUp({530, 950});
    // The second frame shows that nothing follows the release, neither a drag nor another up.
    Frames(2);
    EXPECT_THAT(_journal.Take(), ElementsAre("Block.up"));
    EXPECT_EQ(_world.PointerTarget(), nullptr);
    EXPECT_FALSE(_world.PointerHeld());
}

TEST_F(PointerRoutingTest, TapInOneFramePressesAndReleases) {
    _world.QueuePointerDown(_pixel);
    _world.QueuePointerUp(_pixel);
    Frames();
    // There is no drag, because the release has already ended the hold before the frame's drag
    // would be sent.
    EXPECT_THAT(_journal.Take(), ElementsAre("Block.down", "Block.up"));
}

TEST_F(PointerRoutingTest, PressOnEmptyGroundReachesNobody) {
    _world.QueuePointerDown(ScreenOf({11.5f, 0, 2.5f}));
    Frames();
    _world.QueuePointerMove(_pixel);  // sliding onto a block does not pick it up
    Frames();
    _world.QueuePointerUp(_pixel);
    Frames();
    EXPECT_THAT(_journal.Take(), IsEmpty());
}

TEST_F(PointerRoutingTest, UiThatTakesThePressKeepsItFromTheBoard) {
    FakeUi ui(_journal);
    // A 10 by 10 square centred on the pixel, which also holds the later move by (1, 1).
    ui.Area = {_pixel.x - 5, _pixel.y - 5, 10, 10};
    _world.SetPointerInterceptor(&ui);
    _world.QueuePointerDown(_pixel);
    // Two frames pass with the press held, yet only one "ui.down" is expected: the UI gets no
    // per-frame drags, just the moves that were queued.
    Frames(2);
    _world.QueuePointerMove(_pixel + eng::Vec2(1, 1));
    _world.QueuePointerUp(_pixel);
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("ui.down", "ui.move", "ui.up"));

    // A press the UI does not take goes through to the board.
    ui.Area = {0, 0, 1, 1};
    _world.QueuePointerDown(_pixel);
    _world.QueuePointerUp(_pixel);
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("Block.down", "Block.up"));
    // The interceptor is a local of this test while the world belongs to the fixture, so the world
    // must let go of the pointer before the test body ends.
    _world.SetPointerInterceptor(nullptr);
}

TEST_F(PointerRoutingTest, StopsTalkingToADisabledOrDestroyedTarget) {
    _world.QueuePointerDown(_pixel);
    Frames();
    _journal.Take();
    _block->GetComponent<Grab>()->SetEnabled(false);
    Frames();
    EXPECT_THAT(_journal.Take(), IsEmpty());
    // Enabling it again lets the drag return without a new press: disabling silenced the target
    // but did not end the hold.
    _block->GetComponent<Grab>()->SetEnabled(true);
    _world.Destroy(_block);
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("Block.drag"));  // gone at the end of that frame
    EXPECT_EQ(_world.PointerTarget(), nullptr);
    _world.QueuePointerUp(_pixel);
    Frames();
    EXPECT_THAT(_journal.Take(), IsEmpty());
}

TEST_F(PointerRoutingTest, PressCallbacksComeBeforeUpdates) {
    Probe* probe = AddProbe(*_block, "probe");
    // Probe stays silent about Update and LateUpdate unless this is set, and the order against
    // them is what is tested.
    probe->RecordFrames = true;
    // Lets the probe's start-up callbacks happen first, so that Take can throw their lines away.
    Frames();
    _journal.Take();
    _world.QueuePointerDown(_pixel);
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("Block.down", "Block.drag", "probe.Update", "probe.LateUpdate"));
}

TEST_F(WorldTest, KeysAreDownForTheFrameAfterTheyAreQueued) {
    _world.QueueKeyDown(eng::KeyCode::Escape);
    // A queued key is not visible until a frame has taken it in; it then lasts for that frame and
    // is gone after the next.
    EXPECT_FALSE(_world.GetKeyDown(eng::KeyCode::Escape));
    Frames();
    EXPECT_TRUE(_world.GetKeyDown(eng::KeyCode::Escape));
    EXPECT_FALSE(_world.GetKeyDown(eng::KeyCode::Space));
    Frames();
    EXPECT_FALSE(_world.GetKeyDown(eng::KeyCode::Escape));
}

class PauseLog : public eng::Component {
public:
    explicit PauseLog(Journal& journal) : _journal(&journal) {}
    // Writes on each update, which shows whether pause messages come before it and whether updates
    // go on while paused.
    void Update() override { _journal->Add("update"); }
    void OnApplicationPause(bool paused) override { _journal->Add(paused ? "paused" : "resumed"); }

private:
    Journal* _journal;
};

TEST_F(WorldTest, PauseAndPostedTasksArriveAtTheStartOfTheFrame) {
    _world.CreateObject("Object")->AddComponent<PauseLog>(_journal);
    Frames();
    _journal.Take();
    _world.QueuePause(true);
    std::thread worker([&] { _world.Post([&] { _journal.Add("posted"); }); });
    // Joining first guarantees that the task is in the queue before the frame starts; otherwise
    // the order would depend on the threads' timing.
    worker.join();
    Frames();
    // The posted task comes before the pause although it was queued after it, and the object still
    // updates in the paused frame.
    EXPECT_THAT(_journal.Take(), ElementsAre("posted", "paused", "update"));
    _world.QueuePause(false);
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("resumed", "update"));
}

}  // namespace
}  // namespace engine_support
