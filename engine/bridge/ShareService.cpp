/*
 * Shares a screenshot or a text in two ways: one service only records each request, the other
 * copies the picture into the pictures folder and puts the text on the clipboard. On the desktop a
 * screenshot is checked to be a PNG, then copied under a name made of a prefix and the local time.
 * Saving and copying the text succeed or fail separately. Either way the outcome goes to Tell as a
 * line for the player, while failure details go to the log.
 */
#include "engine/bridge/ShareService.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Read as a file of the data folder: a pipe or a link put under the screenshot's name is not one.
bool IsPng(const std::string& path) {
    static const char MAGIC[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    std::string error;
    int fd = OpenDataFile(path, O_RDONLY, error);
    if (fd < 0) return false;
    char head[8] = {};
    ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    // A file shorter than eight bytes gives a short read and is refused before the signature is
    // compared.
    return got == static_cast<ssize_t>(sizeof head) && std::equal(head, head + 8, MAGIC);
}

// A path as the player knows it: the home folder as "~".
std::string Shown(const std::string& path) {
    const char* home = std::getenv("HOME");
    // The slash belongs to the prefix, so with HOME=/home/u the path /home/u/Pictures becomes
    // ~/Pictures, while /home/u2/Pictures stays whole.
    std::string prefix = home && *home ? std::string(home) + "/" : std::string();
    return !prefix.empty() && path.compare(0, prefix.size(), prefix) == 0 ? "~/" + path.substr(prefix.size())
                                                                          : path;
}

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // Hyphens stand in the time too, since the stamp becomes part of a file name. It counts whole
    // seconds, so two pictures can get the same one.
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return text;
}

}  // namespace

void RecordingShareService::ShareScreenshot(const std::string& message, const std::string& imagePath) {
    _shares.push_back({message, imagePath});
    Tell("Screenshot shared");
}

void RecordingShareService::ShareMessage(const std::string& message) {
    // The empty path marks a share of text alone.
    _shares.push_back({message, {}});
    Tell("Share text copied");
}

DesktopShareService::DesktopShareService(std::string picturesFolder, std::string appName, Clipboard clipboard,
                                         Capture capture)
    : _picturesFolder(std::move(picturesFolder)),
      _picturePrefix((appName.empty() ? std::string("Screenshot") : std::move(appName)) + " "),
      _clipboard(std::move(clipboard)),
      _capture(std::move(capture)) {}

bool DesktopShareService::CaptureScreen(const std::string& path) {
    return _capture && _capture(path);
}

std::string DesktopShareService::SavePicture(const std::string& imagePath, std::string& error) {
    if (_picturesFolder.empty()) {
        error = "there is no pictures folder (no home folder)";
        return {};
    }
    if (!IsPng(imagePath)) {
        error = imagePath + " is not a PNG picture";
        return {};
    }
    std::error_code ec;
    // A failure here does not return: the copy below then fails too and puts its own reason in ec.
    fs::create_directories(_picturesFolder, ec);
    std::string base = _picturePrefix + Stamp();
    // The first try has no number, the next ones end in " (2)" up to " (99)".
    for (int n = 1; n < 100; ++n) {
        fs::path target =
            fs::path(_picturesFolder) / (base + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".png");
        // Never over a picture already there.
        if (fs::copy_file(imagePath, target, fs::copy_options::none, ec)) return target.string();
        // Only a taken name is worth another number; any other error would just repeat.
        if (ec != std::errc::file_exists) break;
    }
    error = ec.message();
    return {};
}

void DesktopShareService::ShareScreenshot(const std::string& message, const std::string& imagePath) {
    std::string error;
    // Replaced on every call, so after a failed save it is empty, not the earlier picture.
    _lastPicture = SavePicture(imagePath, error);
    bool copied = _clipboard && _clipboard(message);
    if (_lastPicture.empty())
        Log::Error("Share: the screenshot was not saved: " + error);
    else
        Log::Info("Share: screenshot saved to " + _lastPicture);
    if (!copied) Log::Error("Share: the text could not be put on the clipboard");
    std::string picture = _lastPicture.empty()
                              ? "Screenshot not saved"
                              : "Screenshot saved in " + Shown(fs::path(_lastPicture).parent_path().string());
    Tell(picture + (copied ? "\nShare text copied to the clipboard" : ""));
}

void DesktopShareService::ShareMessage(const std::string& message) {
    bool copied = _clipboard && _clipboard(message);
    if (!copied) Log::Error("Share: the text could not be put on the clipboard");
    Tell(copied ? "Share text copied to the clipboard" : "The share text could not be copied");
}

}  // namespace eng
