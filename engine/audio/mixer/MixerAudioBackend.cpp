/*
 * Plays clips through SDL_mixer, mapping the voice numbers that callers hold to what the mixer
 * offers: one music track for streamed clips and a pool of channels for the rest. Play loads a
 * file on first use, starts it and notes its voice; the later calls look that voice up and do
 * nothing if it is no longer there. When no device opens, a dummy driver takes over, and if that
 * fails too, Play returns 0.
 */
#include "engine/audio/mixer/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64. The clamp matters because the mixer reads a negative
// volume as a query and changes nothing.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct MixerAudioBackend::Impl {
    Options Settings;
    bool AudioInit = false;
    bool Open = false;
    bool Dummy = false;
    VoiceId NextVoice = 1;
    std::vector<VoiceId> ChannelVoice;  // which voice each mixing channel last played
    VoiceId MusicVoice = 0;
    std::unordered_map<std::string, Mix_Chunk*> Chunks;  // null for a file that failed to load
    std::unordered_map<std::string, Mix_Music*> Music;

    bool OpenMixer() {
        // The 2 asks for stereo output; the number of sounds that can overlap is set later by
        // Mix_AllocateChannels.
        return Mix_OpenAudio(Settings.Frequency, MIX_DEFAULT_FORMAT, 2, Settings.ChunkSize) == 0;
    }

    void OpenDevice() {
        AudioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        Open = AudioInit && OpenMixer();
        if (!Open) {
            // No sound card (a server, a container): the dummy driver keeps every call working.
            std::string why = SDL_GetError();
            // The error text is copied before this point because the SDL calls below can replace
            // it.
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (!AudioInit) {
                AudioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            } else {
                // Audio is up on a driver without a device; restart it on the dummy one.
                SDL_AudioQuit();
                // SDL_InitSubSystem counts its users and would not start a driver again while the
                // count is above zero. Starting the driver directly leaves that count alone, so
                // one SDL_QuitSubSystem still balances it, here on failure or in Close().
                if (SDL_AudioInit("dummy") != 0) {
                    SDL_QuitSubSystem(SDL_INIT_AUDIO);
                    AudioInit = false;
                }
            }
            Open = Dummy = AudioInit && OpenMixer();
            if (Open)
                Log::Info("Audio: no sound device (" + why + "), playing on the dummy driver");
            else
                Log::Error("Audio: no sound device (" + why + ") and no dummy driver (" + SDL_GetError() +
                           "), playing nothing");
        }
        if (!Open) return;
        Mix_Init(MIX_INIT_OGG);
        // Sized by what the mixer really allocated, because channel numbers index this list
        // directly. A 0 means no voice.
        ChannelVoice.assign(static_cast<size_t>(Mix_AllocateChannels(Settings.Channels)), 0);
    }

    // Failures are cached as null too, so a bad file is tried and logged once rather than at each
    // play.
    Mix_Chunk* Chunk(const std::string& path) {
        auto it = Chunks.find(path);
        if (it != Chunks.end()) return it->second;
        // Opened here rather than by Mix_LoadWAV, so a missing file is reported as missing.
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        // The 1 hands the file to the mixer, which closes it whether or not loading succeeds.
        Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
        if (!chunk) Log::Error("Audio: could not load '" + path + "': " + SDL_GetError());
        Chunks.emplace(path, chunk);
        return chunk;
    }

    Mix_Music* Track(const std::string& path) {
        auto it = Music.find(path);
        if (it != Music.end()) return it->second;
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        Mix_Music* music = file ? Mix_LoadMUS_RW(file, 1) : nullptr;
        if (!music) Log::Error("Audio: could not load '" + path + "': " + SDL_GetError());
        Music.emplace(path, music);
        return music;
    }

    // Gives -1 for a voice whose channel has since been taken by another sound.
    int ChannelOf(VoiceId voice) const {
        if (voice == 0) return -1;
        auto it = std::find(ChannelVoice.begin(), ChannelVoice.end(), voice);
        return it == ChannelVoice.end() ? -1 : static_cast<int>(it - ChannelVoice.begin());
    }

    int PlayChunk(Mix_Chunk* chunk, bool loop) {
        // The first -1 picks any free channel. The last argument counts repeats, so 0 plays once
        // and -1 loops without end.
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            // Every channel busy: overlapping effects are wanted, so make room rather than drop one.
            int count = Mix_AllocateChannels(static_cast<int>(ChannelVoice.size()) * 2);
            // The list has to grow with the mixer: with 16 channels all busy both become 32, and
            // the new channel's number is then a valid index.
            ChannelVoice.resize(static_cast<size_t>(count), 0);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        return channel;
    }

    // Playback stops before the sounds are freed, and they are freed while the mixer is still
    // open. Clearing the flags makes a second call do nothing.
    void Close() {
        if (Open) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
            for (auto& [path, chunk] : Chunks)
                if (chunk) Mix_FreeChunk(chunk);
            for (auto& [path, music] : Music)
                if (music) Mix_FreeMusic(music);
            Chunks.clear();
            Music.clear();
            Mix_CloseAudio();
            Mix_Quit();
            Open = false;
        }
        if (AudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        AudioInit = false;
    }
};

MixerAudioBackend::MixerAudioBackend() : MixerAudioBackend(Options{}) {}

MixerAudioBackend::MixerAudioBackend(const Options& options) : _impl(std::make_unique<Impl>()) {
    _impl->Settings = options;
    _impl->OpenDevice();
}

MixerAudioBackend::~MixerAudioBackend() {
    _impl->Close();
}

bool MixerAudioBackend::IsOpen() const {
    return _impl->Open;
}

bool MixerAudioBackend::UsingDummyDriver() const {
    return _impl->Dummy;
}

std::string MixerAudioBackend::DriverName() const {
    // The name can be null, which a std::string must not be built from.
    const char* name = _impl->Open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

VoiceId MixerAudioBackend::Play(const AudioClip& clip, float volume, bool loop, bool /*oneShot*/) {
    Impl& m = *_impl;
    if (!m.Open || clip.Path.empty()) return 0;
    VoiceId voice = m.NextVoice++;
    if (clip.Stream) {
        Mix_Music* music = m.Track(clip.Path);
        // Unlike the repeat count for channels, this argument counts plays, so 1 is once.
        if (!music || Mix_PlayMusic(music, loop ? -1 : 1) != 0) return 0;
        Mix_VolumeMusic(MixerVolume(volume));
        // There is one music track, so a new streamed clip takes it over and the earlier voice is
        // no longer found anywhere.
        m.MusicVoice = voice;
        return voice;
    }
    Mix_Chunk* chunk = m.Chunk(clip.Path);
    if (!chunk) return 0;
    int channel = m.PlayChunk(chunk, loop);
    if (channel < 0) return 0;
    // A channel keeps the volume of its previous sound, so it is set for each play, once the
    // channel is known.
    Mix_Volume(channel, MixerVolume(volume));
    // Replacing the old voice means that a late Stop or SetVolume for a finished sound cannot
    // touch the one now on its channel.
    m.ChannelVoice[static_cast<size_t>(channel)] = voice;
    return voice;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    Impl& m = *_impl;
    // Voice 0 has to be turned away first, since MusicVoice is also 0 when no music is held.
    if (!m.Open || voice == 0) return;
    if (voice == m.MusicVoice) {
        Mix_HaltMusic();
        m.MusicVoice = 0;
        return;
    }
    int channel = m.ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    m.ChannelVoice[static_cast<size_t>(channel)] = 0;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    Impl& m = *_impl;
    if (!m.Open || voice == 0) return;
    if (voice == m.MusicVoice) {
        Mix_VolumeMusic(MixerVolume(volume));
        return;
    }
    int channel = m.ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    const Impl& m = *_impl;
    if (!m.Open || voice == 0) return false;
    if (voice == m.MusicVoice) return Mix_PlayingMusic() != 0;
    int channel = m.ChannelOf(voice);
    // The mixer counts a paused channel as playing, so sounds held in the background are not taken
    // for finished.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::SetPaused(bool paused) {
    if (!_impl->Open) return;
    if (paused) {
        // The -1 covers all channels. Repeating either branch changes nothing, which allows
        // several sources to pass on the same pause.
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace eng
