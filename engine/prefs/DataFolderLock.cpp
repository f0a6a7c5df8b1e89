#include "engine/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/core/DataFile.h"
#include "engine/prefs/StoreFileSystem.h"

namespace eng {
namespace {

// A lock that gives up after a few tries when the name keeps changing under it.
constexpr int LOCK_ATTEMPTS = 5;

// 0 when taken, EWOULDBLOCK when another process holds it, else the failure.
int TryLock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder, const std::string& fileName,
                               bool makeFolder)
    : _path(folder / fileName) {
    if (makeFolder) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    // The folder itself is locked too: its lock file can be deleted under a running copy, and a
    // second copy would then lock a new file of the same name, but the folder stays the same one.
    // A file system that cannot lock folders leaves the file's lock alone to do it.
    _folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_folderFd >= 0) {
        int failure = TryLock(_folderFd);
        if (failure == EWOULDBLOCK) {
            _state = State::HeldElsewhere;
            return;
        }
        if (failure != 0) {
            ::close(_folderFd);
            _folderFd = -1;
        }
    }
    for (int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt) {
        // Never through a link, never on a pipe: the lock file is a plain file of the folder.
        int openError = 0;
        _fd = OpenDataFile(_path, O_RDWR | O_CREAT, _problem, &openError);
        // A lock file left read-only still takes a lock.
        if (_fd < 0 && (openError == EACCES || openError == EROFS))
            _fd = OpenDataFile(_path, O_RDONLY, _problem);
        if (_fd < 0) return;
        // flock, not fcntl locks: those belong to the process, so a second store in the same
        // process would take them again without noticing, and closing any descriptor of the file
        // drops them.
        int failure = TryLock(_fd);
        if (failure != 0) {
            ::close(_fd);
            _fd = -1;
            if (failure == EWOULDBLOCK)
                _state = State::HeldElsewhere;
            else
                _problem = ErrnoText(failure);
            return;
        }
        // The file may have been removed or replaced between the open and the lock: a lock on a
        // file no longer under the name keeps no other copy out, so it is taken again.
        struct stat locked {};
        struct stat named {};
        if (::fstat(_fd, &locked) == 0 && ::lstat(_path.c_str(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            _problem.clear();
            _state = State::Held;
            return;
        }
        ::close(_fd);
        _fd = -1;
    }
    _problem = "the lock file keeps changing";
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
    if (_folderFd >= 0) ::close(_folderFd);
}

}  // namespace eng
