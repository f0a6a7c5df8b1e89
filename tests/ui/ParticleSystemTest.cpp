// The particle system: its main duration, emission by bursts and rate, play and stop, shapes,
// colour and size over life, gravity, and repeatable runs from a seed.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/fx/ParticlePresets.h"
#include "engine/fx/ParticleSystem.h"

namespace {

// One fixed step for every test, so 60 ticks make one second and frame counts turn straight into
// effect time.
constexpr double FRAME = 1.0 / 60.0;

struct FxScene {
    eng::World World;
    eng::Object* Fx;
    eng::ParticleSystem* System;

    // A switched-off effect object, as the scene keeps its clear effects until they are due.
    FxScene() {
        // The object is switched off before the component is added. A test can then change any
        // field first, and SetActive(true) starts the effect with the final settings.
        Fx = World.CreateObject("HeartFx");
        Fx->SetActive(false);
        System = Fx->AddComponent<eng::ParticleSystem>();
        System->Seed = 7;
        // With no rate and ten-second lives, particles come only from what a test configures and
        // outlast the short runs, so Count() equals the number emitted so far.
        System->RateOverTime = 0.0f;
        System->StartLifetime = {10.0f, 10.0f};
        System->MaxParticles = 1000;
    }
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) World.Tick(FRAME);
    }
    size_t Count() const { return System->Particles().size(); }
};

TEST(ParticleSystem, EmitsForItsMainDurationThenEndsWhenTheLastParticleDies) {
    FxScene s;
    s.System->Duration = 1.5f;
    s.System->RateOverTime = 20.0f;
    s.System->StartLifetime = {0.5f, 0.5f};
    s.Fx->SetActive(true);  // plays on awake
    // 89 frames are 1.483 s, just short of the 1.5 s duration, and two more reach 1.517 s.
    // Emission has then ended, but the system counts as playing while particles live. The last one
    // is born before 1.5 s and lives 0.5 s, so all are gone by frame 122, at 2.033 s.
    s.Tick(89);
    EXPECT_TRUE(s.System->IsEmitting());
    s.Tick(2);
    EXPECT_FALSE(s.System->IsEmitting());
    EXPECT_TRUE(s.System->IsPlaying());
    EXPECT_GT(s.Count(), 0u);
    s.Tick(31);
    EXPECT_FALSE(s.System->IsPlaying());
    EXPECT_EQ(s.Count(), 0u);
}

TEST(ParticleSystem, BurstsAndRateEmitTheirCounts) {
    struct Case {
        float Rate;
        std::vector<eng::ParticleBurst> Bursts;
        int Frames;
        size_t Expected;
    };
    // The frame counts sit on either side of an event: 29 frames are 0.483 s, before the burst at
    // 0.5 s, and 31 are 0.517 s, after it. In the last case the burst gives 4 and half a second at
    // 30 per second gives 15, which makes 19.
    const Case cases[] = {
        {0.0f, {{0.0f, 12}}, 1, 12},
        {0.0f, {{0.0f, 12}, {0.5f, 5}}, 29, 12},
        {0.0f, {{0.0f, 12}, {0.5f, 5}}, 31, 17},
        {30.0f, {}, 60, 30},   // the whole one-second cycle
        {30.0f, {}, 120, 30},  // and nothing after it
        {30.0f, {{0.0f, 4}}, 30, 19},
    };
    for (const Case& c : cases) {
        FxScene s;
        s.System->Duration = 1.0f;
        s.System->RateOverTime = c.Rate;
        s.System->Bursts = c.Bursts;
        s.Fx->SetActive(true);
        s.Tick(c.Frames);
        EXPECT_EQ(s.Count(), c.Expected) << c.Rate << " " << c.Frames;
    }
}

TEST(ParticleSystem, LoopingFiresItsBurstsEveryCycle) {
    FxScene s;
    s.System->Duration = 0.5f;
    s.System->Looping = true;
    s.System->Bursts = {{0.0f, 5}};
    s.Fx->SetActive(true);
    // 45 frames are 0.75 s, one and a half cycles. The burst fires at 0 s and again at 0.5 s,
    // giving 10 particles, and Time() counts within the cycle, so it reads 0.25 s and not 0.75 s.
    s.Tick(45);
    EXPECT_EQ(s.Count(), 10u);
    EXPECT_TRUE(s.System->IsEmitting());
    EXPECT_NEAR(s.System->Time(), 0.25f, 0.02f);
}

TEST(ParticleSystem, StopEndsEmissionAndClearRemovesTheParticles) {
    FxScene s;
    s.System->RateOverTime = 60.0f;
    s.System->Duration = 5.0f;
    s.Fx->SetActive(true);
    s.Tick(10);
    size_t emitted = s.Count();
    // Without an argument Stop ends emission only: the living particles stay and keep IsPlaying()
    // true. Passing true removes them as well, so playing ends at once without another tick.
    s.System->Stop();
    s.Tick(10);
    EXPECT_EQ(s.Count(), emitted);
    EXPECT_TRUE(s.System->IsPlaying());
    s.System->Stop(true);
    EXPECT_FALSE(s.System->IsPlaying());
}

TEST(ParticleSystem, SwitchingTheObjectOffClearsItAndOnAgainStartsANewCycle) {
    FxScene s;
    s.System->Duration = 1.0f;
    s.System->Bursts = {{0.0f, 8}};
    s.Fx->SetActive(true);
    // 70 frames are 1.17 s, past the one-second cycle, while the eight particles still have most
    // of their ten seconds left. The zero count below therefore comes from switching the object
    // off, not from age.
    s.Tick(70);
    ASSERT_FALSE(s.System->IsEmitting());
    s.Fx->SetActive(false);
    EXPECT_EQ(s.Count(), 0u);
    s.Fx->SetActive(true);
    // Emission is on as soon as the object is active, but the burst at time zero needs a tick
    // before its particles exist.
    EXPECT_TRUE(s.System->IsEmitting());
    s.Tick(1);
    EXPECT_EQ(s.Count(), 8u);
}

TEST(ParticleSystem, WithoutPlayOnAwakeItWaitsForPlay) {
    FxScene s;
    s.System->PlayOnAwake = false;
    s.System->Bursts = {{0.0f, 3}};
    s.Fx->SetActive(true);
    // The idle frames must not use up the burst at time zero: its three particles still appear on
    // the first tick after Play().
    s.Tick(5);
    EXPECT_FALSE(s.System->IsPlaying());
    s.System->Play();
    s.Tick(1);
    EXPECT_EQ(s.Count(), 3u);
}

TEST(ParticleSystem, NeverHoldsMoreThanItsMaximum) {
    FxScene s;
    s.System->Bursts = {{0.0f, 500}};
    s.System->MaxParticles = 40;
    s.Fx->SetActive(true);
    // The burst asks for 500, and whatever is above the limit of 40 is dropped, not held back for
    // the next frame.
    s.Tick(2);
    EXPECT_EQ(s.Count(), 40u);
}

TEST(ParticleSystem, SameSeedGivesTheSameParticles) {
    FxScene a, b;
    for (FxScene* s : {&a, &b}) {
        eng::MakeConfetti(*s->System);
        // The seed is set after the preset so that nothing the preset writes can replace it. It
        // has to be in place before SetActive starts the run.
        s->System->Seed = 99;
        s->Fx->SetActive(true);
        s->Tick(20);
    }
    ASSERT_EQ(a.Count(), b.Count());
    ASSERT_GT(a.Count(), 0u);
    for (size_t i = 0; i < a.Count(); ++i) {
        // Exact comparison is intended: equal seeds and equal steps run the same arithmetic, so
        // even a tiny difference means that some other state got into the run.
        EXPECT_EQ(a.System->Particles()[i].Position, b.System->Particles()[i].Position);
        EXPECT_EQ(a.System->Particles()[i].Tint, b.System->Particles()[i].Tint);
    }
}

TEST(ParticleSystem, ColourAndSizeChangeOverEachLife) {
    FxScene s;
    s.System->Bursts = {{0.0f, 1}};
    s.System->StartLifetime = {1.0f, 1.0f};
    s.System->StartSize = {2.0f, 2.0f};
    s.System->EndSize = 0.5f;
    s.System->StartColor = {1, 0, 0, 1};
    s.System->EndColor = {0, 0, 1, 0};
    // The palette entry multiplies the colour over life. Red fades from 1 to 0, so it is 0.5 at
    // half life, and times 0.5 gives 0.25. Blue rises to 0.5 and alpha falls to 0.5, both times 1.
    // EndSize is a factor on the start size, not a size of its own.
    s.System->Palette = {{0.5f, 1, 1, 1}};
    s.Fx->SetActive(true);
    s.Tick(31);  // emitted on the first frame, then half a second old
    ASSERT_EQ(s.Count(), 1u);
    const eng::Particle& p = s.System->Particles()[0];
    EXPECT_NEAR(p.Tint.r, 0.25f, 0.01f);
    EXPECT_NEAR(p.Tint.b, 0.5f, 0.01f);
    EXPECT_NEAR(p.Tint.a, 0.5f, 0.01f);
    EXPECT_NEAR(p.Size, 1.5f, 0.02f);  // halfway from 2 to 2 x 0.5
}

TEST(ParticleSystem, GravityPullsParticlesAlongIt) {
    FxScene s;
    s.System->Bursts = {{0.0f, 1}};
    s.System->StartSpeed = {0.0f, 0.0f};
    s.System->Radius = 0.0f;
    s.System->Gravity = {0.0f, -10.0f, 0.0f};
    s.Fx->SetActive(true);
    // The first tick emits and the other 60 move the particle for one second: half of 10 x 1 x 1
    // gives a fall of 5. Stepping at 1/60 s misses the exact curve by about 0.083, hence the wide
    // tolerance on position, while velocity adds up to 10 with only rounding error.
    s.Tick(61);
    EXPECT_NEAR(s.System->Particles()[0].Position.y, -5.0f, 0.15f);
    EXPECT_NEAR(s.System->Particles()[0].Velocity.y, -10.0f, 0.01f);
}

TEST(ParticleSystem, ShapesPlaceAndAimParticlesAsNamed) {
    for (eng::EmitShape shape : {eng::EmitShape::Sphere, eng::EmitShape::Circle, eng::EmitShape::Cone}) {
        FxScene s;
        s.System->Shape = shape;
        s.System->Radius = 2.0f;
        s.System->ConeAngle = 30.0f;
        s.System->StartSpeed = {1.0f, 1.0f};
        s.System->Bursts = {{0.0f, 200}};
        s.Fx->SetActive(true);
        s.Tick(1);
        // Emitted this frame, so each still stands where it started.
        for (const eng::Particle& p : s.System->Particles()) {
            // The radius bounds the start position for all three shapes, and the small margin
            // allows for float rounding.
            EXPECT_LE(glm::length(p.Position), 2.0f + 1e-4f);
            EXPECT_NEAR(glm::length(p.Velocity), 1.0f, 1e-4f);
            // A circle lies in the xy plane, so neither the start position nor the velocity may
            // leave it.
            if (shape == eng::EmitShape::Circle) {
                EXPECT_FLOAT_EQ(p.Position.z, 0.0f);
                EXPECT_FLOAT_EQ(p.Velocity.z, 0.0f);
            }
            if (shape == eng::EmitShape::Cone) {
                EXPECT_FLOAT_EQ(p.Position.y, 0.0f);
                // The cone opens along +y from a base at y = 0. At speed 1 the y velocity is the
                // cosine of the angle to the axis, so within 30 degrees it is at least 0.866.
                EXPECT_GE(p.Velocity.y, std::cos(30.0f * 3.14159265f / 180.0f) - 1e-4f);
            }
        }
    }
}

TEST(ParticleSystem, WorldSpaceParticlesStayWhenTheObjectMoves) {
    for (eng::SimulationSpace space : {eng::SimulationSpace::Local, eng::SimulationSpace::World}) {
        FxScene s;
        s.System->Space = space;
        s.System->Bursts = {{0.0f, 1}};
        s.System->StartSpeed = {0.0f, 0.0f};
        // No speed and no radius keep the particle exactly at its emission point, so any change in
        // x comes from moving the object.
        s.System->Radius = 0.0f;
        s.Fx->SetActive(true);
        s.Tick(1);
        s.Fx->SetLocalPosition({3, 0, 0});
        s.Tick(1);
        float x = s.System->WorldPosition(s.System->Particles()[0]).x;
        // WorldPosition adds the object's current place only in local space: the particle born at
        // 0 is carried along to 3. In world space it keeps the place it was born at.
        EXPECT_FLOAT_EQ(x, space == eng::SimulationSpace::Local ? 3.0f : 0.0f);
    }
}

TEST(ParticlePresets, EachEffectEmitsAndEndsOnItsOwn) {
    using Maker = void (*)(eng::ParticleSystem&, float);
    const Maker makers[] = {&eng::MakeHearts, &eng::MakeConfetti, &eng::MakeSparkles};
    const eng::ParticleLook looks[] = {eng::ParticleLook::Heart, eng::ParticleLook::Confetti,
                                       eng::ParticleLook::Sparkle};
    for (int i = 0; i < 3; ++i) {
        FxScene s;
        // Default arguments do not carry over to a function pointer, so the second argument is
        // spelled out here, though the presets can be called without it.
        makers[i](*s.System, 1.0f);
        EXPECT_EQ(s.System->Look, looks[i]);
        s.Fx->SetActive(true);
        s.Tick(2);
        EXPECT_GT(s.Count(), 0u) << i;
        // After 362 frames, about 6 s, each effect must be over without a Stop. A preset that
        // looped, or kept this scene's ten-second lifetime, would still be playing.
        s.Tick(60 * 6);
        EXPECT_FALSE(s.System->IsPlaying()) << i;
    }
}

}  // namespace
