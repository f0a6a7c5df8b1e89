#include "engine/assets/Assets.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {
namespace {

namespace fs = std::filesystem;

bool HoldsData(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "Data" / "Level_1.json", ec);
}

std::string FindRoot() {
    if (const char* env = std::getenv("SHUNTLING_ASSET_ROOT"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path p = exe.parent_path(); !p.empty(); p = p.parent_path()) {
            if (HoldsData(p)) return p.string();
            if (p == p.root_path()) break;
        }
    }
#ifdef SHUNTLING_SOURCE_ASSET_ROOT
    return SHUNTLING_SOURCE_ASSET_ROOT;
#else
    return ".";
#endif
}

std::string& RootStorage() {
    static std::string root;
    return root;
}

}  // namespace

void Assets::SetRoot(std::string root) {
    RootStorage() = std::move(root);
}

const std::string& Assets::Root() {
    if (RootStorage().empty()) RootStorage() = FindRoot();
    return RootStorage();
}

std::string Assets::PathOf(const std::string& relative) {
    return (fs::path(Root()) / relative).string();
}

AssetText Assets::LoadText(const std::string& resourcePath) {
    AssetText result;
    fs::path relative(resourcePath);
    if (!relative.has_extension()) relative += ".json";
    result.Path = (fs::path(Root()) / relative).string();
    std::ifstream in(result.Path, std::ios::binary);
    if (!in) {
        result.Error = std::string("cannot open: ") + std::strerror(errno);
        return result;
    }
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
