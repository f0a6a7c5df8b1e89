#pragma once
// Native alert dialogs: a title, a message, up to three buttons and a callback naming the one pressed.

#include <functional>
#include <string>

namespace eng {

enum class DialogResult { Positive, Negative, Neutral };

// "Positive", "Negative" or "Neutral".
const char* DialogResultName(DialogResult result);

// An empty button label means the dialog has no such button.
struct AlertDialog {
    std::string Title;
    std::string Message;
    std::string Positive;
    std::string Negative;
    std::string Neutral;

    bool operator==(const AlertDialog&) const = default;
};

class DialogService {
public:
    using ResultCallback = std::function<void(DialogResult)>;

    virtual ~DialogService() = default;
    // Returns at once; the callback runs later on the main thread, once, with the button pressed. A dialog
    // closed without a button counts as neutral.
    virtual void Show(const AlertDialog& dialog, ResultCallback onResult) = 0;
    // The back key while a dialog shows: closes the one on top without a button, as a phone's alert
    // does. False when none is open (or the platform's dialog takes the key itself).
    virtual bool Dismiss() { return false; }
};

}  // namespace eng
