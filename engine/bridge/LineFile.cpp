#include "engine/bridge/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/DataFile.h"

namespace eng {
namespace {

// Whether the last byte of a file (open for reading too) `size` bytes long is a line break.
bool EndsWithBreak(int fd, off_t size) {
    if (size <= 0) return true;
    char last = 0;
    return ::pread(fd, &last, 1, size - 1) == 1 && last == '\n';
}

}  // namespace

bool AppendWholeLine(const std::filesystem::path& path, const std::string& line, std::string& error,
                     const WriteCall& write) {
    FileDescriptor fd;
    // A pipe or a link put under the name is neither waited on nor written through.
    fd.Fd = OpenDataFile(path, O_RDWR | O_APPEND | O_CREAT, error);
    if (fd.Fd < 0) return false;
    struct stat info {};
    if (::fstat(fd.Fd, &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    off_t before = info.st_size;
    // The break and the line go out together: one call, so no other line can fall between them.
    std::string text = EndsWithBreak(fd.Fd, before) ? line : "\n" + line;
    ssize_t written =
        write ? write(fd.Fd, text.data(), text.size()) : ::write(fd.Fd, text.data(), text.size());
    if (written == static_cast<ssize_t>(text.size())) return true;
    int cause = written < 0 ? errno : ENOSPC;
    // Whatever part of the line went in is taken out again. Should even that fail, the next line
    // still starts on a fresh line (see above).
    if (written > 0 && ::ftruncate(fd.Fd, before) != 0) {
        error = std::string(std::strerror(cause)) + "; a cut line is left: " + std::strerror(errno);
        return false;
    }
    error = std::strerror(cause);
    return false;
}

std::filesystem::path OlderPart(const std::filesystem::path& path) {
    std::filesystem::path older = path;
    older += ".1";
    return older;
}

bool RollOverWhenFull(const std::filesystem::path& path, std::size_t incoming, std::size_t maxBytes,
                      std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || info.st_size == 0) return true;  // nothing to move yet
    if (std::uint64_t(info.st_size) + incoming <= maxBytes) return true;
    // One rename: a reader sees the whole old file under one name or the other, never half of it.
    if (std::rename(path.c_str(), OlderPart(path).c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace eng
