#pragma once
// Files the game keeps in its data folder, opened so that nothing put under their names (a link to
// somewhere else, a pipe, a device, a folder) is followed, waited on or written over.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// Closes a file descriptor when it goes out of scope (-1 holds none).
struct FileDescriptor {
    int Fd = -1;
    FileDescriptor() = default;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();
};

// Opens `path` with `flags` (O_RDONLY, O_RDWR | O_APPEND | O_CREAT, ...) without following a link
// and without waiting for a writer on a pipe; anything but a regular file is refused. The
// descriptor, or -1 with the reason in `error` (and the errno value of a failed open in `errorNumber`).
int OpenDataFile(const std::filesystem::path& path, int flags, std::string& error,
                 int* errorNumber = nullptr);

// The whole of a regular file of at most `maxBytes`. Empty with `error` empty when nothing is
// there; empty with the reason when it cannot be read or is something else.
std::optional<std::string> ReadDataFile(const std::filesystem::path& path, std::string& error,
                                        std::size_t maxBytes = 1u << 20);

// Replaces `path` whole: a temp file made fresh beside it (a stale one removed first), synced,
// renamed over it, the folder synced. Refused when something other than a regular file is under
// the name, which is left as it is.
bool ReplaceDataFile(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace eng
