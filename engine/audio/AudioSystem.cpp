/*
 * Owns the backend and advances it once per frame, after the frame's other work. The pointer is
 * never left null, since a null argument to SetBackend installs the headless backend, so Backend()
 * can dereference it unchecked.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/HeadlessAudioBackend.h"

namespace eng {

AudioSystem::AudioSystem(World& world) : _world(world), _backend(std::make_unique<HeadlessAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
}

HeadlessAudioBackend* AudioSystem::Headless() {
    return dynamic_cast<HeadlessAudioBackend*>(_backend.get());
}

void AudioSystem::OnPhase(FramePhase phase) {
    // Sound runs in real time, whatever the game's time scale.
    if (phase == FramePhase::AfterFrame) _backend->Update(_world.UnscaledDeltaTime());
}

}  // namespace eng
