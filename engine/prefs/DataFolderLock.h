#pragma once
// One copy of an app per data folder: an exclusive lock on a file in the folder, held for the
// whole run. Two copies on one folder would each write their own progress over the other's.

#include <filesystem>
#include <string>

namespace eng {

class DataFolderLock {
public:
    // The app names its own lock file; copies of it must agree on the name.
    static constexpr const char* DEFAULT_FILE_NAME = "data.lock";

    enum class State {
        Held,
        // Another process holds it: that copy of the game is running on this folder.
        HeldElsewhere,
        // No lock could be had here (the folder cannot be made, the file system has no locks);
        // the game plays on without one.
        Unavailable,
    };

    // Tries once and never waits. Makes the folder when it is missing, unless told not to. The
    // lock goes with the object, or with the process however it ends. Both the folder and the file
    // are locked, and the file is checked to be the one still under its name once locked.
    explicit DataFolderLock(const std::filesystem::path& folder,
                            const std::string& fileName = DEFAULT_FILE_NAME, bool makeFolder = true);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State GetState() const { return _state; }
    const std::filesystem::path& FilePath() const { return _path; }
    // Why the lock is unavailable, empty otherwise.
    const std::string& Problem() const { return _problem; }

private:
    std::filesystem::path _path;
    int _fd = -1;
    int _folderFd = -1;
    State _state = State::Unavailable;
    std::string _problem;
};

}  // namespace eng
