/*
 * Finds the folder the game's data lies in and turns resource names into paths and text. Root()
 * settles the folder at its first call, through ChooseRoot unless SetRoot has given one, and keeps
 * it in a function-local static that later calls return. PathOf, FontPath and LoadText all build
 * on that value, so a marker or a root of one's own has to be set before any of them runs. Load
 * failures come back as text in the result.
 */
#include "engine/assets/Assets.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

#ifndef SHUNTLING_SOURCE_ASSET_ROOT
#define SHUNTLING_SOURCE_ASSET_ROOT ""
#endif
#ifndef SHUNTLING_BUILD_FONT_DIR
#define SHUNTLING_BUILD_FONT_DIR ""
#endif
#ifndef SHUNTLING_INSTALL_ASSET_DIR
#define SHUNTLING_INSTALL_ASSET_DIR "../share/shuntling"
#endif

namespace eng {
namespace {

namespace fs = std::filesystem;

// Whether a folder holds the app's data: its marker file, or, with none given, the folder itself.
bool HoldsData(const fs::path& folder, const std::string& marker) {
    // The error_code overloads report a missing or unreadable path as false instead of throwing.
    std::error_code ec;
    return marker.empty() ? fs::is_directory(folder, ec) : fs::is_regular_file(folder / marker, ec);
}

std::string& MarkerStorage() {
    static std::string marker;
    return marker;
}

std::string& RootStorage() {
    static std::string root;
    return root;
}

// A reason waiting to be logged. SetRoot fills it and Root() clears it once written, so the line
// appears once for each root given with a reason.
std::string& RootReasonToLog() {
    static std::string reason;
    return reason;
}

}  // namespace

Assets::Choice Assets::ChooseRoot(const char* environment, const std::string& executable,
                                  const std::string& installRelative, const std::string& sourceRoot,
                                  const std::string& marker) {
    // A variable that is set but empty counts as not set. A folder named here is taken without
    // checking for the marker; Root() does that check afterwards and only logs the result.
    if (environment && *environment) return {environment, std::string("from ") + ROOT_VARIABLE};
    // Only the two places the data is put: never a folder that merely happens to lie above the game.
    if (!executable.empty() && !installRelative.empty()) {
        // Resolved from the executable's folder, not the working one: /opt/g/bin/game with
        // ../share/shuntling gives /opt/g/share/shuntling.
        fs::path installed = (fs::path(executable).parent_path() / installRelative).lexically_normal();
        if (HoldsData(installed, marker)) return {installed.string(), "installed with the game"};
    }
    if (!sourceRoot.empty()) return {sourceRoot, "the source tree the game was built from"};
    return {".", "the working folder, as nothing else was given"};
}

void Assets::SetRootMarker(std::string relativePath) {
    MarkerStorage() = std::move(relativePath);
}

const std::string& Assets::RootMarker() {
    return MarkerStorage();
}

void Assets::SetRoot(std::string root, std::string reason) {
    RootStorage() = std::move(root);
    RootReasonToLog() = std::move(reason);
}

const std::string& Assets::Root() {
    if (!RootStorage().empty() && !RootReasonToLog().empty()) {
        Log::Info("Game data: " + RootStorage() + " (" + RootReasonToLog() + ")");
        RootReasonToLog().clear();
    }
    if (RootStorage().empty()) {
        std::error_code ec;
        // The link exists on Linux. Where it cannot be read, ec is set and an empty executable
        // path is passed on, which makes ChooseRoot skip the installed folder.
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        const std::string& marker = RootMarker();
        Choice choice = ChooseRoot(std::getenv(ROOT_VARIABLE), ec ? std::string() : exe.string(),
                                   SHUNTLING_INSTALL_ASSET_DIR, SHUNTLING_SOURCE_ASSET_ROOT, marker);
        Log::Info("Game data: " + choice.Root + " (" + choice.Reason + ")");
        // A root without the marker is still used. The error explains the failed loads that are
        // likely to follow.
        if (!marker.empty() && !HoldsData(choice.Root, marker))
            Log::Error("Game data: " + choice.Root + " holds no " + marker);
        RootStorage() = std::move(choice.Root);
    }
    return RootStorage();
}

std::string Assets::PathOf(const std::string& relative) {
    // Joining paths drops the left side when the right one is absolute, so an absolute argument
    // comes back without the root.
    return (fs::path(Root()) / relative).string();
}

std::string Assets::FontPath(const std::string& fileName) {
    fs::path shipped = fs::path(Root()) / "assets" / "fonts" / fileName;
    std::error_code ec;
    if (fs::is_regular_file(shipped, ec)) return shipped.string();
    const std::string built = SHUNTLING_BUILD_FONT_DIR;
    if (!built.empty() && fs::is_regular_file(fs::path(built) / fileName, ec))
        return (fs::path(built) / fileName).string();
    return shipped.string();  // missing: the renderer's message names where it was looked for
}

AssetText Assets::LoadText(const std::string& resourcePath, size_t maxBytes) {
    AssetText result;
    fs::path relative(resourcePath);
    // "Data/Map" becomes "Data/Map.json", while a name that already has a dot suffix, such as
    // "Data/Map.txt", is left alone.
    if (!relative.has_extension()) relative += ".json";
    result.Path = (fs::path(Root()) / relative).string();
    std::ifstream in(result.Path, std::ios::binary);
    if (!in) {
        result.Error = std::string("cannot open: ") + std::strerror(errno);
        return result;
    }
    if (maxBytes > 0) {
        // Measured before reading, so a huge file costs neither the time nor the memory.
        in.seekg(0, std::ios::end);
        std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        // tellg gives -1 on failure. That has to be caught before the cast below, where it would
        // turn into a huge size.
        if (size < 0 || !in) {
            result.Error = "read failed";
            return result;
        }
        // A file of exactly maxBytes is accepted.
        if (static_cast<size_t>(size) > maxBytes) {
            result.Error = "the file has " + std::to_string(size) + " bytes, more than the " +
                           std::to_string(maxBytes) + " it may have";
            return result;
        }
    }
    // Copying an empty file sets the fail flag on the string stream, not on the file stream.
    // Testing only the file for bad() therefore lets an empty file load as an empty text with Ok()
    // true.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        result.Error = "read failed";
        return result;
    }
    result.Text = text.str();
    return result;
}

}  // namespace eng
