#pragma once
// Pictures of the desktop window: F12 at any time, the --screenshot file of the last frame, and a
// picture drawn at quit when the last frame was not captured.

#include <string>
#include <vector>

namespace eng {

class GlRenderer;
class World;

class SdlScreenshots {
public:
    // F12 files are named after the app ("mygame-20270304-070607-1.png" for "MyGame").
    explicit SdlScreenshots(const std::string& application = {});

    void Request() { _requested = true; }
    // The next F12 file: in `folder`, else the data folder's "screenshots".
    std::string NextPath(const std::string& folder, const std::string& dataFolder);
    // Just before the swap, while the back buffer still holds the frame: the F12 picture asked for, and
    // with `last` the --screenshot file (`finalPath`, when given).
    void CaptureFrame(GlRenderer& renderer, int width, int height, const std::string& folder,
                      const std::string& dataFolder, bool last, const std::string& finalPath);
    // Draws the world as it is now and saves it.
    bool DrawAndSave(World& world, GlRenderer* renderer, int width, int height, const std::string& path);
    bool FinalCaptured() const { return _finalCaptured; }
    void SetFinalCaptured(bool captured) { _finalCaptured = captured; }
    const std::vector<std::string>& Saved() const { return _saved; }

private:
    bool Save(GlRenderer& renderer, int width, int height, const std::string& path);

    std::string _prefix;
    bool _requested = false;
    bool _finalCaptured = false;
    int _counter = 0;
    std::vector<std::string> _saved;
};

}  // namespace eng
