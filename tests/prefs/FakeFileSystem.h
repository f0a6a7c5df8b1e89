#pragma once
// A file system in memory for the store's tests: it keeps what has reached the disk apart from
// what is only cached, can lose power just before any operation that changes something, and can
// make reads fail.
//
// Each file's data reaches the disk only by its Sync, and each folder's names (creations, renames,
// removals) only by SyncFolder. A power loss keeps a chosen mix of the two, from the strictest
// (only synced data, under synced names) to the kindest (everything, as after SIGKILL).

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs/StoreFileSystem.h"

namespace prefs_support {

class FakeFileSystem final : public eng::StoreFileSystem {
public:
    enum class PowerLoss {
        // Only synced data, under the names as of the last folder sync.
        DropUnsynced,
        // Everything, as when only the process dies.
        KeepAll,
        // The names as they are now, each file with only its synced data: a journal that commits
        // a rename before the data it points to.
        RenamesWithoutData,
        // All data written, under the names as of the last folder sync.
        DataWithoutRenames,
        // The names as they are now, and each file's unsynced data cut in half.
        TornData,
    };
    static constexpr PowerLoss ALL_POWER_LOSSES[] = {PowerLoss::DropUnsynced, PowerLoss::KeepAll,
                                                     PowerLoss::RenamesWithoutData,
                                                     PowerLoss::DataWithoutRenames, PowerLoss::TornData};
    static const char* Name(PowerLoss loss) {
        switch (loss) {
            case PowerLoss::DropUnsynced:
                return "DropUnsynced";
            case PowerLoss::KeepAll:
                return "KeepAll";
            case PowerLoss::RenamesWithoutData:
                return "RenamesWithoutData";
            case PowerLoss::DataWithoutRenames:
                return "DataWithoutRenames";
            case PowerLoss::TornData:
                return "TornData";
        }
        return "?";
    }

    // What removing an fsync from the store would do: the call succeeds and nothing reaches the disk.
    bool IgnoreFileSyncs = false;
    bool IgnoreFolderSyncs = false;
    // A file system without hard links (FAT, some network shares).
    bool NoHardLinks = false;

    // A file already on the disk, synced under its synced name. Its folder is made too.
    void PutFile(const std::filesystem::path& path, const std::string& text) {
        _folders.insert(path.parent_path());
        auto node = std::make_shared<Inode>();
        node->Cached = node->Durable = text;
        _names[path] = node;
        _syncedNames[path] = node;
    }
    // The file's data as a reader sees it now.
    std::optional<std::string> Contents(const std::filesystem::path& path) const {
        auto found = _names.find(path);
        if (found == _names.end()) return std::nullopt;
        return found->second->Cached;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : _names) names.push_back(entry.first.filename().string());
        return names;
    }

    // Power goes off just before the operation numbered `operation` (from 1) that changes
    // something; that operation and every later one fail with EIO and change nothing.
    void LosePowerAt(int operation, PowerLoss how) {
        _lossAt = operation;
        _how = how;
    }
    int Operations() const { return _operations; }
    bool PowerLost() const { return _lost; }
    // The disk as the machine finds it when it starts again, everything on it synced.
    std::shared_ptr<FakeFileSystem> AfterPowerLoss() const {
        auto disk = std::make_shared<FakeFileSystem>();
        disk->_folders = _folders;
        for (const auto& [path, text] : _diskAtLoss) disk->PutFile(path, text);
        return disk;
    }

    // The next `times` opens (or reads) of the file fail with `error`; -1 for every one.
    void FailOpens(const std::filesystem::path& path, int error, int times) {
        _openFaults[path] = {error, times};
    }
    void FailReads(const std::filesystem::path& path, int error, int times) {
        _readFaults[path] = {error, times};
    }
    // Renames away from `path` fail with `error` (a folder that lets no name change, say).
    void FailRenamesFrom(const std::filesystem::path& path, int error) { _renameFaults[path] = {error, -1}; }
    int OpenAttempts(const std::filesystem::path& path) const {
        auto found = _openAttempts.find(path);
        return found == _openAttempts.end() ? 0 : found->second;
    }
    // Operations that changed something, for checking that nothing was written.
    int Changes() const { return _changes; }

    int OpenForReading(const std::filesystem::path& path, std::unique_ptr<eng::StoreFile>* file) override {
        ++_openAttempts[path];
        if (int error = TakeFault(_openFaults, path)) return error;
        if (!_folders.count(path.parent_path())) return ENOENT;
        auto found = _names.find(path);
        if (found != _names.end()) {
            *file = std::make_unique<File>(this, path, found->second, false);
            return 0;
        }
        if (_folders.count(path)) {
            *file = std::make_unique<File>(this, path, nullptr, false);
            return 0;
        }
        return ENOENT;
    }
    int Create(const std::filesystem::path& path, std::unique_ptr<eng::StoreFile>* file) override {
        if (Step()) return EIO;
        if (!_folders.count(path.parent_path())) return ENOENT;
        if (_folders.count(path) || _names.count(path)) return EEXIST;
        auto& node = _names[path];
        node = std::make_shared<Inode>();
        *file = std::make_unique<File>(this, path, node, true);
        return 0;
    }
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (Step()) return EIO;
        if (int error = TakeFault(_renameFaults, from)) return error;
        auto found = _names.find(from);
        if (found == _names.end()) return ENOENT;
        if (!_folders.count(to.parent_path())) return ENOENT;
        if (_folders.count(to)) return EISDIR;
        auto node = found->second;
        // As in POSIX: renaming one name of a file onto another of the same file does nothing.
        if (auto existing = _names.find(to); existing != _names.end() && existing->second == node) return 0;
        _names.erase(found);
        _names[to] = node;
        return 0;
    }
    int Link(const std::filesystem::path& existing, const std::filesystem::path& name) override {
        if (Step()) return EIO;
        if (NoHardLinks) return EPERM;
        auto found = _names.find(existing);
        if (found == _names.end()) return ENOENT;
        if (_names.count(name) || _folders.count(name)) return EEXIST;
        _names[name] = found->second;
        return 0;
    }
    int Unlink(const std::filesystem::path& path) override {
        if (Step()) return EIO;
        return _names.erase(path) ? 0 : ENOENT;
    }
    int SyncFolder(const std::filesystem::path& folder) override {
        if (Step()) return EIO;
        if (!_folders.count(folder)) return ENOENT;
        if (IgnoreFolderSyncs) return 0;
        for (auto it = _syncedNames.begin(); it != _syncedNames.end();)
            it = it->first.parent_path() == folder ? _syncedNames.erase(it) : std::next(it);
        for (const auto& [path, node] : _names)
            if (path.parent_path() == folder) _syncedNames[path] = node;
        return 0;
    }
    int CreateFolders(const std::filesystem::path& folder) override {
        if (_folders.count(folder)) return 0;
        if (Step()) return EIO;
        for (std::filesystem::path part = folder; !part.empty() && part != part.root_path();
             part = part.parent_path()) {
            if (_names.count(part)) return ENOTDIR;
            _folders.insert(part);
        }
        return 0;
    }
    int Status(const std::filesystem::path& path, eng::StoreFileInfo* info) override {
        using Kind = eng::StoreFileInfo::Kind;
        auto found = _names.find(path);
        info->Type = found != _names.end()  ? Kind::Regular
                     : _folders.count(path) ? Kind::Other
                                            : Kind::Missing;
        info->Size = found != _names.end() ? found->second->Cached.size() : 0;
        return 0;
    }
    int ReadLink(const std::filesystem::path&, std::filesystem::path*) override { return EINVAL; }
    int List(const std::filesystem::path& folder, std::vector<std::string>* names) override {
        if (!_folders.count(folder)) return ENOENT;
        names->clear();
        for (const auto& entry : _names)
            if (entry.first.parent_path() == folder) names->push_back(entry.first.filename().string());
        for (const auto& entry : _folders)
            if (entry.parent_path() == folder && entry != folder) names->push_back(entry.filename().string());
        return 0;
    }

private:
    struct Inode {
        std::string Cached;
        std::string Durable;
    };
    struct Fault {
        int Error = 0;
        int Times = 0;
    };

    class File final : public eng::StoreFile {
    public:
        File(FakeFileSystem* owner, std::filesystem::path path, std::shared_ptr<Inode> node, bool writable)
            : _owner(owner), _path(std::move(path)), _node(std::move(node)), _writable(writable) {}
        int Read(char* buffer, std::size_t size, std::size_t* count) override {
            if (_writable) return EBADF;
            if (int error = _owner->TakeFault(_owner->_readFaults, _path)) return error;
            if (!_node) return EISDIR;
            std::size_t left = _node->Cached.size() - std::min(_offset, _node->Cached.size());
            *count = std::min(size, left);
            _node->Cached.copy(buffer, *count, _offset);
            _offset += *count;
            return 0;
        }
        int Write(const char* data, std::size_t size, std::size_t* count) override {
            if (!_writable) return EBADF;
            if (_owner->Step()) return EIO;
            _node->Cached.append(data, size);
            *count = size;
            return 0;
        }
        int Sync() override {
            if (_owner->Step()) return EIO;
            if (!_owner->IgnoreFileSyncs) _node->Durable = _node->Cached;
            return 0;
        }
        int Info(eng::StoreFileInfo* info) override {
            info->Type = _node ? eng::StoreFileInfo::Kind::Regular : eng::StoreFileInfo::Kind::Other;
            info->Size = _node ? _node->Cached.size() : 0;
            return 0;
        }
        int Close() override { return 0; }

    private:
        FakeFileSystem* _owner;
        std::filesystem::path _path;
        std::shared_ptr<Inode> _node;
        bool _writable;
        std::size_t _offset = 0;
    };

    int TakeFault(std::map<std::filesystem::path, Fault>& faults, const std::filesystem::path& path) {
        auto found = faults.find(path);
        if (found == faults.end() || found->second.Times == 0) return 0;
        if (found->second.Times > 0) --found->second.Times;
        return found->second.Error;
    }

    // Counts an operation that changes something; true when power is off by then.
    bool Step() {
        if (_lost) return true;
        ++_operations;
        if (_operations == _lossAt) {
            _lost = true;
            _diskAtLoss = DiskAfterLoss();
            return true;
        }
        ++_changes;
        return false;
    }

    std::map<std::filesystem::path, std::string> DiskAfterLoss() const {
        bool currentNames = _how == PowerLoss::KeepAll || _how == PowerLoss::RenamesWithoutData ||
                            _how == PowerLoss::TornData;
        const auto& names = currentNames ? _names : _syncedNames;
        std::map<std::filesystem::path, std::string> disk;
        for (const auto& [path, node] : names) {
            switch (_how) {
                case PowerLoss::DropUnsynced:
                case PowerLoss::RenamesWithoutData:
                    disk[path] = node->Durable;
                    break;
                case PowerLoss::KeepAll:
                case PowerLoss::DataWithoutRenames:
                    disk[path] = node->Cached;
                    break;
                case PowerLoss::TornData:
                    disk[path] = node->Cached == node->Durable
                                     ? node->Cached
                                     : node->Cached.substr(0, node->Cached.size() / 2);
                    break;
            }
        }
        return disk;
    }

    std::set<std::filesystem::path> _folders;
    std::map<std::filesystem::path, std::shared_ptr<Inode>> _names;
    std::map<std::filesystem::path, std::shared_ptr<Inode>> _syncedNames;
    std::map<std::filesystem::path, Fault> _openFaults;
    std::map<std::filesystem::path, Fault> _readFaults;
    std::map<std::filesystem::path, Fault> _renameFaults;
    std::map<std::filesystem::path, int> _openAttempts;
    int _operations = 0;
    int _changes = 0;
    int _lossAt = 0;
    PowerLoss _how = PowerLoss::DropUnsynced;
    bool _lost = false;
    std::map<std::filesystem::path, std::string> _diskAtLoss;
};

}  // namespace prefs_support
