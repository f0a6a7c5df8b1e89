#include "game/shell/SelfDeactiveParticle.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void SelfDeactiveParticle::OnEnable() {
    if (!_particle) _particle = GetObject().GetComponent<eng::ParticleSystem>();
    if (!_particle) return;
    uint64_t cycle = ++_cycle;
    // A switch-off left over from an earlier activation must not cut the new cycle short.
    GetWorld().Invoke(&GetObject(), _particle->Duration, [this, cycle] {
        if (cycle == _cycle) Deactive();
    });
}

void SelfDeactiveParticle::Deactive() {
    GetObject().SetActive(false);
}

}  // namespace game
