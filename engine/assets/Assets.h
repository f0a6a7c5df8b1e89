#pragma once
// Loading data by resource path ("Data/Map" -> <asset root>/Data/Map.json).

#include <cstddef>
#include <optional>
#include <string>

namespace eng {

struct AssetText {
    std::optional<std::string> Text;
    std::string Path;   // the file that was tried
    std::string Error;  // empty when Text is set

    bool Ok() const { return Text.has_value(); }
};

class Assets {
public:
    // The environment variable that names the asset root, for a data folder of one's own.
    static constexpr const char* ROOT_VARIABLE = "SHUNTLING_ASSET_ROOT";

    // The folder that holds Data/ and assets/. Defaults to the first of: $SHUNTLING_ASSET_ROOT, the
    // folder an install put next to the executable (../share/<project>, as the build says) when it
    // holds the marker file, the source tree the build came from. The log says which one is used and why.
    // A root given by the platform; with a reason, the log says it at the first read, as for a root
    // that was looked for.
    static void SetRoot(std::string root, std::string reason = "");
    // A file, relative to the root, that only the app's own data holds (its first level, say): an
    // install folder counts only when it holds it, and a root without it is logged. Set before the
    // first read; without one, an install folder counts when it exists.
    static void SetRootMarker(std::string relativePath);
    static const std::string& RootMarker();
    static const std::string& Root();
    // Full path of a file under the root.
    static std::string PathOf(const std::string& relative);
    // A font the game draws with: <root>/assets/fonts/<fileName> where an install put it, else the
    // build's copy of it. Never a system font folder.
    static std::string FontPath(const std::string& fileName);
    // Reads the resource; the extension ".json" is added when the path has none. A file larger than
    // maxBytes (when above zero) is refused unread. Never throws.
    static AssetText LoadText(const std::string& resourcePath, size_t maxBytes = 0);

    // The root the defaults give, with the reason; exposed so tests can check the choice.
    struct Choice {
        std::string Root;
        std::string Reason;
    };
    static Choice ChooseRoot(const char* environment, const std::string& executable,
                             const std::string& installRelative, const std::string& sourceRoot,
                             const std::string& marker = "");
};

}  // namespace eng
