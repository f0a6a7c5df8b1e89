/*
 * Fills a particle system's public settings for one of three looks, without starting it.
 * Distances, speeds, sizes and gravity are multiplied by the unit, while times, angles, colours
 * and counts are not, so an effect keeps its timing at any scale. Fields that no preset writes,
 * such as Space, Seed and PlayOnAwake, keep the values the system already had.
 */
#include "engine/fx/ParticlePresets.h"

#include "engine/fx/ParticleSystem.h"

namespace eng {

void MakeHearts(ParticleSystem& s, float unit) {
    s.Look = ParticleLook::Heart;
    s.Duration = 1.5f;
    s.Looping = false;
    s.RateOverTime = 8.0f;
    s.Bursts = {{0.0f, 6}};
    s.Shape = EmitShape::Sphere;
    s.Radius = 0.5f * unit;
    s.StartLifetime = {1.0f, 1.6f};
    s.StartSpeed = {0.3f * unit, 0.8f * unit};
    s.StartSize = {0.25f * unit, 0.4f * unit};
    s.Gravity = {0.0f, 0.6f * unit, 0.0f};  // hearts rise
    s.StartColor = {1.0f, 0.35f, 0.5f, 1.0f};
    s.EndColor = {1.0f, 0.35f, 0.5f, 0.0f};
    s.EndSize = 1.3f;
    // Palette colours multiply the pink above, so colours left from another preset would tint the
    // hearts.
    s.Palette.clear();
    // One run emits about 18 hearts, 6 at once and 8 per second for 1.5 s, well under this cap.
    s.MaxParticles = 60;
}

void MakeConfetti(ParticleSystem& s, float unit) {
    s.Look = ParticleLook::Confetti;
    s.Duration = 2.0f;
    s.Looping = false;
    s.RateOverTime = 0.0f;
    s.Bursts = {{0.0f, 80}, {0.4f, 40}};
    s.Shape = EmitShape::Cone;
    s.Radius = 0.3f * unit;
    s.ConeAngle = 35.0f;
    s.StartLifetime = {1.5f, 2.5f};
    s.StartSpeed = {4.0f * unit, 7.0f * unit};
    s.StartSize = {0.1f * unit, 0.18f * unit};
    s.StartRotation = {0.0f, 360.0f};
    s.Spin = {-360.0f, 360.0f};
    s.Gravity = {0.0f, -6.0f * unit, 0.0f};
    // White leaves the palette colours unchanged; only the alpha moves, from 1 to 0.
    s.StartColor = {1, 1, 1, 1};
    s.EndColor = {1, 1, 1, 0};
    s.EndSize = 1.0f;
    s.Palette = {{0.95f, 0.3f, 0.3f, 1},
                 {0.3f, 0.7f, 0.95f, 1},
                 {1.0f, 0.85f, 0.25f, 1},
                 {0.45f, 0.85f, 0.4f, 1},
                 {0.8f, 0.45f, 0.9f, 1}};
    s.MaxParticles = 200;
}

void MakeSparkles(ParticleSystem& s, float unit) {
    s.Look = ParticleLook::Sparkle;
    s.Duration = 0.6f;
    s.Looping = false;
    s.RateOverTime = 0.0f;
    s.Bursts = {{0.0f, 16}};
    s.Shape = EmitShape::Circle;
    s.Radius = 0.2f * unit;
    s.StartLifetime = {0.4f, 0.7f};
    s.StartSpeed = {1.0f * unit, 2.0f * unit};
    s.StartSize = {0.15f * unit, 0.3f * unit};
    s.StartRotation = {0.0f, 90.0f};
    s.Spin = {-180.0f, 180.0f};
    s.Gravity = {0.0f, 0.0f, 0.0f};
    s.StartColor = {1.0f, 0.95f, 0.6f, 1.0f};
    s.EndColor = {1.0f, 1.0f, 1.0f, 0.0f};
    s.EndSize = 0.2f;
    s.Palette.clear();
    s.MaxParticles = 40;
}

}  // namespace eng
