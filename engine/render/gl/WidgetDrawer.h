#pragma once
// Draws the UI system's widgets in its draw order: sprites (plain or nine-slice) and labels.

#include <set>
#include <string>

#include "engine/render/gl/UiDrawer.h"

namespace eng {

class Canvas;
class UILabel;
class UISprite;

class WidgetDrawer : public UiDrawer {
public:
    void DrawUi(World& world, Canvas& canvas) override;

    // Where a sprite whose frame names an image file looks for it, when the path is relative.
    void SetAssetRoot(std::string root) { _assetRoot = std::move(root); }

private:
    void DrawSprite(World& world, Canvas& canvas, const UISprite& sprite);
    void DrawLabel(Canvas& canvas, const UILabel& label);

    std::string _assetRoot;
    std::set<std::string> _unknown;
};

}  // namespace eng
