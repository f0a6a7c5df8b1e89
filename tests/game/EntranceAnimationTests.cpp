/*
 * Checks one entrance from start to finish: hidden at scale 0 through the delay, past its own
 * size, then settled there with the component switched off.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/board/EntranceAnimation.h"

namespace game {
namespace {

TEST(EntranceAnimation, GrowsToItsOwnSizeWithOvershootThenStops) {
    eng::World world;
    eng::World::SetCurrent(&world);
    eng::Object* o = world.CreateObject("Piece");
    o->SetActive(false);
    o->SetLocalScale(eng::Vec3(2.0f));
    auto* grow = o->AddComponent<EntranceAnimation>();
    grow->Duration = 0.5f;
    grow->Delay = 0.1f;
    o->SetActive(true);
    EXPECT_EQ(o->LocalScale(), eng::Vec3(0.0f));
    float peak = 0.0f;
    // 60 frames make one second, enough for 0.1 s of delay plus 0.5 s of growth.
    for (int i = 0; i < 60; ++i) {
        world.Tick(1.0 / 60);
        peak = std::max(peak, o->LocalScale().x);
        if (i == 3) {
            EXPECT_EQ(o->LocalScale(), eng::Vec3(0.0f)) << "still within the delay";
        }
    }
    EXPECT_EQ(o->LocalScale(), eng::Vec3(2.0f));
    // The peak must be about 10% over full size, between 2.18 and 2.22.
    EXPECT_GT(peak, 2.0f * 1.09f);
    EXPECT_LT(peak, 2.0f * 1.11f);
    EXPECT_FALSE(grow->Enabled());
    eng::World::SetCurrent(nullptr);
}

}  // namespace
}  // namespace game
