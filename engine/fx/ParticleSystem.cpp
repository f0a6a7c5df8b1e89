/*
 * Emits particles and ages them on the CPU. Play seeds the generator and opens a cycle; Update
 * passes the frame time to Simulate, which moves and removes old particles, walks the elapsed time
 * through EmitSpan and then refreshes every particle's tint and size. EmitSpan turns bursts and
 * rate into a count, and Emit creates that many particles up to the cap. The generator state is
 * shared by all random draws, so their order decides what a given seed produces.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace eng {
namespace {
constexpr float EPSILON = 1e-6f;
// Rounding over many frames must not lose the last particle of a cycle.
constexpr float DEBT_SLACK = 1e-3f;
constexpr float MIN_DURATION = 1e-3f;
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;
}  // namespace

float ParticleSystem::Uniform() {
    // xorshift32: small, fast and the same on every platform.
    uint32_t x = _state;
    // A zero state would stay zero through these shifts, which is why Play makes it non-zero
    // before anything is emitted.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    _state = x;
    // The upper 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
    if (_emitting) return;
    // The state is seeded only while it is zero, so a later Play continues the random sequence
    // instead of repeating it.
    if (_state == 0) {
        _state = Seed != 0 ? Seed : static_cast<uint32_t>(Random::Range(1, 0x7fffffff));
        if (_state == 0) _state = 1;
    }
    _emitting = true;
    _time = 0.0f;
    _emitDebt = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    if (clear) _particles.clear();
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return Space == SimulationSpace::Local ? GetObject().TransformPoint(particle.Position)
                                           : particle.Position;
}

void ParticleSystem::Emit(int count) {
    // Particles over the cap are dropped, not postponed: EmitSpan has already taken them off the
    // debt.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < MaxParticles; ++i) {
        Particle p;
        Vec3 direction{0.0f, 1.0f, 0.0f};
        Vec3 position{0.0f};
        switch (Shape) {
            case EmitShape::Sphere: {
                // An even z with an even angle spreads directions evenly over the sphere; drawing
                // two angles would crowd the poles.
                float z = 2.0f * Uniform() - 1.0f;
                float phi = 2.0f * std::numbers::pi_v<float> * Uniform();
                float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
                direction = {ring * std::cos(phi), ring * std::sin(phi), z};
                // The cube root fills the ball evenly by volume: one draw in eight falls below
                // 0.125 and lands within half the radius.
                position = direction * (Radius * std::cbrt(Uniform()));
                break;
            }
            case EmitShape::Circle: {
                float phi = 2.0f * std::numbers::pi_v<float> * Uniform();
                direction = {std::cos(phi), std::sin(phi), 0.0f};
                // The square root does the same by area: a quarter of the draws land within half
                // the radius.
                position = direction * (Radius * std::sqrt(Uniform()));
                break;
            }
            case EmitShape::Cone: {
                // Wider at the rim: a particle's tilt grows with its distance from the axis.
                float phi = 2.0f * std::numbers::pi_v<float> * Uniform();
                float r = std::sqrt(Uniform());
                float tilt = ConeAngle * DEG * r;
                direction = {std::sin(tilt) * std::cos(phi), std::cos(tilt), std::sin(tilt) * std::sin(phi)};
                position = Vec3(std::cos(phi), 0.0f, std::sin(phi)) * (Radius * r);
                break;
            }
        }
        p.Velocity = direction * Between(StartSpeed);
        p.Position = position;
        if (Space == SimulationSpace::World) {
            const Object& o = GetObject();
            p.Position = o.TransformPoint(position);
            // Subtracting two transformed points cancels the object's translation but keeps its
            // rotation and scale in the velocity.
            p.Velocity = o.TransformPoint(position + p.Velocity) - p.Position;
        }
        // Simulate divides the age by the lifetime, so it must stay above zero.
        p.Lifetime = std::max(EPSILON, Between(StartLifetime));
        p.StartSize = p.Size = Between(StartSize);
        p.Rotation = Between(StartRotation);
        p.Spin = Between(Spin);
        if (!Palette.empty()) {
            auto index = std::min(Palette.size() - 1, static_cast<size_t>(Uniform() * Palette.size()));
            p.BaseColor = Palette[index];
        }
        p.Tint = {p.BaseColor.r * StartColor.r, p.BaseColor.g * StartColor.g, p.BaseColor.b * StartColor.b,
                  p.BaseColor.a * StartColor.a};
        _particles.push_back(p);
    }
}

void ParticleSystem::EmitSpan(float from, float to) {
    int count = 0;
    for (const ParticleBurst& b : Bursts)
        if (b.Time >= from && b.Time < to) count += b.Count;
    // At 8 particles per second and 60 frames per second each frame adds 0.133; the eighth reaches
    // 1.067, emits one particle and carries 0.067 on.
    _emitDebt += RateOverTime * (to - from);
    int fromRate = static_cast<int>(std::floor(_emitDebt + DEBT_SLACK));
    _emitDebt = std::max(0.0f, _emitDebt - static_cast<float>(fromRate));
    Emit(count + fromRate);
}

void ParticleSystem::Simulate(float dt) {
    dt = std::max(0.0f, dt);

    // Live particles age first, so the ones emitted below start this frame fresh.
    for (Particle& p : _particles) {
        p.Age += dt;
        p.Velocity += Gravity * dt;
        p.Position += p.Velocity * dt;
        p.Rotation += p.Spin * dt;
    }
    // Removing the dead before emitting frees their places under MaxParticles.
    std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });

    // With a zero duration each step would be zero and a looping system would never use up the
    // remaining time.
    float duration = std::max(MIN_DURATION, Duration);
    float remaining = dt;
    // Cycle by cycle, so a looping system's bursts fire again on each lap.
    while (_emitting && remaining > 0.0f) {
        // With a duration of 1 s, a time of 0.9 s and a frame of 0.3 s, a looping system emits for
        // 0.9 to 1.0 and then for 0 to 0.2.
        float step = std::min(remaining, duration - _time);
        EmitSpan(_time, _time + step);
        _time += step;
        remaining -= step;
        if (_time >= duration - EPSILON) {
            if (Looping) {
                _time = 0.0f;
            } else {
                _emitting = false;
                _time = duration;
            }
        }
    }

    for (Particle& p : _particles) {
        float t = std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f);
        Color over = Color::Lerp(StartColor, EndColor, t);
        p.Tint = {p.BaseColor.r * over.r, p.BaseColor.g * over.g, p.BaseColor.b * over.b,
                  p.BaseColor.a * over.a};
        // With an EndSize of 1.3, a particle halfway through its life is drawn at 1.15 times its
        // start size.
        p.Size = p.StartSize * (1.0f + (EndSize - 1.0f) * t);
    }
}

void ParticleSystem::OnEnable() {
    if (PlayOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::Update() {
    Simulate(GetWorld().DeltaTime());
}

}  // namespace eng
