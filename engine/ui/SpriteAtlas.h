#pragma once
// The sprite names widgets may show, each with its texture region and nine-slice borders; the scene
// fills it, the renderer reads it.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace eng {

struct SpriteFrame {
    std::string Texture;  // the image the sprite is cut from (a path the renderer resolves)
    Rect Region;          // in texture pixels, origin top-left
    // Nine-slice borders in texture pixels; all zero for a sprite that simply stretches.
    float BorderLeft = 0, BorderBottom = 0, BorderRight = 0, BorderTop = 0;
    bool HasBorders() const { return BorderLeft > 0 || BorderBottom > 0 || BorderRight > 0 || BorderTop > 0; }
};

// One table per world; it outlives scene loads, like the textures behind it.
class SpriteAtlas : public WorldSystem {
public:
    explicit SpriteAtlas(World& /*world*/) {}

    // Adds or replaces a sprite.
    void Add(const std::string& name, SpriteFrame frame);
    // Null for a name that was never added.
    const SpriteFrame* Find(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    size_t Size() const { return _frames.size(); }
    // Every name, sorted, so loaders and checks see a stable order.
    std::vector<std::string> Names() const;
    void Clear() { _frames.clear(); }

    void OnPhase(FramePhase /*phase*/) override {}

private:
    std::unordered_map<std::string, SpriteFrame> _frames;
};

}  // namespace eng
