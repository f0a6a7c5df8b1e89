/*
 * Reads and replaces small files through POSIX calls, accepting regular files only. ReadDataFile
 * looks at the name first, then opens it with OpenDataFile and reads up to a limit.
 * ReplaceDataFile writes a temp file and renames it over the target, so a failure before the
 * rename leaves the old content in place. Failures come back as text in the caller's error string,
 * and FileDescriptor closes what an early return leaves open.
 */
#include "engine/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace eng {

FileDescriptor::~FileDescriptor() {
    if (Fd >= 0) ::close(Fd);
}

namespace {

std::string NotRegular(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
    if (S_ISLNK(info.st_mode)) return "it is a link, which is not followed";
    return "it is not a regular file";
}

// A write may take only part of the bytes, so this loops from where the last one stopped. On
// false, errno holds the cause for the caller.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // A write of 0 bytes sets no errno, so one is given here; otherwise the caller would
            // report a stale cause.
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int OpenDataFile(const std::filesystem::path& path, int flags, std::string& error, int* errorNumber) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errorNumber) *errorNumber = errno;
        error = errno == ELOOP ? "it is a link, which is not followed" : std::strerror(errno);
        return -1;
    }
    struct stat info {};
    // Checks the open descriptor, not the path, so the file examined is the one that will be read
    // even if the name changes meanwhile. Failures from here on leave errorNumber untouched.
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        error = NotRegular(info);
        ::close(fd);
        return -1;
    }
    // Reads and writes of a regular file wait for the disk as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::optional<std::string> ReadDataFile(const std::filesystem::path& path, std::string& error,
                                        std::size_t maxBytes) {
    error.clear();
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist; that
        // counts as missing, not as an error.
        if (errno != ENOENT && errno != ENOTDIR) error = std::strerror(errno);
        return std::nullopt;
    }
    FileDescriptor file;
    int openError = 0;
    file.Fd = OpenDataFile(path, O_RDONLY, error, &openError);
    if (file.Fd < 0) {
        // Gone between the two looks: as if it had never been there.
        if (openError == ENOENT) error.clear();
        return std::nullopt;
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        ssize_t got = ::read(file.Fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // Exactly maxBytes is accepted. The test follows the append, so the string can pass the
        // limit by at most one buffer before the read is given up.
        if (bytes.size() > maxBytes) {
            error = "it is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
    }
}

bool ReplaceDataFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = NotRegular(info) + "; left as it is";
        return false;
    }
    std::filesystem::path temp = path;
    temp += ".tmp";
    // Whatever a crash or someone else left under the temp name goes; unlink removes a link, never
    // what it points to.
    ::unlink(temp.c_str());
    FileDescriptor file;
    do {
        // O_EXCL makes the open fail if the name has been taken again since the unlink.
        file.Fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    } while (file.Fd < 0 && errno == EINTR);
    if (file.Fd < 0) {
        error = "creating " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    bool ok = WriteAll(file.Fd, text) && ::fsync(file.Fd) == 0;
    // Saved now because the close and unlink below may overwrite errno.
    int cause = ok ? 0 : errno;
    // Taken out of the guard so that the result of close can be checked and the destructor does
    // not close it a second time.
    int fd = std::exchange(file.Fd, -1);
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        error = "writing " + path.string() + ": " + std::strerror(cause);
        ::unlink(temp.c_str());
        return false;
    }
    const std::filesystem::path folder = path.parent_path();
    // A bare file name has an empty parent path, which stands for the current folder. The new file
    // is already in place, so failing to open the folder does not fail the call.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // Some file systems cannot sync a folder; the rename is as durable as it gets there.
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace eng
