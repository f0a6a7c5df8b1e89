#pragma once
// The world's audio: the backend every audio source plays through, chosen by the app, headless
// until told otherwise.

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"

namespace eng {

class HeadlessAudioBackend;

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    AudioBackend& Backend() { return *_backend; }
    // Set before anything plays: voices started on the old backend are not carried over.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The recording backend when that is the one in use, else null.
    HeadlessAudioBackend* Headless();

    void OnPhase(FramePhase phase) override;

private:
    World& _world;
    std::unique_ptr<AudioBackend> _backend;
};

inline AudioSystem& Audio(World& world) {
    return world.System<AudioSystem>();
}

}  // namespace eng
