/*
 * Checks how a singleton lookup finds, creates and keeps its instance as scenes come and go. The
 * tests register small scenes in the fixture's world, tick a frame so that the requested load
 * runs, then look the instance up and compare what was logged. One type belongs to its scene: it
 * is replaced on a reload, and a persistent holder is made when the scene lacks it. The other
 * keeps its first instance across loads, and a later copy removes itself. Lookups go through the
 * current world, which the fixture sets before a test and clears after it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/common/Singleton.h"

namespace game {

// Named outside the anonymous namespace, so the holder's name is predictable.
class SceneBound : public Singleton<SceneBound> {};

class Keeper : public Singleton<Keeper> {
public:
    // True in a later copy, which destroys itself because the first one is kept across scene
    // loads.
    void Awake() override { DestroyedItself = KeepFirstPersistent(); }
    bool DestroyedItself = false;
};

namespace {

const char* SEVERAL =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
    "scene "
    "might fix it.";

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() { eng::World::SetCurrent(&_world); }
    // This body runs before _world is destroyed, so the current world is cleared first.
    ~SingletonTest() override { eng::World::SetCurrent(nullptr); }

    void LoadSceneWith(bool sceneBound, bool keeper) {
        _world.RegisterScene("S", [=](eng::World& w) {
            if (sceneBound) w.CreateObject("Controller")->AddComponent<SceneBound>();
            if (keeper) w.CreateObject("Keeper")->AddComponent<Keeper>();
        });
        _world.LoadScene("S");
        _world.Tick(1.0 / 60);
    }

    eng::World _world;
    eng::LogCapture _log;
};

TEST_F(SingletonTest, ReturnsTheNewSceneInstanceAfterAReload) {
    LoadSceneWith(true, false);
    SceneBound* first = SceneBound::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetObject().Name, "Controller");
    // The reload destroys this object, so its id is copied now; reading it through first
    // afterwards would touch freed memory.
    uint64_t firstId = first->GetObject().Id();
    LoadSceneWith(true, false);
    SceneBound* second = SceneBound::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetObject().Id(), firstId);
    EXPECT_TRUE(_world.IsAlive(second->GetObject().Id()));
    EXPECT_EQ(_log.Lines().size(), 0u);
}

TEST_F(SingletonTest, CreatesOnePersistentHolderWhenTheSceneLacksIt) {
    LoadSceneWith(false, false);
    SceneBound* made = SceneBound::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObject().Name, "(singleton) game::SceneBound");
    EXPECT_TRUE(made->GetObject().Persistent());
    EXPECT_EQ(SceneBound::Instance(), made);
    EXPECT_EQ(
        _log.Count("[Singleton] An instance of game::SceneBound is needed in the scene, so '(singleton) "
                   "game::SceneBound' was created"),
        1u);
    LoadSceneWith(false, false);  // the holder survives a load
    EXPECT_EQ(SceneBound::Instance(), made);
    EXPECT_EQ(_log.Lines().size(), 1u);
}

TEST_F(SingletonTest, FirstLookupWhileALaterCopyRemovesItselfReportsSeveral) {
    LoadSceneWith(false, true);
    // Persistent by now, so the pointer stays good after scene T replaces S.
    eng::Object* first = _world.Find("Keeper");
    _world.RegisterScene("T", [](eng::World& w) { w.CreateObject("Keeper2")->AddComponent<Keeper>(); });
    _world.LoadScene("T");
    _world.Tick(1.0 / 60);  // the load runs at the end of this frame; the copy destroys itself in its Awake
    ASSERT_TRUE(_world.Find("Keeper2")->GetComponent<Keeper>()->DestroyedItself);
    // Its removal takes effect at the end of the next frame: for now both are active.
    EXPECT_EQ(Keeper::Instance(), first->GetComponent<Keeper>());
    EXPECT_EQ(_log.Count(SEVERAL), 1u);
    _world.Tick(1.0 / 60);
    EXPECT_EQ(_world.FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(Keeper::Instance(), first->GetComponent<Keeper>());
    EXPECT_EQ(_log.Count(SEVERAL), 1u);
    EXPECT_TRUE(first->Persistent());
}

TEST_F(SingletonTest, FirstLookupDuringTheCopysLastFrameLogsTheError) {
    _world.RegisterScene("Two", [](eng::World& w) {
        w.CreateObject("A")->AddComponent<SceneBound>();
        w.CreateObject("B")->AddComponent<SceneBound>();
    });
    _world.LoadScene("Two");
    _world.Tick(1.0 / 60);
    SceneBound* found = SceneBound::Instance();
    ASSERT_NE(found, nullptr);
    // With two active, the one created first is returned and the error is logged beside it.
    EXPECT_EQ(found->GetObject().Name, "A");
    EXPECT_EQ(_log.Count(SEVERAL), 1u);
}

}  // namespace
}  // namespace game
