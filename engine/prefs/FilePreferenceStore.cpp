#include "engine/prefs/FilePreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceFile.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Appended piece by piece: GCC 12 at -O3 reports a false overlap (-Wrestrict) on "'" + std::string.
std::string Quoted(const fs::path& path) {
    const std::string name = path.string();
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '\'';
    quoted += name;
    quoted += '\'';
    return quoted;
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Closes on every path out, so an early return cannot leak the descriptor.
class FileHandle {
public:
    explicit FileHandle(int fd) : _fd(fd) {}
    ~FileHandle() {
        if (_fd >= 0) ::close(_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return _fd; }
    bool IsOpen() const { return _fd >= 0; }
    // Returns errno of a failed close, 0 on success.
    int Close() {
        int result = ::close(_fd);
        _fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int _fd;
};

int WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(written);
    }
    return 0;
}

// Writes a whole new file under path and syncs it; returns errno with the failed step in *step.
int WriteSyncedFile(const fs::path& path, const std::string& text, const char** step) {
    FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.IsOpen()) {
        *step = "creating";
        return errno;
    }
    if (int error = WriteAll(file.Get(), text)) {
        *step = "writing";
        return error;
    }
    if (::fsync(file.Get()) != 0) {
        *step = "syncing";
        return errno;
    }
    if (int error = file.Close()) {
        *step = "closing";
        return error;
    }
    return 0;
}

// Makes the renames in the folder durable too.
int SyncFolder(const fs::path& folder) {
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.IsOpen()) return errno;
    // Some file systems cannot sync a folder; their renames are as durable as they get.
    if (::fsync(dir.Get()) != 0 && errno != EINVAL) return errno;
    return 0;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path folder, std::string fileName)
    : _folder(std::move(folder)), _path(_folder / fileName) {
    Load();
}

fs::path FilePreferenceStore::BackupPath() const {
    return WithSuffix(_path, ".bak");
}

void FilePreferenceStore::Load() {
    std::error_code error;
    fs::create_directories(_folder, error);
    if (error)
        Log::Error("Could not create the preferences folder " + Quoted(_folder) + ": " + error.message());

    ReadResult file = ReadFile(_path);
    if (file.Status == ReadStatus::Good) {
        _values = std::move(file.Values);
        _source = Source::File;
        _fileIsGood = true;
        _fileText = FormatPreferenceFile(_values);
        return;
    }
    std::string fileProblem = SetAside(file, _path, "file");

    fs::path backupPath = BackupPath();
    ReadResult backup = ReadFile(backupPath);
    if (backup.Status == ReadStatus::Good) {
        _values = std::move(backup.Values);
        _source = Source::Backup;
        // The next flush puts a good file back under the real name.
        _dirty = true;
        if (fileProblem.empty())
            Log::Info("Preferences file " + Quoted(_path) + " is missing; using the backup " +
                      Quoted(backupPath));
        else
            Log::Error(fileProblem + "; using the backup " + Quoted(backupPath));
        return;
    }

    _dirty = file.Status != ReadStatus::Missing;
    if (!fileProblem.empty()) Log::Error(fileProblem + "; using the defaults");
    std::string backupProblem = SetAside(backup, backupPath, "backup");
    if (!backupProblem.empty()) Log::Error(backupProblem);
}

// A file we cannot use is renamed, never deleted, so the player's data can still be rescued by
// hand. Returns the log text, empty when the file was simply missing.
std::string FilePreferenceStore::SetAside(const ReadResult& result, const fs::path& path, const char* role) {
    if (result.Status == ReadStatus::Missing || result.Status == ReadStatus::Good) return {};
    std::string text = "Preferences " + std::string(role) + " " + Quoted(path) + " " + result.Error;
    std::string moveError;
    fs::path movedTo = MoveAside(path, &moveError);
    return text + (movedTo.empty() ? "; could not move it aside (" + moveError + ")"
                                   : "; moved it to " + Quoted(movedTo));
}

FilePreferenceStore::ReadResult FilePreferenceStore::ReadFile(const fs::path& path) {
    ReadResult result;
    // Non-blocking, so a pipe left under the name cannot hang the game at start.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.IsOpen()) {
        if (errno == ENOENT || errno == ENOTDIR) return result;
        result.Status = ReadStatus::Unreadable;
        result.Error = "cannot be opened: " + ErrnoText(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        result.Status = ReadStatus::Unreadable;
        result.Error = "cannot be read: " + ErrnoText(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.Status = ReadStatus::Unreadable;
        result.Error = "is not a regular file";
        return result;
    }
    if (static_cast<std::size_t>(info.st_size) > MAX_FILE_BYTES) {
        result.Status = ReadStatus::Bad;
        result.Error = "is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        return result;
    }

    std::string bytes;
    char buffer[8192];
    for (;;) {
        ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            result.Status = ReadStatus::Unreadable;
            result.Error = "cannot be read: " + ErrnoText(errno);
            return result;
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<size_t>(count));
        if (bytes.size() > MAX_FILE_BYTES) {
            result.Status = ReadStatus::Bad;
            result.Error = "is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
            return result;
        }
    }

    std::string parseError;
    if (auto values = ParsePreferenceFile(bytes, &parseError)) {
        result.Status = ReadStatus::Good;
        result.Values = std::move(*values);
    } else {
        result.Status = ReadStatus::Bad;
        result.Error = "is " + parseError;
    }
    return result;
}

fs::path FilePreferenceStore::MoveAside(const fs::path& path, std::string* error) {
    for (int n = 1;; ++n) {
        fs::path target = WithSuffix(path, ".corrupt-" + std::to_string(n));
        struct stat info {};
        if (::lstat(target.c_str(), &info) == 0) continue;
        if (::rename(path.c_str(), target.c_str()) != 0) {
            *error = ErrnoText(errno);
            return {};
        }
        return target;
    }
}

int FilePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return _values.GetInt(key, defaultValue);
}

void FilePreferenceStore::SetInt(const std::string& key, int value) {
    if (_values.SetInt(key, value)) _dirty = true;
}

std::string FilePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return _values.GetString(key, defaultValue);
}

void FilePreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (_values.SetString(key, value)) _dirty = true;
}

bool FilePreferenceStore::HasKey(const std::string& key) const {
    return _values.HasKey(key);
}

void FilePreferenceStore::DeleteKey(const std::string& key) {
    if (_values.DeleteKey(key)) _dirty = true;
}

nlohmann::json FilePreferenceStore::Snapshot() const {
    return _values.ToJson();
}

bool FilePreferenceStore::Flush() {
    if (!_dirty) return true;
    if (!Write()) return false;
    _dirty = false;
    return true;
}

bool FilePreferenceStore::Write() {
    std::string text = FormatPreferenceFile(_values);
    fs::path temp = WithSuffix(_path, ".tmp");
    auto fail = [&](const std::string& what, int error) {
        ::unlink(temp.c_str());
        Log::Error("Could not save preferences to " + Quoted(_path) + ": " + what +
                   " failed: " + ErrnoText(error));
        return false;
    };

    const char* step = "";
    if (int error = WriteSyncedFile(temp, text, &step))
        return fail(std::string(step) + " " + Quoted(temp), error);

    if (_fileIsGood) RefreshBackup();

    if (::rename(temp.c_str(), _path.c_str()) != 0) return fail("renaming " + Quoted(temp), errno);
    _fileIsGood = true;
    _fileText = std::move(text);

    if (int error = SyncFolder(_folder)) {
        Log::Error("Could not save preferences to " + Quoted(_path) +
                   ": syncing the folder failed: " + ErrnoText(error));
        return false;
    }
    return true;
}

// The current file becomes the backup before it is replaced. A second name for the same inode
// costs no copy, and the backup is swapped in by rename, so it is always whole as well.
void FilePreferenceStore::RefreshBackup() {
    fs::path backup = BackupPath();
    fs::path backupTemp = WithSuffix(backup, ".tmp");
    ::unlink(backupTemp.c_str());
    if (::link(_path.c_str(), backupTemp.c_str()) != 0) {
        int linkError = errno;
        if (linkError == ENOENT) return;
        // File systems without hard links get a copy of the text we know is in the file.
        const char* step = "";
        if (int error = WriteSyncedFile(backupTemp, _fileText, &step)) {
            ::unlink(backupTemp.c_str());
            Log::Error("Could not keep a preferences backup " + Quoted(backup) + ": " + step +
                       " failed: " + ErrnoText(error));
            return;
        }
    }
    if (::rename(backupTemp.c_str(), backup.c_str()) != 0) {
        int error = errno;
        ::unlink(backupTemp.c_str());
        Log::Error("Could not keep a preferences backup " + Quoted(backup) + ": " + ErrnoText(error));
    }
}

}  // namespace eng
