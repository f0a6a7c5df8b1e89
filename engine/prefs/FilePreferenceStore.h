#pragma once
// The desktop preference store: a JSON file in the data folder, replaced atomically on each flush.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceValues.h"
#include "engine/prefs/StoreFileSystem.h"

namespace eng {

// Loads at construction: the file, else its backup, else nothing. Only a file that was read whole
// and does not parse is damaged: it is renamed to "<name>.corrupt-N" (the newest few kept), logged
// and said once to the player. Only a regular file in the store's own folder is ever moved;
// anything else under the name (a folder, a pipe, a damaged file a link leads to) is left as it is
// and nothing is written that run. A value of the wrong kind is left out alone. A file that cannot be read
// (an I/O error, no permission, no descriptors left) is tried again a few times and then left exactly where
// it is: the game plays on from memory (from the backup when that one reads) and no flush writes over it. A
// flush writes a temp file, syncs it, keeps the previous good file as "<name>.bak", renames the new one over
// it and syncs the folder, so a crash or a power loss at any moment leaves a whole file behind. When the
// file's name is a link, the files sit beside the link's target and the link stays.
class FilePreferenceStore final : public PreferenceStore {
public:
    static constexpr const char* DEFAULT_FILE_NAME = "prefs.json";
    // The game's own files are a few hundred bytes; a larger one is not ours, and reading and
    // rewriting it would make every start and every save slow.
    static constexpr std::size_t MAX_FILE_BYTES = 1u << 20;
    static constexpr std::size_t MAX_ENTRY_BYTES = MAX_PREFERENCE_ENTRY_BYTES;
    // Reads that fail are tried this often, this far apart, before the file counts as unreadable.
    static constexpr int READ_ATTEMPTS = 3;
    static constexpr std::chrono::milliseconds READ_RETRY_PAUSE{25};
    // Damaged files set aside ("<name>.corrupt-N"): only the newest few are kept.
    static constexpr std::size_t KEPT_DAMAGED_FILES = 3;

    enum class Source { Defaults, File, Backup };

    explicit FilePreferenceStore(std::filesystem::path folder, std::string fileName = DEFAULT_FILE_NAME,
                                 std::shared_ptr<StoreFileSystem> files = StoreFileSystem::Posix());

    // Reading a key as the other kind gives the default, with one log line per key.
    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    // Skips the write when nothing changed since the last good one. On failure the file on disk
    // is left as it was, an error is logged (once while the same failure repeats), and the next
    // flush tries again. Always false, writing nothing, when the saved data could not be read.
    bool Flush() override;
    nlohmann::json Snapshot() const override;

    const std::filesystem::path& FilePath() const { return _path; }
    // Where the file's data really is: the target of a link under FilePath(), else FilePath().
    const std::filesystem::path& TargetPath() const { return _target; }
    std::filesystem::path BackupPath() const;
    // Where a store on `path` keeps its data: the end of the links under that name, else `path`.
    static std::filesystem::path ResolveTarget(const std::filesystem::path& path,
                                               StoreFileSystem& files = *StoreFileSystem::Posix());
    Source LoadedFrom() const { return _source; }
    // False when a copy of the saved data could not be read: nothing is written this run.
    bool CanSave() const { return !_readOnly; }

    // Sentences for the player, once each: the saved data cannot be read, or progress cannot be
    // saved. Those found so far are passed on at once, later ones as they happen.
    void SetNoticeHandler(std::function<void(const std::string&)> handler);

private:
    // Foreign: something that is not a regular file (a folder, a pipe, a device, a link loop).
    enum class ReadStatus { Missing, Unreadable, Foreign, Bad, Good };
    struct ReadResult {
        ReadStatus Status = ReadStatus::Missing;
        PreferenceValues Values;
        std::vector<IgnoredPreference> Ignored;
        std::string Error;
        // Why a read failed, for the player.
        std::string Reason;
    };

    void Load();
    ReadResult ReadFile(const std::filesystem::path& path) const;
    ReadResult ReadFileOnce(const std::filesystem::path& path) const;
    void LogIgnored(const ReadResult& result, const std::filesystem::path& path) const;
    // Moves a damaged regular file of the folder aside; the log text, empty when it was missing.
    std::string SetAside(const ReadResult& result, const std::filesystem::path& path, const char* role,
                         std::filesystem::path* keptAt = nullptr);
    bool InFolder(const std::filesystem::path& path) const;
    std::string DamagedKept(const std::filesystem::path& keptAt) const;
    int RemoveStale(const std::filesystem::path& temp);
    // Returns the new name, or an empty path (with the reason in *error) when the rename failed.
    std::filesystem::path MoveAside(const std::filesystem::path& path, std::string* error);
    bool Write();
    int WriteSyncedFile(const std::filesystem::path& path, const std::string& text, const char** step);
    void RefreshBackup();
    bool FailSave(const std::string& what, const std::string& reason);
    void Notify(const std::string& text);
    template <typename Wanted>
    void WarnKind(const std::string& key, const char* wanted) const;

    std::shared_ptr<StoreFileSystem> _files;
    std::filesystem::path _folder;
    std::filesystem::path _path;
    std::filesystem::path _target;
    PreferenceValues _values;
    Source _source = Source::Defaults;
    bool _dirty = false;
    // Whether the file under _target is one we know parses, and so may become the backup.
    bool _fileIsGood = false;
    std::string _fileText;
    bool _readOnly = false;
    // The folder could not be created: said once at load, so failed flushes stay quiet.
    bool _folderMissing = false;
    std::string _lastFailure;
    bool _saveNoticeGiven = false;
    std::vector<std::string> _pendingNotices;
    std::function<void(const std::string&)> _noticeHandler;
    mutable std::set<std::string> _kindWarned;
};

}  // namespace eng
