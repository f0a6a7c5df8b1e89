// Power loss at every step of a run of saves: whatever the disk kept, the store loads the last
// save that Flush acknowledged, or the one it was making, never a mix and never less.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "tests/prefs/FakeFileSystem.h"

namespace {

namespace fs = std::filesystem;
using eng::FilePreferenceStore;
using prefs_support::FakeFileSystem;
using PowerLoss = FakeFileSystem::PowerLoss;

const fs::path FOLDER = "/data";
const fs::path MAIN = FOLDER / "prefs.json";
constexpr int SAVES = 20;

// Save n changes several keys at once, as a level clear does: the stage, a best result, the
// coins, a text, and now and then a key removed.
void MakeSave(eng::PreferenceStore& store, int n) {
    store.SetInt("CURRENT_STAGE", n);
    store.SetInt("COIN", 50 * n);
    store.SetInt("BEST_" + std::to_string(n), 10 + n % 3);
    store.SetString("DAILY_REWARD", std::to_string(5248000000000000000LL + n));
    if (n % 4 == 0) store.DeleteKey("BEST_" + std::to_string(n - 2));
}

// What the store holds after each save; [0] is before the first.
std::vector<nlohmann::json> ExpectedStates() {
    eng::MemoryPreferenceStore memory;
    std::vector<nlohmann::json> states{memory.Snapshot()};
    for (int n = 1; n <= SAVES; ++n) {
        MakeSave(memory, n);
        states.push_back(memory.Snapshot());
    }
    return states;
}

struct Outcome {
    int OperationsUsed = 0;
    std::vector<std::string> Failures;
};

// Runs the saves on a fresh disk with power lost before operation `lossAt` (0: never), then starts
// the store again on what the disk kept and checks it.
struct Disk {
    bool IgnoreFileSyncs = false;
    bool IgnoreFolderSyncs = false;
    bool NoHardLinks = false;
};

Outcome RunWithPowerLoss(int lossAt, PowerLoss how, const Disk& kind) {
    static const std::vector<nlohmann::json> STATES = ExpectedStates();
    Outcome outcome;
    auto fail = [&](const std::string& what) {
        outcome.Failures.push_back(std::string(FakeFileSystem::Name(how)) + " before operation " +
                                   std::to_string(lossAt) + ": " + what);
    };

    auto disk = std::make_shared<FakeFileSystem>();
    disk->IgnoreFileSyncs = kind.IgnoreFileSyncs;
    disk->IgnoreFolderSyncs = kind.IgnoreFolderSyncs;
    disk->NoHardLinks = kind.NoHardLinks;
    disk->LosePowerAt(lossAt, how);
    int acknowledged = 0;
    {
        eng::LogCapture quiet;
        FilePreferenceStore store(FOLDER, FilePreferenceStore::DEFAULT_FILE_NAME, disk);
        for (int n = 1; n <= SAVES && !disk->PowerLost(); ++n) {
            MakeSave(store, n);
            if (store.Flush()) {
                if (disk->PowerLost()) fail("Flush acknowledged a save made after the power went");
                acknowledged = n;
            } else if (!disk->PowerLost()) {
                fail("save " + std::to_string(n) + " failed with the power on");
            }
        }
    }
    outcome.OperationsUsed = disk->Operations();
    if (!disk->PowerLost()) return outcome;

    auto rebooted = disk->AfterPowerLoss();
    const nlohmann::json& last = STATES[acknowledged];
    const nlohmann::json* next = acknowledged < SAVES ? &STATES[acknowledged + 1] : nullptr;
    auto describe = [&](const nlohmann::json& state) {
        for (int n = 0; n <= SAVES; ++n)
            if (STATES[n] == state) return "save " + std::to_string(n);
        return state.dump();
    };

    eng::LogCapture log;
    FilePreferenceStore store(FOLDER, FilePreferenceStore::DEFAULT_FILE_NAME, rebooted);
    const nlohmann::json loaded = store.Snapshot();
    if (loaded != last && (!next || loaded != *next))
        fail("loaded " + describe(loaded) + " after save " + std::to_string(acknowledged) +
             " was acknowledged");
    for (const auto& line : log.Lines())
        if (line.Level == eng::LogLevel::Error) fail("loading logged \"" + line.Text + "\"");

    // The backup is a whole earlier save too.
    if (auto backup = rebooted->Contents(store.BackupPath())) {
        std::string error;
        auto values = eng::ParsePreferenceFile(*backup, &error);
        if (!values)
            fail("the backup " + error);
        else if (values->ToJson() != last &&
                 (acknowledged == 0 || values->ToJson() != STATES[acknowledged - 1]))
            fail("the backup holds " + describe(values->ToJson()) + " after save " +
                 std::to_string(acknowledged));
    }

    // And the game saves on from there, whatever the power loss left lying about.
    store.SetInt("AFTER", 1);
    if (!store.Flush()) fail("the first save after the restart failed");
    nlohmann::json expected = loaded;
    expected["AFTER"] = 1;
    if (FilePreferenceStore(FOLDER, FilePreferenceStore::DEFAULT_FILE_NAME, rebooted).Snapshot() != expected)
        fail("the save after the restart did not load back");
    return outcome;
}

// Every crash point, every kind of loss; the failures found, at most a few of them.
std::vector<std::string> EveryPowerLoss(const Disk& kind, int* points = nullptr) {
    const int operations = RunWithPowerLoss(0, PowerLoss::KeepAll, kind).OperationsUsed;
    std::vector<std::string> failures;
    int tried = 0;
    for (PowerLoss how : FakeFileSystem::ALL_POWER_LOSSES) {
        for (int at = 1; at <= operations; ++at) {
            ++tried;
            for (auto& failure : RunWithPowerLoss(at, how, kind).Failures)
                if (failures.size() < 12) failures.push_back(std::move(failure));
        }
    }
    if (points) *points = tried;
    return failures;
}

// The thousands of failed saves along the way are expected; their lines would drown the output.
class PowerLossTest : public ::testing::Test {
protected:
    PowerLossTest() { eng::Log::SetEcho(false); }
    ~PowerLossTest() override { eng::Log::SetEcho(true); }
};

TEST_F(PowerLossTest, EveryCrashPointOfTwentySavesLoadsTheLastAcknowledgedSaveOrTheNext) {
    int points = 0;
    std::vector<std::string> failures = EveryPowerLoss(Disk{}, &points);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    // About ten operations a save: the run really went through every step of every save.
    EXPECT_GT(points, 5 * SAVES * 6);
    RecordProperty("CrashPoints", points);
}

// Without hard links the backup is a copy written and synced on its own: just as safe.
TEST_F(PowerLossTest, EveryCrashPointIsSafeOnAFileSystemWithoutHardLinks) {
    std::vector<std::string> failures = EveryPowerLoss(Disk{.NoHardLinks = true});
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

// The same check finds the loss when the store's data sync or folder sync does nothing, so it
// really depends on both.
TEST_F(PowerLossTest, FindsTheLossWhenEitherSyncDoesNothing) {
    EXPECT_FALSE(EveryPowerLoss(Disk{.IgnoreFileSyncs = true}).empty()) << "without the file's sync";
    EXPECT_FALSE(EveryPowerLoss(Disk{.IgnoreFolderSyncs = true}).empty()) << "without the folder's sync";
}

TEST_F(PowerLossTest, SimulatedDiskKeepsUnsyncedDataApart) {
    FakeFileSystem disk;
    disk.PutFile(MAIN, "old");
    std::unique_ptr<eng::StoreFile> file;
    ASSERT_EQ(disk.Create(FOLDER / "new", &file), 0);
    std::size_t count = 0;
    ASSERT_EQ(file->Write("abcd", 4, &count), 0);
    ASSERT_EQ(disk.Rename(FOLDER / "new", MAIN), 0);
    disk.LosePowerAt(disk.Operations() + 1, PowerLoss::RenamesWithoutData);
    EXPECT_EQ(disk.Unlink(MAIN), EIO) << "nothing happens once the power is off";
    EXPECT_EQ(disk.AfterPowerLoss()->Contents(MAIN), "") << "the rename stayed, its data did not";

    FakeFileSystem synced;
    synced.PutFile(MAIN, "old");
    ASSERT_EQ(synced.Create(FOLDER / "new", &file), 0);
    ASSERT_EQ(file->Write("abcd", 4, &count), 0);
    ASSERT_EQ(file->Sync(), 0);
    ASSERT_EQ(synced.Rename(FOLDER / "new", MAIN), 0);
    synced.LosePowerAt(synced.Operations() + 1, PowerLoss::DropUnsynced);
    synced.SyncFolder(FOLDER);
    EXPECT_EQ(synced.AfterPowerLoss()->Contents(MAIN), "old") << "the rename was never synced";
}

}  // namespace
