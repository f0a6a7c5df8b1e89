/*
 * Shows message boxes one at a time on a worker thread, so the caller does not wait for the
 * player's answer. Show queues a dialog and starts the worker on first use; the worker takes the
 * oldest, blocks in the box, and posts the result to the world, which runs the callback. Queue,
 * flags and world pointer live in a state shared by service and worker, guarded by one mutex, so
 * the state can outlast the service while a box is still open.
 */
#include "engine/bridge/sdl/SdlDialogService.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

struct SdlDialogService::State {
    struct Pending {
        AlertDialog Dialog;
        ResultCallback OnResult;
    };

    std::mutex Mutex;
    std::condition_variable Wake;
    std::deque<Pending> Queue;
    World* Target;  // null once the service is gone
    // Parent and ShowBox are set before the worker starts and not changed later, so it reads them
    // without the lock.
    SDL_Window* Parent;
    BoxFunction ShowBox;
    std::thread Worker;
    bool Stopping = false;
    // True while the worker is inside a box with the mutex released; the destructor uses it to
    // choose between joining and detaching.
    bool Showing = false;

    void Run();
    int ShowOne(const AlertDialog& dialog);
};

namespace {

// Laid out as on the phone: neutral on the left, then negative, positive on the right.
std::vector<SDL_MessageBoxButtonData> ButtonsOf(const AlertDialog& dialog) {
    // The entries point into the dialog's own strings, so the dialog must outlive the box.
    std::vector<SDL_MessageBoxButtonData> buttons;
    if (!dialog.Neutral.empty())
        buttons.push_back({0, SdlDialogService::NEUTRAL_BUTTON, dialog.Neutral.c_str()});
    if (!dialog.Negative.empty())
        buttons.push_back({0, SdlDialogService::NEGATIVE_BUTTON, dialog.Negative.c_str()});
    if (!dialog.Positive.empty())
        buttons.push_back({SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, SdlDialogService::POSITIVE_BUTTON,
                           dialog.Positive.c_str()});
    // A dialog without labels still gets one button, which both Return and Escape press.
    if (buttons.empty())
        buttons.push_back({SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                           SdlDialogService::NEUTRAL_BUTTON, SdlDialogService::FALLBACK_LABEL});
    return buttons;
}

}  // namespace

int SdlDialogService::State::ShowOne(const AlertDialog& dialog) {
    std::vector<SDL_MessageBoxButtonData> buttons = ButtonsOf(dialog);
    SDL_MessageBoxData data{};
    // The left-to-right flag makes the order of the array the order on screen.
    data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = Parent;
    data.title = dialog.Title.c_str();
    data.message = dialog.Message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int buttonId = -1;
    // A failed box is logged and gives -1, which Run treats like any other button id, so the
    // callback still gets a result.
    if (ShowBox(&data, &buttonId) < 0) {
        Log::Error(std::string("Message box could not be shown: ") + SDL_GetError());
        return -1;
    }
    return buttonId;
}

void SdlDialogService::State::Run() {
    std::unique_lock lock(Mutex);
    for (;;) {
        // The condition is checked before sleeping, so a wake-up sent while the worker was busy is
        // not lost.
        Wake.wait(lock, [&] { return Stopping || !Queue.empty(); });
        if (Stopping) break;
        Pending next = std::move(Queue.front());
        Queue.pop_front();
        Showing = true;
        // Released while the box is open; otherwise Show and the destructor would block until the
        // player answers.
        lock.unlock();
        int buttonId = ShowOne(next.Dialog);
        lock.lock();
        Showing = false;
        // Target is read again after relocking because the service may have gone meanwhile.
        // Posting under the lock keeps the destructor from finishing, and the world from going
        // after it, halfway through the call.
        if (Target && next.OnResult) {
            DialogResult result = ResultOfButton(buttonId);
            Target->Post([onResult = std::move(next.OnResult), result] { onResult(result); });
        }
    }
    lock.unlock();
#if SDL_VERSION_ATLEAST(2, 0, 16)
    SDL_TLSCleanup();  // SDL keeps per-thread data (its error text) for threads it did not start
#endif
}

SdlDialogService::SdlDialogService(World& world, SDL_Window* parent, BoxFunction show)
    : _state(std::make_shared<State>()) {
    _state->Target = &world;
    _state->Parent = parent;
    _state->ShowBox = show ? std::move(show) : BoxFunction(SDL_ShowMessageBox);
}

SdlDialogService::~SdlDialogService() {
    std::unique_lock lock(_state->Mutex);
    _state->Stopping = true;
    _state->Queue.clear();
    _state->Target = nullptr;
    // Read under the same lock that sets Stopping: if no box is open now, none will be opened, so
    // the join below is short.
    bool showing = _state->Showing;
    lock.unlock();
    _state->Wake.notify_all();
    // No thread exists if nothing was ever shown.
    if (!_state->Worker.joinable()) return;
    // An open box cannot be closed from here; its thread keeps the state alive and ends after it.
    if (showing)
        _state->Worker.detach();
    else
        _state->Worker.join();
}

void SdlDialogService::Show(const AlertDialog& dialog, ResultCallback onResult) {
    std::lock_guard lock(_state->Mutex);
    _state->Queue.push_back({dialog, std::move(onResult)});
    if (!_state->Worker.joinable()) {
        // The thread holds its own reference to the state and not `this`, which may be destroyed
        // before a detached worker ends.
        std::shared_ptr<State> state = _state;
        _state->Worker = std::thread([state] { state->Run(); });
    }
    _state->Wake.notify_one();
}

DialogResult SdlDialogService::ResultOfButton(int buttonId) {
    switch (buttonId) {
        case POSITIVE_BUTTON:
            return DialogResult::Positive;
        case NEGATIVE_BUTTON:
            return DialogResult::Negative;
        // Any other id, such as the -1 from a box that failed, counts as neutral.
        default:
            return DialogResult::Neutral;
    }
}

}  // namespace eng
