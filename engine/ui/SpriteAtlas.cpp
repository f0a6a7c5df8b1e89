/*
 * Stores sprite frames by name in a hash map, where adding an existing name replaces its frame.
 */
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>

namespace eng {

void SpriteAtlas::Add(const std::string& name, SpriteFrame frame) {
    _frames[name] = std::move(frame);
}

// The pointer survives adding other names, but not Clear.
const SpriteFrame* SpriteAtlas::Find(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    names.reserve(_frames.size());
    for (auto& [name, frame] : _frames) names.push_back(name);
    // Hash map order is unspecified, hence the sort.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace eng
