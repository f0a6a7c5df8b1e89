#pragma once
// The desktop preference store: a JSON file in the data folder, replaced atomically on each flush.

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceValues.h"

namespace eng {

// Loads at construction: the file, else its backup, else nothing. A file that does not parse is
// renamed to "<name>.corrupt-N" and logged, never deleted. A flush writes a temp file, syncs it,
// keeps the previous good file as "<name>.bak" and renames the new one over it, so a crash at any
// moment leaves a whole file behind.
class FilePreferenceStore final : public PreferenceStore {
public:
    static constexpr const char* DEFAULT_FILE_NAME = "prefs.json";
    // Larger files are not ours; reading them whole could exhaust memory.
    static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;

    enum class Source { Defaults, File, Backup };

    explicit FilePreferenceStore(std::filesystem::path folder, std::string fileName = DEFAULT_FILE_NAME);

    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    // Skips the write when nothing changed since the last good one. On failure the file on disk
    // is left as it was, an error is logged, and the next flush tries again.
    bool Flush() override;
    nlohmann::json Snapshot() const override;

    const std::filesystem::path& FilePath() const { return _path; }
    std::filesystem::path BackupPath() const;
    Source LoadedFrom() const { return _source; }

private:
    enum class ReadStatus { Missing, Unreadable, Bad, Good };
    struct ReadResult {
        ReadStatus Status = ReadStatus::Missing;
        PreferenceValues Values;
        std::string Error;
    };

    void Load();
    static ReadResult ReadFile(const std::filesystem::path& path);
    static std::string SetAside(const ReadResult& result, const std::filesystem::path& path,
                                const char* role);
    // Returns the new name, or an empty path (with the reason in *error) when the rename failed.
    static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string* error);
    bool Write();
    void RefreshBackup();

    std::filesystem::path _folder;
    std::filesystem::path _path;
    PreferenceValues _values;
    Source _source = Source::Defaults;
    bool _dirty = false;
    // Whether the file under _path is one we know parses, and so may become the backup.
    bool _fileIsGood = false;
    std::string _fileText;
};

}  // namespace eng
