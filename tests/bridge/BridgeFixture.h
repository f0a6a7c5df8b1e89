#pragma once
// A headless world with its own data folder, for the bridge and service tests.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "tests/support/TempFolder.h"

namespace bridge_support {

using TempFolder = test_support::TempFolder;

// A disk with room for `room` more bytes: a write takes what fits and reports how much, as write(2)
// does, and fails with ENOSPC once nothing fits.
struct TinyDisk {
    size_t room;
    ssize_t operator()(int fd, const void* data, size_t size) {
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        size_t n = std::min(size, room);
        room -= n;
        return ::write(fd, data, n);
    }
};

class BridgeTest : public ::testing::Test {
protected:
    BridgeTest() : _platform(_folder.Path().string()), _world(std::make_unique<eng::World>(&_platform)) {}

    eng::World& GetWorld() { return *_world; }
    eng::HeadlessPlatform& Platform() { return _platform; }
    const std::filesystem::path& DataFolder() const { return _folder.Path(); }
    void Frame(int frames = 1) { _platform.Step(*_world, frames); }
    void DestroyWorld() { _world.reset(); }

    // Runs frames until `done` holds, for results that come from another thread; false after two seconds
    // of wall time, so a lost result fails the test instead of hanging it.
    bool FramesUntil(const std::function<bool()>& done) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    TempFolder _folder;
    eng::HeadlessPlatform _platform;
    std::unique_ptr<eng::World> _world;
};

}  // namespace bridge_support
