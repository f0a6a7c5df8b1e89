#pragma once
// The coin counter: shows the coin total and pops on every change of it.

#include "engine/core/Component.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UILabel.h"

namespace game {

class GemLabel : public eng::Component {
public:
    void Start() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateValue();

    eng::TweenScale* Scale() const { return _scale; }

private:
    eng::UILabel* _label = nullptr;
    eng::TweenScale* _scale = nullptr;
};

}  // namespace game
