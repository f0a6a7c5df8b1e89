#pragma once
// Dialogs without a screen: each stays open until a test or the driver answers it.

#include <mutex>
#include <optional>
#include <vector>

#include "engine/bridge/DialogService.h"

namespace eng {

class World;

// The newest open dialog is the one on top: it is the one shown and answered first. It posts to its
// world, so it lives no longer than that world.
class HeadlessDialogService : public DialogService {
public:
    explicit HeadlessDialogService(World& world);

    void Show(const AlertDialog& dialog, ResultCallback onResult) override;

    // The dialog on top, if any.
    std::optional<AlertDialog> Current() const;
    size_t OpenCount() const;

    // Any thread. Closes the dialog on top; its callback runs on the main thread at the start of the next
    // frame. False when no dialog is open.
    bool Answer(DialogResult result);
    // A neutral answer to the dialog on top.
    bool Dismiss() override { return Answer(DialogResult::Neutral); }

private:
    struct OpenDialog {
        AlertDialog Dialog;
        ResultCallback OnResult;
    };

    World& _world;
    mutable std::mutex _mutex;
    std::vector<OpenDialog> _open;
};

}  // namespace eng
