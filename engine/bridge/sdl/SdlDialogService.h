#pragma once
// Dialogs as SDL message boxes, shown one at a time from a worker thread.

#include <SDL.h>

#include <functional>
#include <memory>

#include "engine/bridge/DialogService.h"

namespace eng {

class World;

// A box blocks its thread until the player answers, so it never runs on the main thread; the result is
// handed to the main thread through the world. Dialogs asked for while one is showing wait their turn.
class SdlDialogService : public DialogService {
public:
    // The call that shows a box and waits for it (SDL_ShowMessageBox unless a test puts in its own).
    using BoxFunction = std::function<int(const SDL_MessageBoxData* data, int* buttonId)>;

    // Button ids in the box data; any other id (the box closed without a button) is neutral.
    static constexpr int POSITIVE_BUTTON = 0;
    static constexpr int NEGATIVE_BUTTON = 1;
    static constexpr int NEUTRAL_BUTTON = 2;
    // The label of the only button when a dialog gives none, so the box can still be closed.
    static constexpr const char* FALLBACK_LABEL = "OK";

    explicit SdlDialogService(World& world, SDL_Window* parent = nullptr,
                              BoxFunction show = SDL_ShowMessageBox);
    // Dialogs still waiting are dropped; a box still open is left to close on its own, and its answer
    // goes nowhere.
    ~SdlDialogService() override;
    SdlDialogService(const SdlDialogService&) = delete;
    SdlDialogService& operator=(const SdlDialogService&) = delete;

    void Show(const AlertDialog& dialog, ResultCallback onResult) override;

    static DialogResult ResultOfButton(int buttonId);

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace eng
