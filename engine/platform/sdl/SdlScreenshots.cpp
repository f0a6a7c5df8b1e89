/*
 * Names screenshot files and saves the rendered frame to them as PNG. Request only sets a flag;
 * the next CaptureFrame, called while the back buffer still holds the frame, takes the picture and
 * clears the flag, so several requests before one frame give one picture. DrawAndSave renders the
 * world itself first. Both go through Save, which records the path when the write succeeds.
 */
#include "engine/platform/sdl/SdlScreenshots.h"

#include <cctype>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderer.h"

namespace eng {

SdlScreenshots::SdlScreenshots(const std::string& application) {
    // Lower case, and only the characters that are safe in a file name on every system.
    for (char c : application) {
        // The cast matters because passing a negative char to isalnum or tolower is undefined.
        if (std::isalnum(static_cast<unsigned char>(c)))
            _prefix += char(std::tolower(static_cast<unsigned char>(c)));
        else if (c == '-' || c == '_' || c == '.')
            _prefix += c;
    }
    if (_prefix.empty()) _prefix = "screenshot";
    _prefix += '-';
}

std::string SdlScreenshots::NextPath(const std::string& folder, const std::string& dataFolder) {
    std::filesystem::path place =
        folder.empty() ? std::filesystem::path(dataFolder) / "screenshots" : std::filesystem::path(folder);
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The counter keeps two pictures taken within the same second apart; it goes up on each call,
    // whether or not a file follows.
    return (place / (_prefix + std::string(stamp) + "-" + std::to_string(++_counter) + ".png")).string();
}

bool SdlScreenshots::Save(GlRenderer& renderer, int width, int height, const std::string& path) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. A filesystem failure here does not throw;
    // SavePng's result decides.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string error;
    if (!renderer.SavePng(path, width, height, &error)) {
        Log::Error("Screenshot failed: " + error);
        return false;
    }
    _saved.push_back(path);
    Log::Info("Screenshot saved: " + path);
    return true;
}

void SdlScreenshots::CaptureFrame(GlRenderer& renderer, int width, int height, const std::string& folder,
                                  const std::string& dataFolder, bool last, const std::string& finalPath) {
    if (_requested) {
        Save(renderer, width, height, NextPath(folder, dataFolder));
        _requested = false;
    }
    if (last && !finalPath.empty()) {
        Save(renderer, width, height, finalPath);
        _finalCaptured = true;
    }
}

bool SdlScreenshots::DrawAndSave(World& world, GlRenderer* renderer, int width, int height,
                                 const std::string& path) {
    if (!renderer) {
        Log::Error("No screenshot " + path + ": nothing is drawn without an OpenGL context");
        return false;
    }
    // After a swap the back buffer's content is undefined, so the world is drawn again before it
    // is read.
    renderer->Render(world, width, height);
    return Save(*renderer, width, height, path);
}

}  // namespace eng
