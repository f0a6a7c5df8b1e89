#pragma once
// Loading data by resource path ("Data/Level_12" -> <asset root>/Data/Level_12.json).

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
    // The folder that holds Data/ and assets/. Defaults to the first of: $SHUNTLING_ASSET_ROOT, the
    // executable's folder and its parents, the source tree the build came from.
    static void SetRoot(std::string root);
    static const std::string& Root();
    // Full path of a file under the root.
    static std::string PathOf(const std::string& relative);
    // Reads the resource; the extension ".json" is added when the path has none. Never throws.
    static AssetText LoadText(const std::string& resourcePath);
};

}  // namespace eng
