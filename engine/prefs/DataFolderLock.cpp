#include "engine/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/prefs/StoreFileSystem.h"

namespace eng {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder, const std::string& fileName)
    : _path(folder / fileName) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    _fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file left read-only still takes a lock.
    if (_fd < 0 && (errno == EACCES || errno == EROFS)) _fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (_fd < 0) {
        _problem = ErrnoText(errno);
        return;
    }
    // flock, not fcntl locks: those belong to the process, so a second store in the same process
    // would take them again without noticing, and closing any descriptor of the file drops them.
    while (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int failure = errno;
        ::close(_fd);
        _fd = -1;
        if (failure == EWOULDBLOCK) {
            _state = State::HeldElsewhere;
        } else {
            _problem = ErrnoText(failure);
        }
        return;
    }
    _state = State::Held;
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace eng
