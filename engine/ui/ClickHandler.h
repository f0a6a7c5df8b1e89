#pragma once
// What a component implements to hear that the button on its object was clicked.

namespace eng {

class ClickHandler {
public:
    virtual ~ClickHandler() = default;
    virtual void OnClick() = 0;
};

}  // namespace eng
