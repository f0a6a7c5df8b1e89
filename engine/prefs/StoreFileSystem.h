#pragma once
// The file operations the preference store makes, behind one seam, so that tests can put a file
// system there that loses power at any step. Every operation returns 0 or an errno value.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct StoreFileInfo {
    enum class Kind { Missing, Regular, Link, Other };
    Kind Type = Kind::Missing;
    std::uint64_t Size = 0;
};

class StoreFile {
public:
    virtual ~StoreFile() = default;
    // A short count is not an error; *count is 0 at the end of the file.
    virtual int Read(char* buffer, std::size_t size, std::size_t* count) = 0;
    virtual int Write(const char* data, std::size_t size, std::size_t* count) = 0;
    // Makes the data written so far durable.
    virtual int Sync() = 0;
    virtual int Info(StoreFileInfo* info) = 0;
    // Destruction closes too, ignoring the result.
    virtual int Close() = 0;
};

class StoreFileSystem {
public:
    virtual ~StoreFileSystem() = default;

    // Never follows a link (ELOOP) and never waits for a writer when a pipe sits under the name.
    virtual int OpenForReading(const std::filesystem::path& path, std::unique_ptr<StoreFile>* file) = 0;
    // Write-only and new: EEXIST when anything, a link too, is under the name already.
    virtual int Create(const std::filesystem::path& path, std::unique_ptr<StoreFile>* file) = 0;
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual int Link(const std::filesystem::path& existing, const std::filesystem::path& name) = 0;
    virtual int Unlink(const std::filesystem::path& path) = 0;
    // Makes the creations, renames and removals in the folder durable.
    virtual int SyncFolder(const std::filesystem::path& folder) = 0;
    virtual int CreateFolders(const std::filesystem::path& folder) = 0;
    // Does not follow a link: a link is reported as Kind::Link.
    virtual int Status(const std::filesystem::path& path, StoreFileInfo* info) = 0;
    virtual int ReadLink(const std::filesystem::path& path, std::filesystem::path* target) = 0;
    // The names in a folder, without "." and "..".
    virtual int List(const std::filesystem::path& folder, std::vector<std::string>* names) = 0;

    // The real one, shared by every store.
    static std::shared_ptr<StoreFileSystem> Posix();
};

// The text of an errno value, for log lines.
std::string ErrnoText(int error);

}  // namespace eng
