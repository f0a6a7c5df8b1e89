// The order of component callbacks over an object's life, activation of trees, and end-of-frame removal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/Probe.h"

namespace engine_support {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Pins down when the world calls component callbacks, using probes that write lines such as
// p.Awake into the fixture's journal. The tests build small object trees, switch or destroy parts
// of them, step frames and compare the journal with the lines expected. Take hands over the lines
// and empties the journal, so a comparison covers just what happened since the last one. Update
// and LateUpdate lines appear only for probes with RecordFrames set, which keeps helper probes
// quiet. The scene tests at the end add a fixture that registers two scene builders.
class Listener;

class LifecycleTest : public WorldTest {
protected:
    // Defined further down, because AddComponent needs the complete Listener type and only its
    // name is known here.
    Listener* AddListener(eng::Object& object, const std::string& label);
};

TEST_F(LifecycleTest, RunsCallbacksInLifecycleOrderOverAnObjectsLife) {
    eng::Object* object = _world.CreateObject("Block");
    Probe* probe = AddProbe(*object, "p");
    probe->RecordFrames = true;
    EXPECT_THAT(_journal.Take(), ElementsAre("p.Awake", "p.OnEnable"));

    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("p.Start", "p.Update", "p.LateUpdate"));
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("p.Update", "p.LateUpdate"));

    object->SetActive(false);
    EXPECT_THAT(_journal.Take(), ElementsAre("p.OnDisable"));
    Frames();
    EXPECT_THAT(_journal.Take(), IsEmpty());

    // Back on: enabled again, but creation and the first frame happen only once.
    object->SetActive(true);
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("p.OnEnable", "p.Update", "p.LateUpdate"));

    // Destroy between frames takes nothing away at once: the object goes through one more whole
    // frame, and OnDisable and OnDestroy follow LateUpdate.
    _world.Destroy(object);
    EXPECT_THAT(_journal.Take(), IsEmpty());
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"));
}

TEST_F(LifecycleTest, StartsEveryComponentBeforeAnyUpdateOfThatFrame) {
    eng::Object* a = _world.CreateObject("A");
    eng::Object* b = _world.CreateObject("B");
    AddProbe(*a, "a")->RecordFrames = true;
    AddProbe(*b, "b")->RecordFrames = true;
    _journal.Take();
    Frames();
    // Each phase passes over both objects before the next begins, so an Update can count on what
    // the other object's Start has set up.
    EXPECT_THAT(_journal.Take(),
                ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveTemplateWakesWithItsFieldsSetWhenActivated) {
    // What a scene builder does: build switched off, set the fields, then switch on.
    eng::Object* root = _world.CreateObject("Root");
    root->SetActive(false);
    Probe* rootProbe = AddProbe(*root, "root");
    eng::Object* child = root->CreateChild("Child");
    Probe* childProbe = AddProbe(*child, "child");
    eng::Object* grandChild = child->CreateChild("GrandChild");
    AddProbe(*grandChild, "grand");
    eng::Object* sleeper = root->CreateChild("Sleeper");
    sleeper->SetActive(false);
    AddProbe(*sleeper, "sleeper");
    EXPECT_THAT(_journal.Take(), IsEmpty());
    // ActiveSelf is the object's own switch, while ActiveInHierarchy also needs its ancestors to
    // be on. Child is on by itself but sits below a root that is off.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());

    // RecordValue makes the probe put Value into its Awake line. The 7 and 8 expected below
    // therefore prove that fields set while the tree was off are in place before Awake runs.
    rootProbe->RecordValue = childProbe->RecordValue = true;
    rootProbe->Value = 7;
    childProbe->Value = 8;
    root->SetActive(true);
    // Parent first, then its subtree depth-first; a child that is off itself stays asleep.
    EXPECT_THAT(_journal.Take(), ElementsAre("root.Awake(7)", "root.OnEnable", "child.Awake(8)",
                                             "child.OnEnable", "grand.Awake", "grand.OnEnable"));
    EXPECT_TRUE(grandChild->ActiveInHierarchy());
    EXPECT_FALSE(sleeper->ActiveInHierarchy());

    // Only the sleeper reports: its parent is already on, and the rest of the tree, being awake,
    // is not told again.
    sleeper->SetActive(true);
    EXPECT_THAT(_journal.Take(), ElementsAre("sleeper.Awake", "sleeper.OnEnable"));

    // Switching a parent off tells the whole active subtree, and switching it on again only enables.
    root->SetActive(false);
    EXPECT_THAT(_journal.Take(),
                ElementsAre("root.OnDisable", "child.OnDisable", "grand.OnDisable", "sleeper.OnDisable"));
    root->SetActive(true);
    EXPECT_THAT(_journal.Take(),
                ElementsAre("root.OnEnable", "child.OnEnable", "grand.OnEnable", "sleeper.OnEnable"));
}

TEST_F(LifecycleTest, ChildOfInactiveParentWaitsForTheParent) {
    eng::Object* parent = _world.CreateObject("Parent");
    parent->SetActive(false);
    eng::Object* child = parent->CreateChild("Child");
    AddProbe(*child, "child")->RecordFrames = true;
    child->SetActive(false);
    child->SetActive(true);  // on by itself, still off in the scene
    Frames();
    EXPECT_THAT(_journal.Take(), IsEmpty());
    // Awake and OnEnable come with this call, and Start waits for the frame after it. The child's
    // own switching under the inactive parent has left no trace.
    parent->SetActive(true);
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("child.Awake", "child.OnEnable", "child.Start", "child.Update",
                                             "child.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedToActiveObjectWakesAtOnceAndStartsNextFrame) {
    eng::Object* object = _world.CreateObject("Holder");
    Probe* first = AddProbe(*object, "first");
    Frames();
    _journal.Take();

    first->UpdateHook = [&] {
        // The count guard lets the hook add one probe only; without it every later frame would add
        // another.
        if (object->ComponentCount() == 1) AddProbe(*object, "late")->RecordFrames = true;
    };
    Frames();
    // The late probe records its frames, so the missing Start and Update lines show that it is
    // left out of the frame in which it was added.
    EXPECT_THAT(_journal.Take(), ElementsAre("late.Awake", "late.OnEnable"));
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedToInactiveObjectSleepsUntilActivation) {
    eng::Object* object = _world.CreateObject("Holder");
    object->SetActive(false);
    AddProbe(*object, "p");
    Frames(3);
    EXPECT_THAT(_journal.Take(), IsEmpty());
    object->SetActive(true);
    EXPECT_THAT(_journal.Take(), ElementsAre("p.Awake", "p.OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentWakesButWaitsForItsOwnSwitch) {
    eng::Object* object = _world.CreateObject("Holder");
    object->SetActive(false);
    Probe* probe = AddProbe(*object, "p");
    probe->RecordFrames = true;
    // Awake depends on the object being switched on, whereas OnEnable and Start also wait for the
    // component's own switch. That is why the frame below leaves nothing but the Awake line.
    probe->SetEnabled(false);
    object->SetActive(true);
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("p.Awake"));
    EXPECT_FALSE(probe->IsActiveAndEnabled());

    probe->SetEnabled(true);
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"));
    probe->SetEnabled(false);
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("p.OnDisable"));
}

TEST_F(LifecycleTest, ObjectSwitchedOffInItsOwnAwakeStaysQuietUntilSwitchedOn) {
    eng::Object* object = _world.CreateObject("Shy");
    object->SetActive(false);
    Probe* shy = AddProbe(*object, "shy");
    shy->RecordFrames = true;
    AddProbe(*object, "other")->RecordFrames = true;
    // This switches the object off in the middle of its activation. The activation has to look at
    // the object's state again after each Awake, or shy would still be enabled and the other probe
    // would wake.
    shy->AwakeHook = [&] { object->SetActive(false); };

    object->SetActive(true);
    Frames(2);
    // The later component is not even created while its object is off.
    EXPECT_THAT(_journal.Take(), ElementsAre("shy.Awake"));
    EXPECT_FALSE(object->ActiveSelf());

    shy->AwakeHook = nullptr;
    object->SetActive(true);
    Frames();
    // Activation resumes where each component stopped: shy has had its Awake and gets only
    // OnEnable, while the other probe wakes for the first time. Both then start before either
    // updates.
    EXPECT_THAT(_journal.Take(),
                ElementsAre("shy.OnEnable", "other.Awake", "other.OnEnable", "shy.Start", "other.Start",
                            "shy.Update", "other.Update", "shy.LateUpdate", "other.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedToActiveObjectThatSwitchesItOffIsNotEnabled) {
    // On an active object AddComponent runs Awake before it returns, too early for the test to set
    // an AwakeHook on the result. The switching off is therefore written into the class.
    class SwitchesOffInAwake : public Probe {
    public:
        using Probe::Probe;
        void Awake() override {
            Probe::Awake();
            GetObject().SetActive(false);
        }
    };
    eng::Object* object = _world.CreateObject("Holder");
    object->AddComponent<SwitchesOffInAwake>(_journal, "p")->RecordFrames = true;
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("p.Awake"));
    object->SetActive(true);
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentSwitchedOnDuringUpdateStartsNextFrame) {
    eng::Object* a = _world.CreateObject("A");
    eng::Object* b = _world.CreateObject("B");
    b->SetActive(false);
    Probe* pa = AddProbe(*a, "a");
    AddProbe(*b, "b")->RecordFrames = true;
    Frames();
    _journal.Take();
    // The object switched on comes after the one running this hook, yet it must not slip into the
    // update pass already under way. It wakes at once and waits for the next frame to start.
    pa->UpdateHook = [&] { b->SetActive(true); };
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("b.Awake", "b.OnEnable"));
    pa->UpdateHook = nullptr;
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("b.Start", "b.Update", "b.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectSwitchedOffBeforeItsFirstFrameStartsWhenBack) {
    eng::Object* object = _world.CreateObject("Object");
    AddProbe(*object, "p")->RecordFrames = true;
    // The object goes off after being enabled but before any frame, so its Start is still owed.
    // Start must neither run while the object is off nor be forgotten when it returns.
    object->SetActive(false);
    Frames();
    object->SetActive(true);
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start",
                                             "p.Update", "p.LateUpdate"));
}

TEST_F(LifecycleTest, InstantiateBuildsAFreshActiveTreeAtTheWorldPosition) {
    eng::Object* parent = _world.CreateObject("Root");
    parent->SetLocalPosition({10, 0, 0});
    int builds = 0;
    // The builder runs once for each Instantiate and finishes before the new tree wakes. The Value
    // set here, 10 for the first build and 20 for the second, therefore already shows in the Awake
    // lines.
    eng::Template tmpl{"Block", [&](eng::Object& root) {
                           ++builds;
                           Probe* probe = AddProbe(root, "block" + std::to_string(builds));
                           probe->RecordValue = true;
                           probe->Value = builds * 10;
                           root.CreateChild("Top");
                       }};
    eng::Object* first = _world.Instantiate(tmpl, {12, 0, 3}, eng::IdentityRotation(), parent);
    eng::Object* second = _world.Instantiate(tmpl, {14, 0, 3}, eng::IdentityRotation(), parent);

    EXPECT_THAT(_journal.Take(),
                ElementsAre("block1.Awake(10)", "block1.OnEnable", "block2.Awake(20)", "block2.OnEnable"));
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Name, "Block");
    EXPECT_EQ(first->Parent(), parent);
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_EQ(first->Position(), eng::Vec3(12, 0, 3));
    // Instantiate takes a position in world space even when a parent is given: 12 less the
    // parent's 10 leaves 2 along x.
    EXPECT_EQ(first->LocalPosition(), eng::Vec3(2, 0, 3));
    ASSERT_NE(first->FindChild("Top"), nullptr);
    EXPECT_NE(first->FindChild("Top"), second->FindChild("Top"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    eng::Object* killer = _world.CreateObject("Killer");
    eng::Object* victim = _world.CreateObject("Victim");
    eng::Object* child = victim->CreateChild("Child");
    Probe* pk = AddProbe(*killer, "killer");
    AddProbe(*victim, "victim")->RecordFrames = true;
    AddProbe(*child, "child");
    // Taken while both objects exist, because the checks after the frame ask about objects that
    // are gone and cannot go through the old pointers.
    uint64_t victimId = victim->Id(), childId = child->Id();
    Frames();
    _journal.Take();

    pk->UpdateHook = [&] {
        _world.Destroy(victim);
        _world.Destroy(victim);  // twice is once
        // The two questions differ until the frame ends: the whole tree counts as destroyed at
        // once, but the victim can still be looked up by its id.
        EXPECT_TRUE(victim->IsDestroyed());
        EXPECT_TRUE(child->IsDestroyed());
        EXPECT_TRUE(_world.IsAlive(victimId));
    };
    Frames();
    // The victim still finishes its frame; then the whole tree goes, disables before destructions.
    EXPECT_THAT(_journal.Take(), ElementsAre("victim.Update", "victim.LateUpdate", "victim.OnDisable",
                                             "child.OnDisable", "victim.OnDestroy", "child.OnDestroy"));
    EXPECT_FALSE(_world.IsAlive(victimId));
    EXPECT_FALSE(_world.IsAlive(childId));
    EXPECT_EQ(_world.FindById(victimId), nullptr);
    EXPECT_EQ(_world.Find("Child"), nullptr);
    EXPECT_EQ(_world.RootCount(), 1u);
}

// A probe that also writes the events the world sends to running components.
class Listener : public Probe {
public:
    // Keeps a journal pointer and a label of its own for the lines written below, and turns on
    // frame recording so that its tests see the Update and LateUpdate lines too.
    Listener(Journal& journal, const std::string& label) : Probe(journal, label), _j(&journal), _l(label) {
        RecordFrames = true;
    }
    void OnApplicationPause(bool paused) override { _j->Add(_l + (paused ? ".Pause" : ".Resume")); }
    void OnGUI(eng::Gui& /*gui*/) override { _j->Add(_l + ".OnGUI"); }

private:
    Journal* _j;
    std::string _l;
};

// Removes its own object while waking, as a later copy of a one-per-run controller does.
class SelfRemover : public Listener {
public:
    using Listener::Listener;
    void Awake() override {
        Listener::Awake();
        // Comes after the base Awake so that the Awake line is written before the lines the
        // removal causes.
        GetWorld().Destroy(&GetObject());
    }
};

Listener* LifecycleTest::AddListener(eng::Object& object, const std::string& label) {
    return object.AddComponent<Listener>(_journal, label);
}

TEST_F(LifecycleTest, ObjectDestroyedInItsOwnAwakeGetsNoFrameNoUpdateAndNoEvent) {
    // Built as a scene builds it: switched off, components added, then switched on.
    eng::Object* copy = _world.CreateObject("Copy");
    copy->SetActive(false);
    AddListener(*copy, "before");
    copy->AddComponent<SelfRemover>(_journal, "doomed");
    AddListener(*copy, "after");
    AddListener(*copy->CreateChild("Child"), "child");
    eng::Object* survivor = _world.CreateObject("Survivor");
    AddListener(*survivor, "survivor");
    _journal.Take();

    copy->SetActive(true);
    // What woke before it is switched off again at once; what comes after it never wakes.
    EXPECT_THAT(_journal.Take(),
                ElementsAre("before.Awake", "before.OnEnable", "doomed.Awake", "before.OnDisable"));

    // The pause is only queued and reaches the survivor during Frames, ahead of its Start. RunGui
    // asks the components at once, so OnGUI is written first although it was requested second.
    _world.QueuePause(true);
    eng::Gui gui;
    _world.RunGui(gui);
    Frames();
    // OnDestroy goes to the two components that woke, even though doomed was never enabled. The
    // after and child listeners never woke and get nothing, and before had its OnDisable when the
    // object was quieted.
    EXPECT_THAT(_journal.Take(),
                ElementsAre("survivor.OnGUI", "survivor.Pause", "survivor.Start", "survivor.Update",
                            "survivor.LateUpdate", "before.OnDestroy", "doomed.OnDestroy"));
    EXPECT_EQ(_world.Find("Copy"), nullptr);
    EXPECT_EQ(_world.Find("Child"), nullptr);
}

TEST_F(LifecycleTest, ComponentThatDestroysItsLiveObjectInAwakeQuietsTheObjectAtOnce) {
    // The on-demand way: a component added to an object that is already live.
    eng::Object* holder = _world.CreateObject("Holder");
    AddListener(*holder, "live");
    Frames();
    _journal.Take();

    // The component already running on the object is disabled inside this call, without waiting
    // for the end of the frame. The doomed one has no OnDisable because it was not enabled yet.
    holder->AddComponent<SelfRemover>(_journal, "doomed");
    EXPECT_THAT(_journal.Take(), ElementsAre("doomed.Awake", "live.OnDisable"));
    // The live component is already off when the pause is delivered, so no Pause line may appear
    // among those below.
    _world.QueuePause(true);
    Frames(2);
    EXPECT_THAT(_journal.Take(), ElementsAre("live.OnDestroy", "doomed.OnDestroy"));
    EXPECT_EQ(_world.RootCount(), 0u);
}

TEST_F(LifecycleTest, ObjectDestroyedByAnotherDuringAwakeStillFinishesItsFrame) {
    // Only its own waking quiets an object at once; a neighbour removed from an Awake goes at the end
    // of the frame, like any other removal.
    eng::Object* neighbour = _world.CreateObject("Neighbour");
    AddListener(*neighbour, "neighbour");
    Frames();
    _journal.Take();
    eng::Object* other = _world.CreateObject("Other");
    other->SetActive(false);
    // Set while the object is still off, so the hook is in place before Awake runs on activation.
    AddListener(*other, "other")->AwakeHook = [&] { _world.Destroy(neighbour); };
    other->SetActive(true);
    Frames();
    // The neighbour keeps its place ahead of the other object in both passes and leaves only after
    // the last LateUpdate.
    EXPECT_THAT(_journal.Take(),
                ElementsAre("other.Awake", "other.OnEnable", "other.Start", "neighbour.Update",
                            "other.Update", "neighbour.LateUpdate", "other.LateUpdate", "neighbour.OnDisable",
                            "neighbour.OnDestroy"));
}

TEST_F(LifecycleTest, DestroyingANeverActivatedObjectSkipsItsCallbacks) {
    eng::Object* object = _world.CreateObject("Asleep");
    object->SetActive(false);
    AddProbe(*object, "p");
    _world.Destroy(object);
    Frames();
    // OnDisable and OnDestroy answer an earlier OnEnable and Awake. This probe had neither, so its
    // object disappears without a line.
    EXPECT_THAT(_journal.Take(), IsEmpty());
    EXPECT_EQ(_world.RootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyOfAChildKeepsTheParent) {
    eng::Object* parent = _world.CreateObject("Parent");
    eng::Object* a = parent->CreateChild("A");
    parent->CreateChild("B");
    _world.Destroy(a);
    // Destroying null is allowed and changes nothing; the parent still loses just the one child.
    _world.Destroy(nullptr);
    Frames();
    ASSERT_EQ(parent->ChildCount(), 1u);
    EXPECT_EQ(parent->Child(0)->Name, "B");
}

TEST_F(LifecycleTest, FrameRunsUpdatesTimersAndAfterUpdatesInOrder) {
    eng::Object* object = _world.CreateObject("Object");
    Probe* probe = AddProbe(*object, "p");
    probe->RecordFrames = true;
    Frames();
    _journal.Take();
    probe->UpdateHook = [&] {
        // A delay of zero set during Update comes due in the same frame, after the updates and
        // before LateUpdate, and does not wait for the next frame.
        _world.Invoke(object, 0.0, [&] { _journal.Add("timer"); });
        probe->UpdateHook = nullptr;
    };
    Frames();
    EXPECT_THAT(_journal.Take(), ElementsAre("p.Update", "timer", "p.LateUpdate"));
}

class Overlay : public eng::Component {
public:
    // Draws its object's name, so the label text tells which component was asked.
    void OnGUI(eng::Gui& gui) override { gui.Label({0, 0, 100, 20}, GetObject().Name, {}); }
};

TEST_F(LifecycleTest, GuiPassAsksOnlyRunningComponentsAndStartsEmpty) {
    _world.CreateObject("Fps")->AddComponent<Overlay>();
    eng::Object* hidden = _world.CreateObject("Hidden");
    hidden->AddComponent<Overlay>();
    hidden->SetActive(false);
    _world.CreateObject("Off")->AddComponent<Overlay>()->SetEnabled(false);
    eng::Gui gui;
    // Left over from before the pass. RunGui has to clear it, and the single label expected below
    // also rules out the inactive object and the disabled component.
    gui.Label({}, "stale", {});
    _world.RunGui(gui);
    ASSERT_EQ(gui.Labels().size(), 1u);
    EXPECT_EQ(gui.Labels()[0].Text, "Fps");
}

class SceneLoadTest : public WorldTest {
protected:
    SceneLoadTest() {
        // The world keeps this builder and runs it again at each load of the scene. The capture of
        // this lets it number the boards, so the journal can tell the first build from the second.
        _world.RegisterScene("Game", [this](eng::World& world) {
            ++_builds;
            eng::Object* board = world.CreateObject("Board");
            AddProbe(*board, "board" + std::to_string(_builds));
            board->CreateChild("Cell");
        });
        _world.RegisterScene("Title", [](eng::World& world) { world.CreateObject("Logo"); });
    }
    // Counts runs of the Game builder; it goes up before the probe is made, so the first one is
    // labelled board1.
    int _builds = 0;
};

TEST_F(SceneLoadTest, LoadsAtTheEndOfTheFrameKeepingPersistentObjects) {
    _world.LoadScene("Game");
    Frames();
    EXPECT_EQ(_world.ActiveSceneName(), "Game");
    eng::Object* keeper = _world.CreateObject("Keeper");
    eng::Object* keeperChild = keeper->CreateChild("KeeperChild");
    keeperChild->MarkPersistent();  // marks the root of its tree
    EXPECT_TRUE(keeper->Persistent());
    AddProbe(*keeper, "keeper");
    // Made outside a scene builder just like the keeper, but not marked persistent, so it has to
    // go with the old scene.
    eng::Object* loader = _world.CreateObject("Loader");
    Probe* pl = AddProbe(*loader, "loader");
    // Lets the new probes write their Start lines now, so that the journal taken after the scene
    // change holds only what the change caused.
    Frames();
    _journal.Take();

    pl->UpdateHook = [&] {
        // LoadScene only asks for the change. The old scene stays active for the rest of the
        // frame, and its board can still be found in LateUpdate.
        _world.LoadScene("Title");
        EXPECT_EQ(_world.ActiveSceneName(), "Game");
    };
    pl->LateUpdateHook = [&] { EXPECT_NE(_world.Find("Board"), nullptr); };
    Frames();
    Lines lines = _journal.Take();
    // The order between the two objects is left open. That no keeper line is among them shows the
    // persistent tree was neither disabled nor destroyed.
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre("board1.OnDisable", "board1.OnDestroy",
                                                       "loader.OnDisable", "loader.OnDestroy"));
    EXPECT_EQ(_world.ActiveSceneName(), "Title");
    EXPECT_EQ(_world.SceneLoadCount(), 2);
    EXPECT_EQ(_world.Find("Board"), nullptr);
    EXPECT_EQ(_world.Find("Cell"), nullptr);
    EXPECT_EQ(_world.Find("Loader"), nullptr);
    EXPECT_EQ(_world.Find("Keeper"), keeper);
    EXPECT_EQ(_world.Find("KeeperChild"), keeperChild);
    EXPECT_NE(_world.Find("Logo"), nullptr);
}

TEST_F(SceneLoadTest, ReloadingASceneBuildsItAnew) {
    _world.LoadScene("Game");
    Frames();
    // The rebuilt board has the same name, so only the id can show that the old one is gone.
    uint64_t firstBoard = _world.Find("Board")->Id();
    _world.LoadScene("Game");
    Frames();
    EXPECT_EQ(_builds, 2);
    EXPECT_FALSE(_world.IsAlive(firstBoard));
    ASSERT_NE(_world.Find("Board"), nullptr);
    EXPECT_EQ(_world.RootCount(), 1u);
    // The old scene is torn down completely before the new one is built. There is no board2.Start
    // because the build comes at the end of the frame, too late for that frame's starts.
    EXPECT_THAT(_journal.Take(),
                ElementsAre("board1.Awake", "board1.OnEnable", "board1.Start", "board1.OnDisable",
                            "board1.OnDestroy", "board2.Awake", "board2.OnEnable"));
}

TEST_F(SceneLoadTest, UnknownSceneIsLoggedAndNothingIsDropped) {
    // Has to exist before the failing load to catch its message.
    eng::LogCapture log;
    _world.LoadScene("Game");
    Frames();
    _world.LoadScene("Nowhere");
    Frames();
    EXPECT_EQ(log.Count("Scene 'Nowhere' couldn't be loaded"), 1u);
    // An unknown name is found out before anything is removed, so the running scene keeps both its
    // name and its objects.
    EXPECT_EQ(_world.ActiveSceneName(), "Game");
    EXPECT_NE(_world.Find("Board"), nullptr);
}

}  // namespace
}  // namespace engine_support
