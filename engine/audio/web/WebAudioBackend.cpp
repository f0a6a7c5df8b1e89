/*
 * Plays clips through the browser's Web Audio API: the C++ methods forward to JavaScript bodies
 * that share one state object, Module.shuntlingAudio. Init has to succeed first, because it
 * creates that object and the other bodies use it unchecked; _available keeps calls away from them
 * otherwise. A play returns its id at once, while the clip is read and decoded behind promises and
 * starts when that finishes. A voice counts as playing for as long as its entry is in the voices
 * table, and stopping, changing volume and reaching the end all go through that entry.
 */
#include "engine/audio/web/WebAudioBackend.h"

#include <emscripten.h>

#include "engine/core/Log.h"

// clang-format off
EM_JS(int, shuntling_audio_init, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var A = Module.shuntlingAudio = {ctx : new Context(), buffers : {}, voices : {}, paused : false,
                                     warned : false};
    // Sound may start only after a gesture; the first one resumes the context.
    var unlock = function() {
        // A gesture during the game's own pause must not start the sound. resume() finishes later,
        // so the listeners stay until a gesture finds the context running.
        if (!A.paused && A.ctx.state != "running") A.ctx.resume();
        if (A.ctx.state == "running") {
            ["pointerdown", "touchend", "mousedown", "keydown"].forEach(function(type) {
                window.removeEventListener(type, unlock, true);
            });
        }
    };
    ["pointerdown", "touchend", "mousedown", "keydown"].forEach(function(type) {
        window.addEventListener(type, unlock, true);
    });
    // A hidden page runs no frames, so the sound stops here at once rather than at the game's pause.
    var away = function() {
        if (document.hidden) A.ctx.suspend();
        else if (!A.paused) A.ctx.resume();
    };
    document.addEventListener("visibilitychange", away);
    window.addEventListener("pagehide", function() { A.ctx.suspend(); });
    // The sounds come in the page's second pack, after the first frame: a clip asked for before then
    // is decoded once the pack is in. A clip that fails is tried afresh the next time it is asked for.
    var read = function(path) {
        // Reading inside the promise turns a throw from FS.readFile into a rejection, which the
        // caller handles like a failed decode.
        if (FS.analyzePath(path).exists || Module.shuntlingMoreReady || !Module.shuntlingMoreData)
            return new Promise(function(resolve) { resolve(FS.readFile(path)); });
        return Module.shuntlingMoreData.then(function() { return FS.readFile(path); });
    };
    A.buffer = function(path) {
        // The table holds the promise, not the decoded sound, so plays that arrive during a decode
        // share it.
        if (!A.buffers[path]) {
            var decoded = read(path).then(function(bytes) {
                return new Promise(function(resolve, reject) {
                    // decodeAudioData takes over the buffer it is given, and the bytes may be a
                    // view into a larger one, so it gets a copy of just this clip.
                    A.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length),
                                          resolve, reject);
                });
            });
            decoded.catch(function() {
                // Removes only its own entry, never a newer attempt at the same path.
                if (A.buffers[path] === decoded) delete A.buffers[path];
            });
            A.buffers[path] = decoded;
        }
        return A.buffers[path];
    };
    return 1;
});

EM_JS(void, shuntling_audio_play, (double id, const char* path, float volume, int loop), {
    var A = Module.shuntlingAudio;
    var file = UTF8ToString(path);
    var gain = A.ctx.createGain();
    gain.gain.value = volume;
    gain.connect(A.ctx.destination);
    var voice = A.voices[id] = {gain : gain, source : null, asked : performance.now()};
    var end = function() {
        if (A.voices[id] === voice) delete A.voices[id];
        gain.disconnect();
    };
    var LATE_MS = 500;
    var buffer;
    try {
        buffer = A.buffer(file);
    } catch (e) {
        buffer = Promise.reject(e);
    }
    buffer.then(function(decoded) {
        // The voice was stopped while its clip was still decoding.
        if (A.voices[id] !== voice) return;
        // A short sound whose moment has passed while its file was on the way is not played late.
        if (!loop && performance.now() - voice.asked > LATE_MS) {
            // Asked for at 1000 ms and decoded at 1600, a sound is 600 ms late and dropped; a loop
            // starts however late it is.
            end();
            return;
        }
        var source = A.ctx.createBufferSource();
        source.buffer = decoded;
        source.loop = loop != 0;
        source.connect(gain);
        source.onended = end;
        voice.source = source;
        source.start();
    }, function(e) {
        if (!A.warned) console.warn("Sound: " + file + " could not be played (" + e + ")");
        A.warned = true;
        end();
    });
});

EM_JS(void, shuntling_audio_stop, (double id), {
    var v = Module.shuntlingAudio.voices[id];
    if (!v) return;
    delete Module.shuntlingAudio.voices[id];
    if (v.source) {
        try { v.source.stop(); } catch (e) {}
    }
    v.gain.disconnect();
});

EM_JS(void, shuntling_audio_volume, (double id, float volume), {
    var v = Module.shuntlingAudio.voices[id];
    if (v) v.gain.gain.value = volume;
});

EM_JS(int, shuntling_audio_playing, (double id), { return Module.shuntlingAudio.voices[id] ? 1 : 0; });

// The flag is kept as well as acted on, since the gesture and visibility handlers read it before
// resuming.
EM_JS(void, shuntling_audio_pause, (int paused), {
    var A = Module.shuntlingAudio;
    A.paused = paused != 0;
    if (A.paused) A.ctx.suspend(); else A.ctx.resume();
});
// clang-format on

namespace eng {

WebAudioBackend::WebAudioBackend() {
    _available = shuntling_audio_init() != 0;
    if (!_available) Log::Info("Sound: this browser has no Web Audio; the game plays silently");
}

WebAudioBackend::~WebAudioBackend() = default;

VoiceId WebAudioBackend::Play(const AudioClip& clip, float volume, bool loop, bool) {
    if (!_available || clip.Path.empty()) return 0;
    VoiceId id = _next++;
    // A double holds whole numbers exactly up to 2^53, so ids counted up by one stay distinct as
    // keys.
    shuntling_audio_play(double(id), clip.Path.c_str(), volume, loop ? 1 : 0);
    return id;
}

void WebAudioBackend::Stop(VoiceId voice) {
    if (_available && voice) shuntling_audio_stop(double(voice));
}

void WebAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (_available && voice) shuntling_audio_volume(double(voice), volume);
}

bool WebAudioBackend::IsPlaying(VoiceId voice) const {
    return _available && voice && shuntling_audio_playing(double(voice)) != 0;
}

void WebAudioBackend::SetPaused(bool paused) {
    if (_available) shuntling_audio_pause(paused ? 1 : 0);
}

}  // namespace eng
