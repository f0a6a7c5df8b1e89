#include "engine/prefs/FilePreferenceStore.h"

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Ignored keys are logged one a line, up to this many; the rest are counted.
constexpr std::size_t MAX_IGNORED_LINES = 10;
// Link chains longer than this are a loop; the kernel gives up at 40 too.
constexpr int MAX_LINK_HOPS = 40;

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

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// A key as it can be shown in one log line: quoted, escaped and cut short.
std::string ShownKey(const std::string& key) {
    static constexpr std::size_t SHOWN = 64;
    std::string shown = key.size() > SHOWN ? key.substr(0, SHOWN) + "..." : key;
    return nlohmann::json(shown).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

std::string Sentence(const std::string& text) {
    if (text.empty()) return text;
    std::string result = text;
    if (result.back() != '.') result += '.';
    return result;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path folder, std::string fileName,
                                         std::shared_ptr<StoreFileSystem> files)
    : _files(files ? std::move(files) : StoreFileSystem::Posix()),
      _folder(std::move(folder)),
      _path(_folder / fileName) {
    Load();
}

fs::path FilePreferenceStore::BackupPath() const {
    return WithSuffix(_target, ".bak");
}

void FilePreferenceStore::SetNoticeHandler(std::function<void(const std::string&)> handler) {
    _noticeHandler = std::move(handler);
    if (!_noticeHandler) return;
    std::vector<std::string> pending = std::move(_pendingNotices);
    _pendingNotices.clear();
    for (const auto& text : pending) _noticeHandler(text);
}

void FilePreferenceStore::Notify(const std::string& text) {
    if (_noticeHandler)
        _noticeHandler(text);
    else
        _pendingNotices.push_back(text);
}

fs::path FilePreferenceStore::ResolveTarget(const fs::path& path, StoreFileSystem& files) {
    fs::path current = path;
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        StoreFileInfo info;
        if (files.Status(current, &info) != 0 || info.Type != StoreFileInfo::Kind::Link) return current;
        fs::path target;
        if (files.ReadLink(current, &target) != 0) return current;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current;
}

void FilePreferenceStore::Load() {
    if (int error = _files->CreateFolders(_folder)) {
        _folderMissing = true;
        Log::Error("Could not create the preferences folder " + Quoted(_folder) + ": " + ErrnoText(error) +
                   "; playing on without saving");
        Notify("Your progress cannot be saved: the folder " + _folder.string() + " cannot be created (" +
               ErrnoText(error) + ").");
    }
    _target = ResolveTarget(_path, *_files);
    const fs::path backupPath = BackupPath();

    ReadResult file = ReadFile(_target);
    if (file.Status == ReadStatus::Good) {
        LogIgnored(file, _target);
        _values = std::move(file.Values);
        _source = Source::File;
        _fileIsGood = true;
        _fileText = FormatPreferenceFile(_values);
        return;
    }

    // A copy that cannot be read may be the player's newest data: it stays where it is, and
    // nothing is written this run, since a flush would replace it or push it out of the backup.
    auto playFromMemory = [&](const std::string& what, const ReadResult& unread, const char* using_) {
        const std::string& error = unread.Error;
        const std::string& reason = unread.Reason;
        _readOnly = true;
        Log::Error("Preferences " + what + " " + error + " (tried " + std::to_string(READ_ATTEMPTS) +
                   " times); it is left as it is, the game plays on " + using_ +
                   " and saves nothing this run");
        Notify("Your saved data cannot be read (" + reason +
               "). The game plays on without saving, so nothing is written over it.");
    };
    auto useBackup = [&](ReadResult& backup) {
        LogIgnored(backup, backupPath);
        _values = std::move(backup.Values);
        _source = Source::Backup;
    };

    if (file.Status == ReadStatus::Unreadable) {
        ReadResult backup = ReadFile(backupPath);
        if (backup.Status == ReadStatus::Good) {
            useBackup(backup);
            playFromMemory("file " + Quoted(_target), file, "from the backup");
        } else {
            playFromMemory("file " + Quoted(_target), file, "from the defaults");
            std::string backupProblem = SetAside(backup, backupPath, "backup");
            if (!backupProblem.empty()) Log::Error(backupProblem);
        }
        return;
    }

    // Something under the name that is not a save of ours to move (a folder, a pipe, a device, a
    // damaged file that a link leads to outside the folder) stays exactly as it is, and so nothing
    // is written this run: a save would replace it.
    if (file.Status == ReadStatus::Foreign || (file.Status == ReadStatus::Bad && !InFolder(_target))) {
        _readOnly = true;
        ReadResult backup = ReadFile(backupPath);
        if (backup.Status == ReadStatus::Good) useBackup(backup);
        Log::Error("Preferences file " + Quoted(_target) + " " + file.Error +
                   "; it is left as it is, the game plays on " +
                   (_source == Source::Backup ? "from the backup" : "from the defaults") +
                   " and saves nothing this run");
        Notify("Your saved data " + _target.string() + " is not a save file the game can use (" + file.Error +
               "). It is left as it is and the game plays on " +
               (_source == Source::Backup ? "from its backup" : "afresh") + ", without saving.");
        return;
    }

    fs::path keptAt;
    std::string fileProblem = SetAside(file, _target, "file", &keptAt);
    // A damaged file that could not be moved aside is never written over: it may still be rescued.
    if (!fileProblem.empty() && keptAt.empty()) _readOnly = true;
    ReadResult backup = ReadFile(backupPath);
    if (backup.Status == ReadStatus::Good) {
        useBackup(backup);
        // The next flush puts a good file back under the real name.
        _dirty = true;
        if (fileProblem.empty()) {
            Log::Info("Preferences file " + Quoted(_target) + " is missing; using the backup " +
                      Quoted(backupPath));
        } else {
            Log::Error(fileProblem + "; using the backup " + Quoted(backupPath));
            Notify("Your saved data was damaged and has been restored from its backup, one save behind. " +
                   DamagedKept(keptAt));
        }
        return;
    }
    if (!fileProblem.empty()) Log::Error(fileProblem + "; using the defaults");
    if (backup.Status == ReadStatus::Unreadable) {
        // Its notice says what matters now: nothing is saved this run.
        playFromMemory("backup " + Quoted(backupPath), backup, "from the defaults");
        return;
    }
    if (!fileProblem.empty())
        Notify("Your saved data was damaged and the game has started afresh. " + DamagedKept(keptAt));
    _dirty = file.Status != ReadStatus::Missing;
    std::string backupProblem = SetAside(backup, backupPath, "backup");
    if (!backupProblem.empty()) Log::Error(backupProblem);
}

std::string FilePreferenceStore::DamagedKept(const fs::path& keptAt) const {
    return keptAt.empty() ? "The damaged file could not be moved aside and is left at " + _target.string() +
                                ", so nothing is saved this run."
                          : "The damaged file is kept as " + keptAt.string() + ".";
}

bool FilePreferenceStore::InFolder(const fs::path& path) const {
    return path.parent_path() == _path.parent_path();
}

void FilePreferenceStore::LogIgnored(const ReadResult& result, const fs::path& path) const {
    for (std::size_t i = 0; i < result.Ignored.size() && i < MAX_IGNORED_LINES; ++i) {
        const IgnoredPreference& ignored = result.Ignored[i];
        Log::Error("Preferences file " + Quoted(path) + ": key " + ShownKey(ignored.Key) + " holds " +
                   ignored.Held +
                   ", not a 32-bit integer or a text; it is ignored and the game's default used");
    }
    if (result.Ignored.size() > MAX_IGNORED_LINES)
        Log::Error("Preferences file " + Quoted(path) + ": " +
                   std::to_string(result.Ignored.size() - MAX_IGNORED_LINES) + " more keys ignored");
}

// A file we cannot use is renamed, never deleted, so the player's data can still be rescued by
// hand. Returns the log text, empty when the file was simply missing.
std::string FilePreferenceStore::SetAside(const ReadResult& result, const fs::path& path, const char* role,
                                          fs::path* keptAt) {
    if (result.Status != ReadStatus::Bad && result.Status != ReadStatus::Foreign) return {};
    std::string text = "Preferences " + std::string(role) + " " + Quoted(path) + " " + result.Error;
    // Only a regular file of our own folder is ever moved: anything else is not ours to touch.
    if (result.Status == ReadStatus::Foreign || !InFolder(path)) return text + "; it is left as it is";
    std::string moveError;
    fs::path movedTo = MoveAside(path, &moveError);
    if (keptAt) *keptAt = movedTo;
    return text + (movedTo.empty() ? "; could not move it aside (" + moveError + ")"
                                   : "; moved it to " + Quoted(movedTo));
}

FilePreferenceStore::ReadResult FilePreferenceStore::ReadFile(const fs::path& path) const {
    ReadResult result = ReadFileOnce(path);
    // A failed read says nothing about the data: descriptors run out for a moment, a disk
    // stalls. Only a file read whole can be judged.
    for (int attempt = 1; attempt < READ_ATTEMPTS && result.Status == ReadStatus::Unreadable; ++attempt) {
        std::this_thread::sleep_for(READ_RETRY_PAUSE);
        result = ReadFileOnce(path);
    }
    return result;
}

FilePreferenceStore::ReadResult FilePreferenceStore::ReadFileOnce(const fs::path& path) const {
    ReadResult result;
    StoreFileInfo named;
    if (int error = _files->Status(path, &named)) {
        result.Status = ReadStatus::Unreadable;
        result.Reason = ErrnoText(error);
        result.Error = "cannot be looked at: " + result.Reason;
        return result;
    }
    if (named.Type == StoreFileInfo::Kind::Missing) return result;
    // A link here is one the resolving gave up on (a loop), or a backup's name made a link.
    if (named.Type == StoreFileInfo::Kind::Link) {
        result.Status = ReadStatus::Foreign;
        result.Error = "is a link that leads to no file";
        return result;
    }
    // Not even opened: opening a device can do things of its own.
    if (named.Type == StoreFileInfo::Kind::Other) {
        result.Status = ReadStatus::Foreign;
        result.Error = "is not a regular file";
        return result;
    }
    std::unique_ptr<StoreFile> file;
    if (int error = _files->OpenForReading(path, &file)) {
        if (error == ENOENT || error == ENOTDIR) return result;
        result.Status = ReadStatus::Unreadable;
        result.Reason = ErrnoText(error);
        result.Error = "cannot be opened: " + result.Reason;
        return result;
    }
    StoreFileInfo info;
    if (int error = file->Info(&info)) {
        result.Status = ReadStatus::Unreadable;
        result.Reason = ErrnoText(error);
        result.Error = "cannot be read: " + result.Reason;
        return result;
    }
    // Something else under the name (a folder, a pipe, a device) holds no saved data of ours.
    if (info.Type != StoreFileInfo::Kind::Regular) {
        result.Status = ReadStatus::Foreign;
        result.Error = "is not a regular file";
        return result;
    }
    const std::string tooLarge = "is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
    if (info.Size > MAX_FILE_BYTES) {
        result.Status = ReadStatus::Bad;
        result.Error = tooLarge;
        return result;
    }

    std::string bytes;
    char buffer[8192];
    for (;;) {
        std::size_t count = 0;
        if (int error = file->Read(buffer, sizeof buffer, &count)) {
            result.Status = ReadStatus::Unreadable;
            result.Reason = ErrnoText(error);
            result.Error = "cannot be read: " + result.Reason;
            return result;
        }
        if (count == 0) break;
        bytes.append(buffer, count);
        if (bytes.size() > MAX_FILE_BYTES) {
            result.Status = ReadStatus::Bad;
            result.Error = tooLarge;
            return result;
        }
    }

    std::string parseError;
    if (auto values = ParsePreferenceFile(bytes, &parseError, &result.Ignored)) {
        result.Status = ReadStatus::Good;
        result.Values = std::move(*values);
    } else {
        result.Status = ReadStatus::Bad;
        result.Error = parseError;
    }
    return result;
}

fs::path FilePreferenceStore::MoveAside(const fs::path& path, std::string* error) {
    const fs::path folder = path.parent_path();
    const std::string prefix = path.filename().string() + ".corrupt-";
    // The numbers of the files set aside before, read from the folder's names.
    std::vector<std::pair<long long, std::string>> earlier;
    std::vector<std::string> names;
    if (_files->List(folder, &names) == 0) {
        for (const std::string& name : names) {
            if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 ||
                name.compare(0, prefix.size(), prefix) != 0 ||
                name.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
                continue;
            earlier.emplace_back(std::stoll(name.substr(prefix.size())), name);
        }
    }
    std::sort(earlier.begin(), earlier.end());
    long long n = earlier.empty() ? 1 : earlier.back().first + 1;
    fs::path target;
    for (;; ++n) {
        target = WithSuffix(path, ".corrupt-" + std::to_string(n));
        StoreFileInfo info;
        if (int statusError = _files->Status(target, &info)) {
            *error = ErrnoText(statusError);
            return {};
        }
        if (info.Type == StoreFileInfo::Kind::Missing) break;
    }
    if (int renameError = _files->Rename(path, target)) {
        *error = ErrnoText(renameError);
        return {};
    }
    // They would pile up forever: the oldest go once there are more than a few.
    const std::size_t older = KEPT_DAMAGED_FILES - 1;
    for (std::size_t i = 0; i + older < earlier.size(); ++i) {
        StoreFileInfo info;
        const fs::path old = folder / earlier[i].second;
        if (_files->Status(old, &info) == 0 && info.Type == StoreFileInfo::Kind::Regular &&
            _files->Unlink(old) == 0)
            Log::Info("Removed the oldest damaged preferences file " + Quoted(old));
    }
    return target;
}

template <typename Wanted>
void FilePreferenceStore::WarnKind(const std::string& key, const char* wanted) const {
    const auto& all = _values.All();
    auto found = all.find(ToValidUtf8(key));
    if (found == all.end() || std::holds_alternative<Wanted>(found->second)) return;
    if (!_kindWarned.insert(found->first).second) return;
    Log::Error("Preferences key " + ShownKey(found->first) + " does not hold " + wanted +
               "; it is ignored and the game's default used");
}

int FilePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    WarnKind<int>(key, "an integer");
    return _values.GetInt(key, defaultValue);
}

void FilePreferenceStore::SetInt(const std::string& key, int value) {
    if (_values.SetInt(key, value)) _dirty = true;
}

std::string FilePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    WarnKind<std::string>(key, "a text");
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
    if (_readOnly) return false;
    if (!_dirty) return true;
    if (!Write()) return false;
    _dirty = false;
    _lastFailure.clear();
    return true;
}

bool FilePreferenceStore::FailSave(const std::string& what, const std::string& reason) {
    std::string message = "Could not save preferences to " + Quoted(_target) + ": " + what;
    // A failure that repeats at every flush is said once; the notice once a run.
    if (message != _lastFailure && !_folderMissing) Log::Error(message);
    _lastFailure = message;
    if (!_saveNoticeGiven && !_folderMissing) {
        _saveNoticeGiven = true;
        Notify("Your progress cannot be saved: " + Sentence(reason));
    }
    return false;
}

int FilePreferenceStore::WriteSyncedFile(const fs::path& path, const std::string& text, const char** step) {
    std::unique_ptr<StoreFile> file;
    if (int error = _files->Create(path, &file)) {
        *step = "creating";
        return error;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        std::size_t count = 0;
        if (int error = file->Write(text.data() + done, text.size() - done, &count)) {
            *step = "writing";
            return error;
        }
        if (count == 0) {
            *step = "writing";
            return EIO;
        }
        done += count;
    }
    if (int error = file->Sync()) {
        *step = "syncing";
        return error;
    }
    if (int error = file->Close()) {
        *step = "closing";
        return error;
    }
    return 0;
}

bool FilePreferenceStore::Write() {
    // What the next load would leave out is not written either.
    auto tooLarge = [](const std::string& key, const PreferenceValues::Value& value) {
        const std::string* text = std::get_if<std::string>(&value);
        return key.size() + (text ? text->size() : 0) > MAX_ENTRY_BYTES;
    };
    bool tooLargeLeftOut = false;
    for (const auto& [key, value] : _values.All()) tooLargeLeftOut = tooLargeLeftOut || tooLarge(key, value);
    PreferenceValues kept;
    if (tooLargeLeftOut) {
        for (const auto& [key, value] : _values.All()) {
            if (tooLarge(key, value)) continue;
            if (const std::string* text = std::get_if<std::string>(&value))
                kept.SetString(key, *text);
            else
                kept.SetInt(key, std::get<int>(value));
        }
    }
    std::string text = FormatPreferenceFile(tooLargeLeftOut ? kept : _values);
    if (text.size() > MAX_FILE_BYTES)
        return FailSave("the data is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes",
                        "there is too much of it");

    const fs::path temp = WithSuffix(_target, ".tmp");
    auto fail = [&](const std::string& what, int error) {
        _files->Unlink(temp);
        return FailSave(what + " failed: " + ErrnoText(error), ErrnoText(error));
    };

    if (int error = RemoveStale(temp)) return fail("removing the old " + Quoted(temp), error);
    const char* step = "";
    if (int error = WriteSyncedFile(temp, text, &step))
        return fail(std::string(step) + " " + Quoted(temp), error);

    if (_fileIsGood) RefreshBackup();

    if (int error = _files->Rename(temp, _target)) return fail("renaming " + Quoted(temp), error);
    _fileIsGood = true;
    _fileText = std::move(text);

    if (int error = _files->SyncFolder(_target.parent_path()))
        return FailSave("syncing the folder failed: " + ErrnoText(error), ErrnoText(error));
    return true;
}

// A temp file is always made new, so whatever a crash or someone else left under its name (a link to
// elsewhere above all, which a write would go through) goes first; removing a link never touches
// what it points to.
int FilePreferenceStore::RemoveStale(const fs::path& temp) {
    StoreFileInfo info;
    if (_files->Status(temp, &info) != 0 || info.Type == StoreFileInfo::Kind::Missing) return 0;
    return _files->Unlink(temp);
}

// The current file becomes the backup before it is replaced. A second name for the same inode
// costs no copy, and the backup is swapped in by rename, so it is always whole as well.
void FilePreferenceStore::RefreshBackup() {
    const fs::path backup = BackupPath();
    const fs::path backupTemp = WithSuffix(backup, ".tmp");
    (void)RemoveStale(backupTemp);
    if (int linkError = _files->Link(_target, backupTemp)) {
        if (linkError == ENOENT) return;
        // File systems without hard links get a copy of the text we know is in the file.
        const char* step = "";
        if (int error = WriteSyncedFile(backupTemp, _fileText, &step)) {
            _files->Unlink(backupTemp);
            Log::Error("Could not keep a preferences backup " + Quoted(backup) + ": " + step +
                       " failed: " + ErrnoText(error));
            return;
        }
    }
    if (int error = _files->Rename(backupTemp, backup)) {
        _files->Unlink(backupTemp);
        Log::Error("Could not keep a preferences backup " + Quoted(backup) + ": " + ErrnoText(error));
        return;
    }
    // When the backup already is the file (a save was cut short after this step), the rename of
    // one name of a file onto another does nothing and leaves the temp name behind.
    _files->Unlink(backupTemp);
}

}  // namespace eng
