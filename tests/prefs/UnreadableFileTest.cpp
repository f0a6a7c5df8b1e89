// Saved data that cannot be read (an I/O error, no permission, no descriptors left) is not
// damaged: it is tried again, then left exactly where it is, and nothing is written over it.

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "tests/prefs/FakeFileSystem.h"

namespace {

namespace fs = std::filesystem;
using eng::FilePreferenceStore;
using eng::LogCapture;
using prefs_support::FakeFileSystem;
using Source = FilePreferenceStore::Source;

// Runs the file store on a fake disk whose opens, reads or renames fail with a chosen errno. The
// store loads in its constructor, so each test first lays out the files and arms the failures,
// then builds the store and checks what it loaded, logged and told the player. After that it
// changes a value, flushes, and uses the disk's change count and contents to see whether anything
// was written. The last two tests cover the borders: a failure that ends within the retries, and a
// damaged file that can be read but not renamed.
const fs::path FOLDER = "/data";
const fs::path MAIN = FOLDER / "prefs.json";
const fs::path BACKUP = FOLDER / "prefs.json.bak";
const std::string MAIN_TEXT = R"({"COIN": 150, "CURRENT_STAGE": 40})";
// Both values differ from those in the main file, so a snapshot tells which copy was loaded.
const std::string BACKUP_TEXT = R"({"COIN": 100, "CURRENT_STAGE": 39})";

// Which copy cannot be read and what state the other is in. Only a good backup gives the player
// saved values; the other four layouts start from defaults.
enum class Copies {
    MainUnreadableBackupGood,
    MainUnreadableNoBackup,
    MainMissingBackupUnreadable,
    MainDamagedBackupUnreadable,
    BothUnreadable,
};

struct UnreadableCase {
    const char* Name;
    Copies Layout;
    // An errno value: the disk fails with it, and its text must appear in both the log and the
    // notice.
    int Error;
    bool OnRead;  // the open succeeds and the read fails
};
void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.Name;
}

class UnreadableFileTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFileTest, IsLeftWhereItIsAndTheGamePlaysFromMemory) {
    const UnreadableCase& c = GetParam();
    auto disk = std::make_shared<FakeFileSystem>();
    const bool mainUnreadable = c.Layout == Copies::MainUnreadableBackupGood ||
                                c.Layout == Copies::MainUnreadableNoBackup ||
                                c.Layout == Copies::BothUnreadable;
    // The damaged text lacks its closing brace, so it reads without error and fails only in
    // parsing.
    if (c.Layout != Copies::MainMissingBackupUnreadable)
        disk->PutFile(MAIN, c.Layout == Copies::MainDamagedBackupUnreadable ? "{\"COIN\": 1" : MAIN_TEXT);
    if (c.Layout != Copies::MainUnreadableNoBackup) disk->PutFile(BACKUP, BACKUP_TEXT);
    // With both copies unreadable this is the main file, the one whose open attempts and log line
    // are checked below.
    const fs::path unreadable = mainUnreadable ? MAIN : BACKUP;
    for (const fs::path& path : {MAIN, BACKUP}) {
        if (path != unreadable && c.Layout != Copies::BothUnreadable) continue;
        // The failure has to outlast every try of the store; the later test with READ_ATTEMPTS - 1
        // lets the last try through.
        if (c.OnRead)
            disk->FailReads(path, c.Error, -1);
        else
            disk->FailOpens(path, c.Error, -1);
    }

    // Must exist before the store, which already logs while it is being constructed.
    LogCapture log;
    FilePreferenceStore prefs(FOLDER, FilePreferenceStore::DEFAULT_FILE_NAME, disk);
    std::vector<std::string> notices;
    // The load is over by now, yet one notice is expected below, so the store has to keep it until
    // a handler is set.
    prefs.SetNoticeHandler([&](const std::string& text) { notices.push_back(text); });

    EXPECT_FALSE(prefs.CanSave());
    // Holds for failing reads too: each new try opens the file again.
    EXPECT_EQ(disk->OpenAttempts(unreadable), FilePreferenceStore::READ_ATTEMPTS);
    if (c.Layout == Copies::MainUnreadableBackupGood) {
        EXPECT_EQ(prefs.LoadedFrom(), Source::Backup);
        EXPECT_EQ(prefs.Snapshot(), nlohmann::json::parse(BACKUP_TEXT));
    } else {
        EXPECT_EQ(prefs.LoadedFrom(), Source::Defaults);
        EXPECT_EQ(prefs.Snapshot(), nlohmann::json::object());
    }
    // A damaged main file adds a log line of its own to the one about the unreadable backup.
    const bool damagedToo = c.Layout == Copies::MainDamagedBackupUnreadable;
    ASSERT_EQ(log.Lines().size(), damagedToo ? 2u : 1u) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(log.Contains(unreadable.string() + "' cannot be")) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(log.Contains(eng::ErrnoText(c.Error))) << ::testing::PrintToString(log.Texts());
    ASSERT_EQ(notices.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(notices[0].rfind("Your saved data cannot be read (" + eng::ErrnoText(c.Error) + ")", 0), 0u)
        << notices[0];

    // The game plays on; no flush writes anything, and nothing more is said.
    const int changesAtLoad = disk->Changes();
    // Five changes and five refused flushes; the last value, 204, must still be readable from
    // memory.
    for (int coins = 200; coins < 205; ++coins) {
        prefs.SetInt("COIN", coins);
        EXPECT_FALSE(prefs.Flush());
    }
    EXPECT_EQ(prefs.GetInt("COIN", 0), 204);
    // Counted from after the load, because with a damaged main file the load itself changes the
    // disk by moving that file aside.
    EXPECT_EQ(disk->Changes(), changesAtLoad);
    EXPECT_EQ(log.Lines().size(), damagedToo ? 2u : 1u);
    EXPECT_EQ(notices.size(), 1u);
    if (mainUnreadable) {
        EXPECT_EQ(disk->Contents(MAIN), MAIN_TEXT);
        // The full list of names also shows that no temporary or set-aside file was left behind.
        EXPECT_EQ(disk->Names(), c.Layout == Copies::MainUnreadableNoBackup
                                     ? (std::vector<std::string>{"prefs.json"})
                                     : (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
        if (c.Layout == Copies::BothUnreadable) {
            EXPECT_EQ(disk->Contents(BACKUP), BACKUP_TEXT);
        }
    } else {
        EXPECT_EQ(disk->Contents(BACKUP), BACKUP_TEXT);
        // The damaged main file is moved aside even though the backup cannot be read, and no new
        // prefs.json takes its place.
        EXPECT_EQ(disk->Names(), damagedToo
                                     ? (std::vector<std::string>{"prefs.json.bak", "prefs.json.corrupt-1"})
                                     : (std::vector<std::string>{"prefs.json.bak"}));
    }
}

// ENOENT is not among the errors: a missing file is a layout of its own, not a failed read.
INSTANTIATE_TEST_SUITE_P(
    FilePreferenceStore, UnreadableFileTest,
    ::testing::Values(
        UnreadableCase{"OpenEioBackupGood", Copies::MainUnreadableBackupGood, EIO, false},
        UnreadableCase{"ReadEioBackupGood", Copies::MainUnreadableBackupGood, EIO, true},
        UnreadableCase{"OpenEmfileBackupGood", Copies::MainUnreadableBackupGood, EMFILE, false},
        UnreadableCase{"OpenEaccesBackupGood", Copies::MainUnreadableBackupGood, EACCES, false},
        UnreadableCase{"OpenEioNoBackup", Copies::MainUnreadableNoBackup, EIO, false},
        UnreadableCase{"OpenEaccesNoBackup", Copies::MainUnreadableNoBackup, EACCES, false},
        UnreadableCase{"ReadEioNoBackup", Copies::MainUnreadableNoBackup, EIO, true},
        UnreadableCase{"MissingThenBackupEio", Copies::MainMissingBackupUnreadable, EIO, false},
        UnreadableCase{"MissingThenBackupEmfile", Copies::MainMissingBackupUnreadable, EMFILE, false},
        UnreadableCase{"DamagedThenBackupEacces", Copies::MainDamagedBackupUnreadable, EACCES, false},
        UnreadableCase{"DamagedThenBackupReadEio", Copies::MainDamagedBackupUnreadable, EIO, true},
        UnreadableCase{"BothEio", Copies::BothUnreadable, EIO, false},
        UnreadableCase{"BothReadEacces", Copies::BothUnreadable, EACCES, true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// A failure that passes within the tries is no failure: the file loads and saves as usual.
TEST(UnreadableFileTest, ReadThatSucceedsOnALaterTryLoadsNormally) {
    auto disk = std::make_shared<FakeFileSystem>();
    disk->PutFile(MAIN, MAIN_TEXT);
    // Every try but the last fails.
    disk->FailOpens(MAIN, EMFILE, FilePreferenceStore::READ_ATTEMPTS - 1);
    LogCapture log;
    FilePreferenceStore prefs(FOLDER, FilePreferenceStore::DEFAULT_FILE_NAME, disk);
    // Tries that failed on the way to a successful load leave nothing in the log.
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(prefs.LoadedFrom(), Source::File);
    EXPECT_EQ(prefs.Snapshot(), nlohmann::json::parse(MAIN_TEXT));
    EXPECT_TRUE(prefs.CanSave());
    prefs.SetInt("COIN", 151);
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(nlohmann::json::parse(*disk->Contents(MAIN))["COIN"], 151);
}

// A damaged file that cannot be moved aside might still be rescued by hand: it is not written over.
TEST(DamagedFileThatCannotMoveTest, IsLeftWhereItIsAndNothingIsSaved) {
    auto disk = std::make_shared<FakeFileSystem>();
    disk->PutFile(MAIN, "{\"COIN\": 1");
    disk->PutFile(BACKUP, BACKUP_TEXT);
    // Only the rename fails; the file can still be read and is found to be damaged.
    disk->FailRenamesFrom(MAIN, EACCES);
    LogCapture log;
    FilePreferenceStore prefs(FOLDER, FilePreferenceStore::DEFAULT_FILE_NAME, disk);
    std::vector<std::string> notices;
    prefs.SetNoticeHandler([&](const std::string& text) { notices.push_back(text); });
    EXPECT_EQ(prefs.LoadedFrom(), Source::Backup);
    // Loading and saving are decided separately: the backup's values are in use, but a save would
    // replace the damaged file that is still at the main path.
    EXPECT_FALSE(prefs.CanSave());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("could not be moved aside and is left at /data/prefs.json"), std::string::npos)
        << notices[0];
    // Taken after the load, so that only the flush below is measured.
    const int changes = disk->Changes();
    prefs.SetInt("COIN", 7);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(disk->Changes(), changes);
    EXPECT_EQ(disk->Contents(MAIN), "{\"COIN\": 1");
}

}  // namespace
