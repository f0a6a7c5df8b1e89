/*
 * Puts a small set of file operations on top of POSIX calls, so that a store can read, write,
 * sync, rename and list files through an interface. Opening or creating a path hands back a file
 * object that owns its descriptor. Failures come back as errno numbers, with 0 for success, and
 * ErrnoText turns such a number into words. Results travel through the pointer arguments and count
 * only when the return value is 0.
 */
#include "engine/prefs/StoreFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Link can come only from Status, which uses lstat; fstat on an open descriptor sees the file
// itself.
StoreFileInfo::Kind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return StoreFileInfo::Kind::Regular;
    if (S_ISLNK(mode)) return StoreFileInfo::Kind::Link;
    return StoreFileInfo::Kind::Other;
}

class PosixFile final : public StoreFile {
public:
    explicit PosixFile(int fd) : _fd(fd) {}
    // Covers early exits where Close was not called; after Close the descriptor is -1, so it is
    // not closed twice.
    ~PosixFile() override {
        if (_fd >= 0) ::close(_fd);
    }

    // A signal that interrupts the call just restarts it. Success with a count of 0 for a nonzero
    // size means the end of the file.
    int Read(char* buffer, std::size_t size, std::size_t* count) override {
        for (;;) {
            ssize_t got = ::read(_fd, buffer, size);
            if (got >= 0) {
                *count = static_cast<std::size_t>(got);
                return 0;
            }
            if (errno != EINTR) return errno;
        }
    }
    // May take fewer bytes than asked: if 100 are offered and 60 written, the count is 60 and the
    // caller must send the other 40.
    int Write(const char* data, std::size_t size, std::size_t* count) override {
        for (;;) {
            ssize_t written = ::write(_fd, data, size);
            if (written >= 0) {
                *count = static_cast<std::size_t>(written);
                return 0;
            }
            if (errno != EINTR) return errno;
        }
    }
    int Sync() override { return ::fsync(_fd) == 0 ? 0 : errno; }
    int Info(StoreFileInfo* info) override {
        struct stat status {};
        if (::fstat(_fd, &status) != 0) return errno;
        info->Type = KindOf(status.st_mode);
        info->Size = static_cast<std::uint64_t>(status.st_size);
        return 0;
    }
    int Close() override {
        // The descriptor is given up even when close fails, since retrying could close a number
        // already reused elsewhere.
        int result = ::close(_fd);
        _fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int _fd;
};

class PosixFileSystem final : public StoreFileSystem {
public:
    int OpenForReading(const fs::path& path, std::unique_ptr<StoreFile>* file) override {
        // O_NONBLOCK keeps the open from hanging on a pipe with no writer. O_NOFOLLOW refuses a
        // link as the last part of the path only; links among the parent folders are still
        // followed.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) return errno;
        *file = std::make_unique<PosixFile>(fd);
        return 0;
    }
    int Create(const fs::path& path, std::unique_ptr<StoreFile>* file) override {
        // O_EXCL makes this fail with EEXIST when the name is taken, so an existing file is never
        // truncated.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return errno;
        *file = std::make_unique<PosixFile>(fd);
        return 0;
    }
    // Replaces an existing file at the new name in one step, whereas Link fails if its new name
    // exists.
    int Rename(const fs::path& from, const fs::path& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    int Link(const fs::path& existing, const fs::path& name) override {
        return ::link(existing.c_str(), name.c_str()) == 0 ? 0 : errno;
    }
    int Unlink(const fs::path& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
    int SyncFolder(const fs::path& folder) override {
        int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        // The result is saved before close, which may change errno.
        int result = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        // Some file systems cannot sync a folder; their renames are as durable as they get.
        return result == EINVAL ? 0 : result;
    }
    int CreateFolders(const fs::path& folder) override {
        std::error_code error;
        fs::create_directories(folder, error);
        return error ? error.value() : 0;
    }
    int Status(const fs::path& path, StoreFileInfo* info) override {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            info->Type = StoreFileInfo::Kind::Missing;
            info->Size = 0;
            // A missing path is an answer, not a failure: it gives 0 with Kind::Missing. Other
            // errors also set Missing, so check the return value first.
            return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
        }
        info->Type = KindOf(status.st_mode);
        info->Size = static_cast<std::uint64_t>(status.st_size);
        return 0;
    }
    int ReadLink(const fs::path& path, fs::path* target) override {
        std::vector<char> buffer(256);
        for (;;) {
            ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
            if (length < 0) return errno;
            // readlink cuts a long target silently, so a full buffer may be incomplete. A 256-byte
            // target fills the first buffer and is read again with 512.
            if (static_cast<std::size_t>(length) < buffer.size()) {
                *target = fs::path(std::string(buffer.data(), static_cast<std::size_t>(length)));
                return 0;
            }
            if (buffer.size() >= 65536) return ENAMETOOLONG;
            buffer.resize(buffer.size() * 2);
        }
    }
    int List(const fs::path& folder, std::vector<std::string>* names) override {
        std::error_code error;
        fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
        if (error) return error.value();
        names->clear();
        for (fs::directory_iterator end; entries != end; entries.increment(error)) {
            if (error) return error.value();
            names->push_back(entries->path().filename().string());
        }
        // A failed increment turns the iterator into the end one, so the loop stops and the error
        // is reported here.
        return error ? error.value() : 0;
    }
};

}  // namespace

std::shared_ptr<StoreFileSystem> StoreFileSystem::Posix() {
    static const std::shared_ptr<StoreFileSystem> posix = std::make_shared<PosixFileSystem>();
    return posix;
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace eng
