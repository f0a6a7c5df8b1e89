#pragma once
// Sharing a text, with a picture of the screen: what a phone's share sheet does. The desktop saves
// the picture into the user's pictures folder and puts the text on the clipboard; without a screen
// (tests, the driver) the shares are only recorded.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class ShareService {
public:
    virtual ~ShareService() = default;

    // Saves a picture of the screen as it is now to `path` (PNG); false when there is no picture.
    virtual bool CaptureScreen(const std::string& path) = 0;
    virtual void ShareScreenshot(const std::string& message, const std::string& imagePath) = 0;
    virtual void ShareMessage(const std::string& message) = 0;

    // What the last share told the player, to be shown on screen for a moment; the serial goes up
    // with every notice, so a new one is told from the last.
    const std::string& Notice() const { return _notice; }
    uint64_t NoticeSerial() const { return _noticeSerial; }

protected:
    void Tell(std::string notice) {
        _notice = std::move(notice);
        ++_noticeSerial;
    }

private:
    std::string _notice;
    uint64_t _noticeSerial = 0;
};

// Keeps every share; takes a picture only when a test gives it a way to.
class RecordingShareService : public ShareService {
public:
    struct Share {
        std::string Message;
        std::string ImagePath;  // empty for a text-only share
    };

    bool CaptureScreen(const std::string& path) override { return Capture && Capture(path); }
    void ShareScreenshot(const std::string& message, const std::string& imagePath) override;
    void ShareMessage(const std::string& message) override;
    const std::vector<Share>& Shares() const { return _shares; }

    std::function<bool(const std::string& path)> Capture;

private:
    std::vector<Share> _shares;
};

// The desktop's share: the picture copied into the pictures folder under a name of its own, the text
// on the clipboard, and a notice saying where each went (the folder on screen, the file in the log).
class DesktopShareService : public ShareService {
public:
    using Clipboard = std::function<bool(const std::string& text)>;
    using Capture = std::function<bool(const std::string& path)>;
    // Pictures are named after the app: "<appName> 2027-03-04 07-06-07.png", then " (2)" and so on when a
    // share in the same second came first ("Screenshot ..." when the app gives no name).
    DesktopShareService(std::string picturesFolder, std::string appName, Clipboard clipboard,
                        Capture capture);

    bool CaptureScreen(const std::string& path) override;
    void ShareScreenshot(const std::string& message, const std::string& imagePath) override;
    void ShareMessage(const std::string& message) override;

    // Where the last picture went; empty when none was saved.
    const std::string& LastPicture() const { return _lastPicture; }

private:
    std::string SavePicture(const std::string& imagePath, std::string& error);

    std::string _picturesFolder;
    std::string _picturePrefix;
    Clipboard _clipboard;
    Capture _capture;
    std::string _lastPicture;
};

}  // namespace eng
