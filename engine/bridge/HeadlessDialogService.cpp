/*
 * Keeps open dialogs in a mutex-guarded stack: Show pushes one, and Answer pops the newest and
 * posts its callback to the world.
 */
#include "engine/bridge/HeadlessDialogService.h"

#include "engine/core/World.h"

namespace eng {

HeadlessDialogService::HeadlessDialogService(World& world) : _world(world) {}

void HeadlessDialogService::Show(const AlertDialog& dialog, ResultCallback onResult) {
    std::lock_guard lock(_mutex);
    _open.push_back({dialog, std::move(onResult)});
}

std::optional<AlertDialog> HeadlessDialogService::Current() const {
    std::lock_guard lock(_mutex);
    if (_open.empty()) return std::nullopt;
    return _open.back().Dialog;
}

size_t HeadlessDialogService::OpenCount() const {
    std::lock_guard lock(_mutex);
    return _open.size();
}

bool HeadlessDialogService::Answer(DialogResult result) {
    ResultCallback onResult;
    {
        std::lock_guard lock(_mutex);
        if (_open.empty()) return false;
        onResult = std::move(_open.back().OnResult);
        _open.pop_back();
    }
    // Posted after the lock is released, so _mutex is not held while calling into the world. A
    // dialog without a callback still counts as answered.
    if (onResult) _world.Post([onResult = std::move(onResult), result] { onResult(result); });
    return true;
}

}  // namespace eng
