#pragma once
// An effect object that switches itself off once its particle system's cycle is over.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/fx/ParticleSystem.h"

namespace game {

class SelfDeactiveParticle : public eng::Component {
public:
    void SetParticle(eng::ParticleSystem* particle) { _particle = particle; }
    eng::ParticleSystem* Particle() const { return _particle; }

    void OnEnable() override;
    void Deactive();

private:
    eng::ParticleSystem* _particle = nullptr;
    // Which activation a scheduled switch-off belongs to.
    uint64_t _cycle = 0;
};

}  // namespace game
