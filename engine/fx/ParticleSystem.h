#pragma once
// A small particle emitter: a main duration, play and stop, emission by rate and bursts from a
// sphere, cone or circle, and size, colour and gravity over each particle's life. Simulated in game
// time from its own seeded generator; the renderer reads the live particles.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// What the renderer draws for each particle.
enum class ParticleLook { Dot, Heart, Confetti, Sparkle };
// Where particles start: a ball, a cone opening along local +y, or a ring in the local x-y plane.
enum class EmitShape { Sphere, Cone, Circle };
// Local particles move with the object; world particles stay where they were emitted.
enum class SimulationSpace { Local, World };

struct FloatRange {
    float Min = 0.0f;
    float Max = 0.0f;
};

struct ParticleBurst {
    float Time = 0.0f;  // seconds into each cycle
    int Count = 0;
};

struct Particle {
    Vec3 Position{0.0f};  // in the system's simulation space
    Vec3 Velocity{0.0f};
    float Age = 0.0f;
    float Lifetime = 1.0f;
    float StartSize = 1.0f;
    float Size = 1.0f;
    float Rotation = 0.0f;  // degrees about the view axis
    float Spin = 0.0f;      // degrees per second
    Color BaseColor = Color::White();
    Color Tint = Color::White();  // the colour to draw now
};

class ParticleSystem : public Component {
public:
    // Main module.
    float Duration = 1.0f;  // seconds of one emission cycle
    bool Looping = false;
    bool PlayOnAwake = true;  // plays each time it is switched on
    FloatRange StartLifetime{1.0f, 1.0f};
    FloatRange StartSpeed{1.0f, 1.0f};
    FloatRange StartSize{0.1f, 0.1f};
    FloatRange StartRotation{0.0f, 0.0f};
    FloatRange Spin{0.0f, 0.0f};
    Vec3 Gravity{0.0f};  // acceleration in the simulation space, units per second squared
    int MaxParticles = 100;
    SimulationSpace Space = SimulationSpace::Local;

    // Emission.
    float RateOverTime = 10.0f;  // particles per second while a cycle runs
    std::vector<ParticleBurst> Bursts;

    // Shape.
    EmitShape Shape = EmitShape::Sphere;
    float Radius = 0.5f;
    float ConeAngle = 25.0f;  // degrees from the axis at the cone's rim

    // Over each particle's life: its colour (times its base colour) and its size factor.
    Color StartColor = Color::White();
    Color EndColor = Color::White();
    float EndSize = 1.0f;
    // Each particle's base colour is drawn from here; white when empty.
    std::vector<Color> Palette;

    ParticleLook Look = ParticleLook::Dot;
    // The generator's seed; 0 draws one from the game's random numbers at the first play.
    uint32_t Seed = 0;

    // Starts a cycle; does nothing while one is running.
    void Play();
    // Stops emitting; live particles finish their lives unless cleared.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    // Emitting, or particles still alive.
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    bool IsEmitting() const { return _emitting; }
    // Seconds into the current cycle.
    float Time() const { return _time; }

    const std::vector<Particle>& Particles() const { return _particles; }
    // A particle's position in the world, whatever the simulation space.
    Vec3 WorldPosition(const Particle& particle) const;

    // Advances the emitter and the particles; Update calls it with the frame's game time.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitSpan(float from, float to);
    void Emit(int count);
    float Uniform();
    float Between(FloatRange range) { return range.Min + (range.Max - range.Min) * Uniform(); }

    std::vector<Particle> _particles;
    bool _emitting = false;
    float _time = 0.0f;
    float _emitDebt = 0.0f;  // fractions of a particle carried between frames
    uint32_t _state = 0;
};

}  // namespace eng
