#pragma once
// Appending whole lines to a log-like file (the analytics events), so that a reader never meets a
// line cut in two, even after a full disk.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/types.h>

namespace eng {

// The one system call that puts bytes into the file, replaceable so tests can make it fail or fall
// short the way a full disk does. Same contract as write(2).
using WriteCall = std::function<ssize_t(int fd, const void* data, size_t size)>;

// Appends `line` (which must end with '\n') in a single write. If the file does not end with a
// line break (a line cut short before), a break is put first, so the new line starts on a line of
// its own. A short or failed write is cut back to where the file ended before, so what it holds is
// always whole lines. False, with the reason in `error`, when the line was not written.
bool AppendWholeLine(const std::filesystem::path& path, const std::string& line, std::string& error,
                     const WriteCall& write = {});

// The name the older part of a rolled-over line file goes by: "<name>.1".
std::filesystem::path OlderPart(const std::filesystem::path& path);

// Keeps a line file within `maxBytes`: when `incoming` more bytes would take it past, the file
// becomes OlderPart(path), replacing the one before, so the next line starts a new file and the
// two together never hold much more than twice the bound. A line longer than the bound still goes
// into a file of its own. False, with the reason, when the file could not be moved; it is left as
// it is, so the next line is appended to it and nothing is lost.
bool RollOverWhenFull(const std::filesystem::path& path, std::size_t incoming, std::size_t maxBytes,
                      std::string& error);

}  // namespace eng
