#pragma once
// A sound the game can play: its name, its length in seconds and the file it comes from.

#include <memory>
#include <string>

namespace eng {

struct AudioClip {
    std::string Name;
    float Length = 0.0f;  // seconds; how long a headless play lasts
    std::string Path;     // the sound file, as the asset loader resolved it
    // Long music is streamed from the file rather than decoded into memory first.
    bool Stream = false;
};

// Clips are shared by the scene fields that name them; an empty pointer is an unassigned clip.
using AudioClipRef = std::shared_ptr<const AudioClip>;

inline AudioClipRef MakeClip(std::string name, float length, std::string path = {}, bool stream = false) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), length, std::move(path), stream});
}

}  // namespace eng
