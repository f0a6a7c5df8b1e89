// The file store on disk: reloads, the backup, damaged files and failed writes.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "tests/prefs/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using eng::FilePreferenceStore;
using eng::LogCapture;
using eng::LogLevel;
using Source = FilePreferenceStore::Source;

// Runs FilePreferenceStore on real files in a TempFolder and checks what is left on disk as well
// as what the getters return. The usual path is to put bytes under the main or backup name, build
// a store, which loads at once, then set values, Flush, and look at the folder or load it again
// with a fresh store. LogCapture and the notice handler collect what the store says to the log and
// to the player. Many tests count those messages exactly, so one more message in the store can
// fail tests about something else.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened gives an empty string, the same as an empty file. Tests that parse
// the result still notice, since parsing an empty text throws; tests that compare bytes need their
// own check that the file was there.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Tells whether a file was replaced: a save that renames a new file into place changes the inode,
// while a skipped save leaves it alone. Returns 0 when the file cannot be looked up.
ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Loads the folder as the next start of the game would, under the default file name. It is a real
// load, with the same logging and the same moving aside of damaged files, so where lines are
// counted it matters whether this runs before or after the count.
nlohmann::json Reloaded(const fs::path& folder) {
    return FilePreferenceStore(folder).Snapshot();
}

// GoogleTest builds a new fixture object for each test, so no test sees another's files. The
// default file name and the backup's suffix are spelled out here and again as literals in many
// tests, so a change to either in the store has to be followed in both places.
class FilePreferenceStoreTest : public ::testing::Test {
protected:
    fs::path Folder() const { return _temp.Path(); }
    fs::path MainFile() const { return _temp.Path() / "prefs.json"; }
    fs::path BackupFile() const { return _temp.Path() / "prefs.json.bak"; }

private:
    prefs_support::TempFolder _temp;
};

TEST_F(FilePreferenceStoreTest, RoundTripsIntsAndStringsAcrossReload) {
    // The length is passed because a string built from the literal alone would stop at the zero
    // byte and hold just "a".
    const std::string nulInside("a\0b", 3);
    {
        FilePreferenceStore prefs(Folder());
        EXPECT_EQ(prefs.LoadedFrom(), Source::Defaults);
        prefs.SetInt("COIN", 150);
        prefs.SetInt("MIN", INT_MIN);
        prefs.SetInt("MAX", INT_MAX);
        prefs.SetString("DAILY_REWARD", "-8584975396854775808");
        prefs.SetString("EMPTY", "");
        // Characters of two, three and four bytes in UTF-8, so each multi-byte length goes through
        // the file once.
        prefs.SetString("UNICODE", "\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80");
        prefs.SetString("ESCAPES", "quote\" backslash\\ newline\n tab\t bell\x07");
        prefs.SetString("NUL", nulInside);
        prefs.SetInt("", 5);
        prefs.SetString("BAD_UTF8", "x\xfe");
        ASSERT_TRUE(prefs.Flush());
    }
    // The first store is gone by now, so what this one returns can have come only from the file.
    FilePreferenceStore prefs(Folder());
    EXPECT_EQ(prefs.LoadedFrom(), Source::File);
    EXPECT_EQ(prefs.GetInt("COIN", 0), 150);
    EXPECT_EQ(prefs.GetInt("MIN", 0), INT_MIN);
    EXPECT_EQ(prefs.GetInt("MAX", 0), INT_MAX);
    EXPECT_EQ(prefs.GetString("DAILY_REWARD", ""), "-8584975396854775808");
    EXPECT_TRUE(prefs.HasKey("EMPTY"));
    EXPECT_EQ(prefs.GetString("EMPTY", "x"), "");
    EXPECT_EQ(prefs.GetString("UNICODE", ""), "\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80");
    EXPECT_EQ(prefs.GetString("ESCAPES", ""), "quote\" backslash\\ newline\n tab\t bell\x07");
    EXPECT_EQ(prefs.GetString("NUL", ""), nulInside);
    EXPECT_EQ(prefs.GetInt("", 0), 5);
    // The byte 0xfe can never occur in UTF-8, and the JSON library throws by default when asked to
    // write such text. The store has to write it all the same: the bad byte comes back as the
    // three bytes of U+FFFD, the replacement character, and the other keys are saved along with
    // it.
    EXPECT_EQ(prefs.GetString("BAD_UTF8", ""), "x\xef\xbf\xbd");
    // Kinds survive the file too.
    EXPECT_EQ(prefs.GetString("COIN", "none"), "none");
    // The text is a number written in digits, yet it is not converted: a read of the other kind
    // gives the caller's default, as the read of COIN as text does above.
    EXPECT_EQ(prefs.GetInt("DAILY_REWARD", -1), -1);
}

TEST_F(FilePreferenceStoreTest, WritesAPlainJsonObject) {
    FilePreferenceStore prefs(Folder());
    prefs.SetInt("COIN", 150);
    prefs.SetString("DAILY_REWARD", "-8584975396854775808");
    ASSERT_TRUE(prefs.Flush());
    // Both sides are parsed before they are compared, so spacing and key order in the file are
    // free to change.
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(MainFile())),
              nlohmann::json::parse(R"({"COIN": 150, "DAILY_REWARD": "-8584975396854775808"})"));
    EXPECT_FALSE(fs::exists(Folder() / "prefs.json.tmp")) << "no temp file is left behind";
}

TEST_F(FilePreferenceStoreTest, DeletedKeyStaysDeletedAfterReload) {
    {
        FilePreferenceStore prefs(Folder());
        prefs.SetInt("COIN", 150);
        prefs.SetInt("MUSIC", 1);
        ASSERT_TRUE(prefs.Flush());
        // The flush before this one put COIN on the disk, so the next save has something to take
        // out. It also leaves a backup that still holds COIN at 150, which a reload must not mix
        // into the main file's values.
        prefs.DeleteKey("COIN");
        ASSERT_TRUE(prefs.Flush());
    }
    EXPECT_EQ(Reloaded(Folder()), nlohmann::json::parse(R"({"MUSIC": 1})"));
}

TEST_F(FilePreferenceStoreTest, KeepsThePreviousGoodFileAsBackup) {
    FilePreferenceStore prefs(Folder());
    prefs.SetInt("COIN", 1);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_FALSE(fs::exists(BackupFile())) << "there is no earlier file to keep";
    // The backup runs one save behind. After the saves of 1, 2 and 3, the main file goes 1, 2, 3
    // while the backup goes from none to 1 and then 2.
    prefs.SetInt("COIN", 2);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(BackupFile()))["COIN"], 1);
    prefs.SetInt("COIN", 3);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(BackupFile()))["COIN"], 2);
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(MainFile()))["COIN"], 3);
}

TEST_F(FilePreferenceStoreTest, LoadsTheBackupWhenTheFileIsMissingAndPutsTheFileBack) {
    {
        FilePreferenceStore prefs(Folder());
        prefs.SetInt("COIN", 1);
        ASSERT_TRUE(prefs.Flush());
        prefs.SetInt("COIN", 2);
        ASSERT_TRUE(prefs.Flush());
    }
    // With the main file gone, what remains is the backup from the second save, which holds the
    // value of the first. The load below therefore gives COIN as 1, not 2.
    fs::remove(MainFile());
    LogCapture log;
    FilePreferenceStore prefs(Folder());
    EXPECT_EQ(prefs.LoadedFrom(), Source::Backup);
    EXPECT_EQ(prefs.GetInt("COIN", 0), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Texts()[0].find(BackupFile().string()), std::string::npos) << log.Texts()[0];

    // Nothing was set since the load, so a store that looked only at its own changes would skip
    // this write and leave the folder with a backup and no main file.
    ASSERT_TRUE(prefs.Flush()) << "a flush restores the file even with nothing set";
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(MainFile()))["COIN"], 1);
}

TEST_F(FilePreferenceStoreTest, SkipsTheWriteWhenNothingChanged) {
    FilePreferenceStore prefs(Folder());
    prefs.SetInt("COIN", 150);
    prefs.SetString("DAILY_REWARD", "7");
    ASSERT_TRUE(prefs.Flush());
    ino_t written = InodeOf(MainFile());
    prefs.SetInt("COIN", 150);
    prefs.SetString("DAILY_REWARD", "7");
    // Deleting a key that is not there must not count as a change, just as setting a key to the
    // value it already has must not.
    prefs.DeleteKey("NEVER_SET");
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(InodeOf(MainFile()), written);
    prefs.SetInt("COIN", 151);
    EXPECT_TRUE(prefs.Flush());
    // The counterpart of the check above: a real change does give a new inode, which shows that an
    // equal inode means no write took place.
    EXPECT_NE(InodeOf(MainFile()), written);
}

TEST_F(FilePreferenceStoreTest, CreatesAMissingFolderAndUsesTheGivenFileName) {
    fs::path nested = Folder() / "a" / "b";
    {
        FilePreferenceStore prefs(nested, "settings.json");
        // Checked before anything is set or flushed: the constructor makes the folder, with its
        // missing parents, and not the first save.
        EXPECT_TRUE(fs::is_directory(nested));
        EXPECT_EQ(prefs.FilePath(), nested / "settings.json");
        prefs.SetInt("SOUND", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    EXPECT_TRUE(fs::exists(nested / "settings.json"));
    EXPECT_EQ(FilePreferenceStore(nested, "settings.json").GetInt("SOUND", 0), 1);
}

TEST_F(FilePreferenceStoreTest, IgnoresATempFileLeftByACrash) {
    {
        FilePreferenceStore prefs(Folder());
        prefs.SetInt("COIN", 10);
        ASSERT_TRUE(prefs.Flush());
    }
    // Cut off in the middle, as a crash during a save could leave it. Its 99 differs from the 10
    // in the main file, so a load that looked at the temp file would show. The save further down
    // must also get past both leftovers to write its own files.
    WriteBytes(Folder() / "prefs.json.tmp", "{\"COIN\": 99");
    WriteBytes(Folder() / "prefs.json.bak.tmp", "junk");
    FilePreferenceStore prefs(Folder());
    EXPECT_EQ(prefs.GetInt("COIN", 0), 10);
    prefs.SetInt("COIN", 11);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(Reloaded(Folder())["COIN"], 11);
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(BackupFile()))["COIN"], 10);
}

// Damaged files: each is moved aside with one log line naming where it went, and the backup is
// used if there is one, else the defaults.

struct DamagedCase {
    // Becomes part of the test's name, so it has to be made of letters, digits or underscores and
    // differ between cases.
    const char* Name;
    // A std::string and not a C string, since some of the cases contain zero bytes.
    std::string Bytes;
};
// GoogleTest finds this overload through the parameter's namespace and uses it when it reports a
// failure, in place of a dump of the object's raw memory. The PrintTo functions further down do
// the same for their types.
void PrintTo(const DamagedCase& damaged, std::ostream* out) {
    *out << damaged.Name;
}

// The standard fixes the output of mt19937 for a given seed, so the garbage is the same on each
// run and a failure can be repeated. One byte is kept from each number drawn.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

const std::string GOOD_FILE = R"({"COIN": 150, "DAILY_REWARD": "-8584975396854775808", "SKIN_STATUS_3": 1})";

// The parameter pairs the damaged contents with whether a good backup lies beside them.
class DamagedFileTest : public ::testing::TestWithParam<std::tuple<DamagedCase, bool>> {
protected:
    prefs_support::TempFolder Temp;
};

TEST_P(DamagedFileTest, IsMovedAsideAndTheBackupOrDefaultsAreUsed) {
    const auto& [damaged, hasBackup] = GetParam();
    const fs::path main = Temp.Path() / "prefs.json";
    const fs::path backup = Temp.Path() / "prefs.json.bak";
    const fs::path aside = Temp.Path() / "prefs.json.corrupt-1";
    WriteBytes(main, damaged.Bytes);
    // Its values differ from those in GOOD_FILE (90 against 150), so the snapshot below shows
    // whether anything was salvaged from the damaged file.
    const std::string backupText = R"({"COIN": 90, "DAILY_REWARD": "12"})";
    if (hasBackup) WriteBytes(backup, backupText);

    // Made before the store, because the damage is logged while the constructor loads.
    LogCapture log;
    FilePreferenceStore prefs(Temp.Path());

    EXPECT_EQ(prefs.LoadedFrom(), hasBackup ? Source::Backup : Source::Defaults);
    EXPECT_EQ(prefs.Snapshot(), hasBackup ? nlohmann::json::parse(backupText) : nlohmann::json::object());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
    EXPECT_NE(log.Texts()[0].find(aside.string()), std::string::npos) << log.Texts()[0];
    // Together with the next check this shows a move and not a copy: the main name is free again,
    // and the bytes under the new name are unchanged.
    EXPECT_FALSE(fs::exists(main));
    EXPECT_EQ(ReadBytes(aside), damaged.Bytes) << "the damaged file is kept as it was";

    prefs.SetInt("MUSIC", 1);
    ASSERT_TRUE(prefs.Flush());
    nlohmann::json expected = hasBackup ? nlohmann::json::parse(backupText) : nlohmann::json::object();
    expected["MUSIC"] = 1;
    EXPECT_EQ(Reloaded(Temp.Path()), expected);
    // The flush above found no main file, since the damaged one had been moved away. With nothing
    // good to turn into a backup, it has to leave the existing one byte for byte as it was.
    if (hasBackup) {
        EXPECT_EQ(ReadBytes(backup), backupText) << "a damaged file never becomes the backup";
    }
}

// Six kinds of damage, each with and without a backup, give twelve tests with names such as
// AllZerosNoBackup. TrailingGarbage begins with a complete object followed by three zero bytes, so
// a parser that stops at the end of the first value would wrongly accept it. JsonArray is valid
// JSON and counts as damaged only because the top level is not an object.
INSTANTIATE_TEST_SUITE_P(
    FilePreferenceStore, DamagedFileTest,
    ::testing::Combine(
        ::testing::Values(DamagedCase{"TruncatedJson", GOOD_FILE.substr(0, GOOD_FILE.size() / 2)},
                          DamagedCase{"AllZeros", std::string(4096, '\0')},
                          DamagedCase{"RandomGarbage", RandomBytes(512, 17)}, DamagedCase{"EmptyFile", ""},
                          DamagedCase{"JsonArray", R"([{"COIN": 150}])"},
                          DamagedCase{"TrailingGarbage", GOOD_FILE + std::string(3, '\0')}),
        ::testing::Bool()),
    [](const auto& caseInfo) {
        return std::string(std::get<0>(caseInfo.param).Name) +
               (std::get<1>(caseInfo.param) ? "WithBackup" : "NoBackup");
    });

TEST_F(FilePreferenceStoreTest, TheLogSaysInPlainWordsWhatIsWrongWithTheFile) {
    struct Case {
        const char* Bytes;
        const char* Says;  // what follows the file's name
    };
    const Case cases[] = {
        {"[1]", "holds an array instead of an object; moved it to "},
        {"{\"COIN\":", "is not valid JSON at byte "},
    };
    for (const Case& c : cases) {
        WriteBytes(MainFile(), c.Bytes);
        LogCapture log;
        FilePreferenceStore prefs(MainFile().parent_path());
        ASSERT_EQ(log.Lines().size(), 1u) << c.Bytes;
        // Only the start of the line is compared: rfind with position 0 can match nowhere but at
        // the beginning. The rest, a byte offset or the path the file was moved to, is left open.
        const std::string start = "Preferences file '" + MainFile().string() + "' " + c.Says;
        EXPECT_EQ(log.Texts()[0].rfind(start, 0), 0u) << log.Texts()[0];
        // Empties the folder for the next case, which would otherwise find the set-aside file of
        // this one.
        for (const auto& entry : fs::directory_iterator(MainFile().parent_path())) fs::remove(entry.path());
    }
}

// A value of the wrong kind is ignored alone, the same way for every key and kind: one log line
// naming the key, the game's default read, the rest of the file kept and the file not set aside.

struct WrongKindCase {
    const char* Name;
    const char* Key;
    const char* Value;  // as it stands in the file
    bool WantsText;     // how the game reads that key
};
void PrintTo(const WrongKindCase& wrong, std::ostream* out) {
    *out << wrong.Name;
}

class WrongKindTest : public ::testing::TestWithParam<WrongKindCase> {
protected:
    prefs_support::TempFolder Temp;
};

// Puts one bad entry into an otherwise good file, reads it as the game would, then lets the game
// write that key and compares the whole reloaded file.
TEST_P(WrongKindTest, IsIgnoredAloneAndTheRestOfTheFileKept) {
    const WrongKindCase& wrong = GetParam();
    const fs::path main = Temp.Path() / "prefs.json";
    const nlohmann::json others = nlohmann::json::parse(
        R"({"SKIN_STATUS_3": 1, "MUSIC": 1, "CURRENT_STAGE": 41, "FROM_A_LATER_VERSION": "kept"})");
    std::string text = others.dump();
    // Position 1 is just after the opening brace, so for WholeFraction the file starts with
    // {"COIN": 5.0, and goes on with the other entries. The entry is inserted as text so that the
    // value stands in the file just as the case spells it. The comma after it needs `others` to
    // hold something, and the key must not be among the others or the file would hold it twice.
    text.insert(1, "\"" + std::string(wrong.Key) + "\": " + wrong.Value + ", ");
    WriteBytes(main, text);

    LogCapture log;
    FilePreferenceStore prefs(Temp.Path());
    EXPECT_EQ(prefs.LoadedFrom(), Source::File);
    if (wrong.WantsText)
        EXPECT_EQ(prefs.GetString(wrong.Key, "default"), "default");
    else
        EXPECT_EQ(prefs.GetInt(wrong.Key, 7), 7);
    for (const auto& [key, value] : others.items()) {
        if (value.is_string())
            EXPECT_EQ(prefs.GetString(key, ""), value.get<std::string>()) << key;
        else
            EXPECT_EQ(prefs.GetInt(key, 0), value.get<int>()) << key;
    }
    // Counted after the bad key and the others have been read, so the load and those reads
    // together may log one line and no more.
    ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
    EXPECT_NE(log.Texts()[0].find("\"" + std::string(wrong.Key) + "\""), std::string::npos) << log.Texts()[0];
    // Loading must not rewrite the file either: the bad value stays on disk until the game's next
    // save.
    EXPECT_EQ(ReadBytes(main), text) << "the file is not set aside";
    EXPECT_FALSE(fs::exists(Temp.Path() / "prefs.json.corrupt-1"));

    // Reading it again says nothing more, and the game's next write replaces it.
    if (wrong.WantsText)
        prefs.SetString(wrong.Key, "written");
    else
        prefs.SetInt(wrong.Key, 150);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(log.Lines().size(), 1u);
    // The comparison covers the whole file, so it also proves that a key this game does not know
    // comes through a load and a save unchanged.
    nlohmann::json expected = others;
    expected[wrong.Key] = wrong.WantsText ? nlohmann::json("written") : nlohmann::json(150);
    EXPECT_EQ(Reloaded(Temp.Path()), expected);
}

// 2147483648 and -2147483649 lie one past either end of a 32-bit int; cut down to 32 bits they
// would turn into the opposite extreme instead of being refused. 5.0 is a whole number, but the
// JSON library reads it as floating point, so it counts as the wrong kind too. Text such as "777"
// is not converted for an integer read, nor is 5 for a text read.
INSTANTIATE_TEST_SUITE_P(FilePreferenceStore, WrongKindTest,
                         ::testing::Values(WrongKindCase{"WholeFraction", "COIN", "5.0", false},
                                           WrongKindCase{"Fraction", "COIN", "150.5", false},
                                           WrongKindCase{"HugeExponent", "COIN", "1e300", false},
                                           WrongKindCase{"Boolean", "COIN", "true", false},
                                           WrongKindCase{"Null", "COIN", "null", false},
                                           WrongKindCase{"AboveIntRange", "COIN", "2147483648", false},
                                           WrongKindCase{"BelowIntRange", "COIN", "-2147483649", false},
                                           WrongKindCase{"TextForAnInteger", "COIN", "\"777\"", false},
                                           WrongKindCase{"Object", "SELECTED_SKIN", "{\"id\": 2}", false},
                                           WrongKindCase{"Array", "VIBRATE", "[1]", false},
                                           WrongKindCase{"IntegerForAText", "DAILY_REWARD", "5", true},
                                           WrongKindCase{"NullForAText", "DAILY_REWARD", "null", true},
                                           WrongKindCase{"BooleanForAText", "DAILY_REWARD", "false", true}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// Size caps: a file over the cap is not ours and is set aside as damaged; one huge entry in a
// file of normal size is dropped alone, so it never slows a save down.

TEST_F(FilePreferenceStoreTest, FileOverTheSizeCapIsSetAsideAndTheBackupUsed) {
    static constexpr std::size_t ONE_MEGABYTE = 1u << 20;
    // The padding alone is one megabyte, so the file is over the cap as long as the cap is no
    // larger than that. Raising the cap further stops the build here, where the test would
    // otherwise quietly use a file that fits.
    static_assert(FilePreferenceStore::MAX_FILE_BYTES <= ONE_MEGABYTE);
    // Valid JSON with a good COIN, so size is the one reason to refuse it. A store that loaded it
    // would report 150 instead of the backup's 140.
    std::string big = "{\"COIN\": 150, \"PADDING\": \"" + std::string(ONE_MEGABYTE, 'p') + "\"}";
    WriteBytes(MainFile(), big);
    WriteBytes(BackupFile(), R"({"COIN": 140})");
    LogCapture log;
    FilePreferenceStore prefs(Folder());
    EXPECT_EQ(prefs.LoadedFrom(), Source::Backup);
    EXPECT_EQ(prefs.GetInt("COIN", 0), 140);
    EXPECT_TRUE(log.Contains("is larger than")) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(fs::file_size(Folder() / "prefs.json.corrupt-1"), big.size()) << "kept whole, aside";
}

TEST_F(FilePreferenceStoreTest, HugeEntryIsDroppedAtLoadAndUnknownKeysKept) {
    // The value by itself is one byte over the cap, so the entry is too large whether or not its
    // key is counted.
    const std::string huge(FilePreferenceStore::MAX_ENTRY_BYTES + 1, 'h');
    WriteBytes(MainFile(), "{\"COIN\": 150, \"HUGE\": \"" + huge + "\", \"FROM_A_LATER_VERSION\": 9}");
    LogCapture log;
    FilePreferenceStore prefs(Folder());
    EXPECT_EQ(prefs.LoadedFrom(), Source::File);
    EXPECT_FALSE(prefs.HasKey("HUGE"));
    EXPECT_EQ(prefs.GetInt("COIN", 0), 150);
    EXPECT_EQ(prefs.GetInt("FROM_A_LATER_VERSION", 0), 9);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("\"HUGE\"")) << log.Texts()[0];

    prefs.SetInt("COIN", 151);
    ASSERT_TRUE(prefs.Flush());
    // The two entries that remain are short and need far less than 200 bytes, so the bound leaves
    // room for a change of formatting but not for the huge value.
    EXPECT_LT(fs::file_size(MainFile()), 200u) << "the save no longer carries it";
    EXPECT_EQ(Reloaded(Folder()), nlohmann::json::parse(R"({"COIN": 151, "FROM_A_LATER_VERSION": 9})"));
}

TEST_F(FilePreferenceStoreTest, EntryOverTheCapIsNotWritten) {
    FilePreferenceStore prefs(Folder());
    prefs.SetInt("COIN", 5);
    // Exactly as many characters as the cap allows for a whole entry. That this is still too much
    // shows that more than the value's own characters is counted.
    prefs.SetString("HUGE", std::string(FilePreferenceStore::MAX_ENTRY_BYTES, 'h'));
    // Leaving the oversized entry out is not a failed save: Flush reports success and the other
    // keys reach the disk.
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.GetString("HUGE", "").size(), FilePreferenceStore::MAX_ENTRY_BYTES)
        << "kept for this run";
    // Starts after the flush, so whatever the save said about the entry it left out is not
    // counted. Only the reload is watched.
    LogCapture log;
    EXPECT_EQ(Reloaded(Folder()), nlohmann::json::parse(R"({"COIN": 5})"));
    EXPECT_TRUE(log.Lines().empty()) << "the file holds nothing the next load would drop";
}

// A link under the file's name: the data is saved beside the link's target, and the link stays.

struct LinkCase {
    const char* Name;
    // Whether the link holds a relative path, which the system resolves from the folder the link
    // is in and not from the process's working folder.
    bool Relative;
    bool TargetExists;
};
void PrintTo(const LinkCase& link, std::ostream* out) {
    *out << link.Name;
}

class LinkedFileTest : public ::testing::TestWithParam<LinkCase> {
protected:
    prefs_support::TempFolder Temp;
};

TEST_P(LinkedFileTest, SavesThroughTheLinkAndKeepsIt) {
    const fs::path data = Temp.Path() / "data";
    const fs::path elsewhere = Temp.Path() / "synced";
    fs::create_directories(data);
    fs::create_directories(elsewhere);
    const fs::path target = elsewhere / "shuntling.json";
    if (GetParam().TargetExists) WriteBytes(target, R"({"COIN": 100, "MUSIC": 1})");
    // From the data folder, ../synced leads to the sibling folder made above, so both spellings
    // reach the same target.
    fs::create_symlink(GetParam().Relative ? fs::path("../synced/shuntling.json") : target,
                       data / "prefs.json");

    // The first run reads 100, from the target or, when there is none yet, from the default given
    // to GetInt, and saves 101. The second must read that 101 back through the link; it saves 102
    // and leaves 101 in the backup. Two runs are needed so that a backup exists in the
    // TargetNotYetThere case as well.
    for (int coins : {101, 102}) {
        FilePreferenceStore prefs(data);
        EXPECT_EQ(prefs.GetInt("COIN", 100), coins - 1);
        prefs.SetInt("COIN", coins);
        ASSERT_TRUE(prefs.Flush());
    }
    EXPECT_TRUE(fs::is_symlink(data / "prefs.json")) << "the link is not replaced by a plain file";
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(target))["COIN"], 102);
    // The backup takes its name and its place from the link's target, not from the link.
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(elsewhere / "shuntling.json.bak"))["COIN"], 101);
    EXPECT_EQ(Reloaded(data)["COIN"], 102);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data)) names.push_back(entry.path().filename().string());
    // Compares the complete listing, so a backup, a temp file or a set-aside file in the link's
    // folder would fail it.
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json"}) << "nothing is left beside the link";
    EXPECT_FALSE(fs::exists(elsewhere / "shuntling.json.tmp"));
}

INSTANTIATE_TEST_SUITE_P(FilePreferenceStore, LinkedFileTest,
                         ::testing::Values(LinkCase{"Absolute", false, true},
                                           LinkCase{"Relative", true, true},
                                           LinkCase{"TargetNotYetThere", true, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// A file whose read fails with a real I/O error (reading the start of /proc/self/mem gives EIO):
// it stays where it is and nothing is written over it.
TEST_F(FilePreferenceStoreTest, FileThatCannotBeReadIsLeftInPlaceAndNotWrittenOver) {
    fs::create_symlink("/proc/self/mem", MainFile());
    {
        LogCapture log;
        FilePreferenceStore prefs(Folder());
        EXPECT_EQ(prefs.Snapshot(), nlohmann::json::object());
        ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Texts());
        EXPECT_TRUE(log.Contains("cannot be read")) << log.Texts()[0];
        prefs.SetInt("COIN", 140);
        // Flush reports failure although the disk would accept a write: the unread file may still
        // hold good progress, and a save built from defaults would destroy it.
        EXPECT_FALSE(prefs.Flush()) << "nothing may replace the unread file";
        EXPECT_FALSE(prefs.Flush());
        EXPECT_EQ(log.Lines().size(), 1u) << "said once";
        EXPECT_EQ(prefs.GetInt("COIN", 0), 140) << "the game plays on from memory";
    }
    EXPECT_TRUE(fs::is_symlink(MainFile()));
    EXPECT_EQ(fs::read_symlink(MainFile()), "/proc/self/mem");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json"}) << "nothing moved aside, nothing written";
}

TEST_F(FilePreferenceStoreTest, DamagedBackupIsMovedAsideTooAndDefaultsAreUsed) {
    WriteBytes(MainFile(), "{\"COIN\":");
    WriteBytes(BackupFile(), "[]");
    LogCapture log;
    FilePreferenceStore prefs(Folder());
    EXPECT_EQ(prefs.LoadedFrom(), Source::Defaults);
    EXPECT_EQ(prefs.Snapshot(), nlohmann::json::object());
    // The backup's new name has .bak in the middle and so does not contain this text, which keeps
    // the two counts apart.
    EXPECT_EQ(log.Count("prefs.json.corrupt-1"), 1u);
    EXPECT_EQ(log.Count("prefs.json.bak.corrupt-1"), 1u);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(ReadBytes(Folder() / "prefs.json.corrupt-1"), "{\"COIN\":");
    EXPECT_EQ(ReadBytes(Folder() / "prefs.json.bak.corrupt-1"), "[]");
}

TEST_F(FilePreferenceStoreTest, NumbersSetAsideFilesPastExistingOnes) {
    WriteBytes(Folder() / "prefs.json.corrupt-1", "older");
    WriteBytes(Folder() / "prefs.json.corrupt-2", "old");
    WriteBytes(MainFile(), "new");
    LogCapture log;
    FilePreferenceStore prefs(Folder());
    // The numbers 1 and 2 are taken, so the new file gets 3 and nothing older is overwritten.
    // Three set-aside files are still within KEPT_DAMAGED_FILES, which is why the oldest is
    // expected to be there too.
    EXPECT_TRUE(log.Contains("prefs.json.corrupt-3"));
    EXPECT_EQ(ReadBytes(Folder() / "prefs.json.corrupt-1"), "older");
    EXPECT_EQ(ReadBytes(Folder() / "prefs.json.corrupt-3"), "new");
}

TEST_F(FilePreferenceStoreTest, FileOverTheSizeCapIsSetAsideWithoutBeingReadWhole) {
    WriteBytes(MainFile(), "{}");
    // Growing a file this way fills the added part with zero bytes. The result is one byte over
    // the cap, the smallest size that has to be refused.
    fs::resize_file(MainFile(), FilePreferenceStore::MAX_FILE_BYTES + 1);
    LogCapture log;
    FilePreferenceStore prefs(Folder());
    EXPECT_EQ(prefs.LoadedFrom(), Source::Defaults);
    EXPECT_TRUE(log.Contains("prefs.json.corrupt-1")) << ::testing::PrintToString(log.Texts());
    prefs.SetInt("COIN", 5);
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(Reloaded(Folder())["COIN"], 5);
}

// What a look at a folder finds: each name with the kind of thing it is and what it holds or
// points to, so a test can tell that nothing in it was moved, replaced or written through.
std::map<std::string, std::string> Inventory(const fs::path& folder) {
    // Sorted by name, so two inventories can be compared whatever order the folder is listed in.
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Links have to be tested first, because the checks after it follow them: a link to a
        // folder would be noted as a folder, and a link to itself cannot be resolved at all. A
        // pipe ends up as "other" without being opened, which could block.
        if (entry.is_symlink())
            found[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            found[name] = "file " + ReadBytes(entry.path());
        else if (entry.is_directory())
            found[name] = "folder";
        else
            found[name] = "other";
    }
    return found;
}

struct NotOursCase {
    const char* Name;
    // Makes the thing under the data folder's "prefs.json"; `outside` is a folder beside the data.
    std::function<void(const fs::path& main, const fs::path& outside)> Make;
};
void PrintTo(const NotOursCase& odd, std::ostream* out) {
    *out << odd.Name;
}

class NotOursTest : public ::testing::TestWithParam<NotOursCase> {
protected:
    prefs_support::TempFolder Temp;
};

// Something under the file's name that is no save of ours is neither moved, nor replaced, nor
// written through, however the game runs; the game starts afresh without saving and says so.
TEST_P(NotOursTest, IsLeftAsItIsAndNothingIsWritten) {
    const fs::path data = Temp.Path() / "data";
    const fs::path outside = Temp.Path() / "outside";
    fs::create_directories(data);
    fs::create_directories(outside);
    WriteBytes(outside / "holiday.jpg", "JFIF");
    GetParam().Make(data / "prefs.json", outside);
    // Taken after the odd thing is in place and before any store exists, so a difference at the
    // end must come from the two runs.
    const auto dataBefore = Inventory(data);
    const auto outsideBefore = Inventory(outside);

    // The second run shows that the first left nothing behind that changes the outcome, and that
    // the notice is given again at each start for as long as the odd thing stays.
    for (int run = 0; run < 2; ++run) {
        LogCapture log;
        FilePreferenceStore prefs(data);
        std::vector<std::string> notices;
        prefs.SetNoticeHandler([&](const std::string& text) { notices.push_back(text); });
        EXPECT_EQ(prefs.LoadedFrom(), Source::Defaults);
        EXPECT_FALSE(prefs.CanSave());
        // The handler was set only after the constructor had loaded, yet the notice arrives: the
        // store keeps what it has to say until there is someone to tell.
        ASSERT_EQ(notices.size(), 1u) << ::testing::PrintToString(notices);
        EXPECT_NE(notices[0].find("left as it is"), std::string::npos) << notices[0];
        prefs.SetInt("COIN", 5);
        EXPECT_FALSE(prefs.Flush());
        EXPECT_EQ(prefs.GetInt("COIN", 0), 5) << "the game plays on from memory";
    }
    EXPECT_EQ(Inventory(data), dataBefore);
    EXPECT_EQ(Inventory(outside), outsideBefore);
}

INSTANTIATE_TEST_SUITE_P(
    FilePreferenceStore, NotOursTest,
    ::testing::Values(
        NotOursCase{"NamedPipe", [](const fs::path& main,
                                    const fs::path&) { ASSERT_EQ(::mkfifo(main.c_str(), 0644), 0); }},
        NotOursCase{"Folder",
                    [](const fs::path& main, const fs::path&) {
                        fs::create_directory(main);
                        WriteBytes(main / "inside", "x");
                    }},
        NotOursCase{"LinkToAFolderOfPhotos",
                    [](const fs::path& main, const fs::path&) { fs::create_symlink("../outside", main); }},
        NotOursCase{"LinkToAFileThatIsNotASave",
                    [](const fs::path& main, const fs::path& outside) {
                        // Plain text that is not JSON. The same bytes directly under the main name
                        // would be moved aside as a damaged save; reached through a link they
                        // belong to someone else and have to stay.
                        WriteBytes(outside / "notes.txt", "my notes");
                        fs::create_symlink(outside / "notes.txt", main);
                    }},
        NotOursCase{"LinkToADevice",
                    [](const fs::path& main, const fs::path&) { fs::create_symlink("/dev/null", main); }},
        NotOursCase{"LinkToItself",
                    [](const fs::path& main, const fs::path&) { fs::create_symlink("prefs.json", main); }}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST_F(FilePreferenceStoreTest, SomethingNotOursUnderTheNameStillLetsTheBackupBeUsed) {
    fs::create_directory(MainFile());
    WriteBytes(BackupFile(), R"({"COIN": 70})");
    LogCapture log;
    FilePreferenceStore prefs(Folder());
    EXPECT_EQ(prefs.LoadedFrom(), Source::Backup);
    EXPECT_EQ(prefs.GetInt("COIN", 0), 70);
    // The values came from a good backup, but the main name is still taken by the folder, so
    // saving stays impossible for this run.
    EXPECT_FALSE(prefs.Flush());
    EXPECT_TRUE(fs::is_directory(MainFile()));
}

// Whatever sits under a temp file's name when a save starts, the save makes its own file afresh:
// a link there is removed, never written through.
TEST_F(FilePreferenceStoreTest, ALinkUnderATempNameIsNeverWrittenThrough) {
    const fs::path notes = Folder() / "elsewhere" / "notes.txt";
    fs::create_directories(notes.parent_path());
    WriteBytes(notes, "my notes");
    {
        // Gives the folder a good main file, so that the later save has something to back up and
        // therefore uses both temp names.
        FilePreferenceStore prefs(Folder());
        prefs.SetInt("COIN", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    fs::create_symlink(notes, Folder() / "prefs.json.tmp");
    fs::create_symlink(notes, Folder() / "prefs.json.bak.tmp");
    FilePreferenceStore prefs(Folder());
    prefs.SetInt("COIN", 2);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(ReadBytes(notes), "my notes");
    EXPECT_EQ(Reloaded(Folder())["COIN"], 2);
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(BackupFile()))["COIN"], 1);
    // symlink_status looks at the name itself and not at what a link points to, so a link left
    // behind would be noticed whether or not its target exists.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Folder() / "prefs.json.tmp")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Folder() / "prefs.json.bak.tmp")));
}

// A damaged file is said once, with where it was kept; only the newest few set-aside files stay.
TEST_F(FilePreferenceStoreTest, ADamagedFileIsToldOnceWithWhereItWasKept) {
    struct Case {
        const char* Name;
        bool HasBackup;
        const char* Says;
    };
    for (const Case& c : {Case{"with a backup", true, "restored from its backup"},
                          Case{"without one", false, "started afresh"}}) {
        SCOPED_TRACE(c.Name);
        // Both cases share the fixture's folder. Without this the second would find corrupt-1
        // already taken and its file would get another number than the one expected below.
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        WriteBytes(MainFile(), "{\"COIN\": 4");
        if (c.HasBackup) WriteBytes(BackupFile(), R"({"COIN": 3})");
        LogCapture log;
        std::vector<std::string> notices;
        {
            FilePreferenceStore prefs(Folder());
            prefs.SetNoticeHandler([&](const std::string& text) { notices.push_back(text); });
            // A change, so that the flush writes a good main file; the later start depends on
            // finding one.
            prefs.SetInt("MUSIC", 1);
            ASSERT_TRUE(prefs.Flush());
        }
        // Checked once the store is gone, so loading, saving and closing together may give one
        // notice at most.
        ASSERT_EQ(notices.size(), 1u) << ::testing::PrintToString(notices);
        EXPECT_NE(notices[0].find(c.Says), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find((Folder() / "prefs.json.corrupt-1").string()), std::string::npos)
            << notices[0];
        FilePreferenceStore again(Folder());
        std::vector<std::string> later;
        again.SetNoticeHandler([&](const std::string& text) { later.push_back(text); });
        EXPECT_TRUE(later.empty()) << "said once: the next start finds a good file";
    }
}

TEST_F(FilePreferenceStoreTest, OnlyTheNewestDamagedFilesAreKept) {
    // With the new file as number 6 there are six numbered ones, of which the newest three, 4, 5
    // and 6, stay. The name ending in x has no number, so it is neither counted nor removed.
    for (int n = 1; n <= 5; ++n) WriteBytes(Folder() / ("prefs.json.corrupt-" + std::to_string(n)), "old");
    WriteBytes(Folder() / "prefs.json.corrupt-x", "not one of ours");
    WriteBytes(MainFile(), "new");
    LogCapture log;
    FilePreferenceStore prefs(Folder());
    std::vector<std::string> kept;
    // Inventory returns the names sorted, so the collected list can be compared with the expected
    // one directly.
    for (const auto& [name, what] : Inventory(Folder()))
        if (name.rfind("prefs.json.corrupt-", 0) == 0) kept.push_back(name);
    const std::vector<std::string> expected = {"prefs.json.corrupt-4", "prefs.json.corrupt-5",
                                               "prefs.json.corrupt-6", "prefs.json.corrupt-x"};
    // The expected names are written out for a limit of three. If the limit changes, this stops
    // the test with the reason instead of a puzzling difference between two lists.
    ASSERT_EQ(FilePreferenceStore::KEPT_DAMAGED_FILES, 3u);
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(ReadBytes(Folder() / "prefs.json.corrupt-6"), "new");
}

// Failed writes: Flush says so, logs it, and whatever file was there stays whole.

struct FailedWriteCase {
    const char* Name;
    // Given the test's temp folder, returns the store's folder; Break runs after the first save.
    std::function<fs::path(const fs::path&)> Folder;
    std::function<void(const fs::path& folder)> Break;
    // False where Break takes the old file away itself, so there is nothing left to compare.
    bool OldFileRemains;
};
void PrintTo(const FailedWriteCase& failed, std::ostream* out) {
    *out << failed.Name;
}

class FailedWriteTest : public ::testing::TestWithParam<FailedWriteCase> {
protected:
    prefs_support::TempFolder Temp;
};

TEST_P(FailedWriteTest, ReturnsFalseLogsAndLeavesTheOldFileWhole) {
    fs::path folder = GetParam().Folder(Temp.Path());
    FilePreferenceStore prefs(folder);
    prefs.SetInt("COIN", 150);
    // Kept and not checked at once: it is asserted below only where the old file has to survive,
    // since that comparison means nothing without a first save.
    bool firstSaved = prefs.Flush();
    std::string before = ReadBytes(folder / "prefs.json");
    GetParam().Break(folder);

    // Starts after the first save and the damage, so the single line counted below belongs to the
    // failing flush.
    LogCapture log;
    prefs.SetInt("COIN", 151);
    EXPECT_FALSE(prefs.Flush());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
    EXPECT_NE(log.Texts()[0].find("Could not save preferences"), std::string::npos) << log.Texts()[0];
    EXPECT_EQ(prefs.GetInt("COIN", 0), 151) << "the value stays in memory for the next try";
    if (GetParam().OldFileRemains) {
        ASSERT_TRUE(firstSaved);
        EXPECT_EQ(ReadBytes(folder / "prefs.json"), before);
        // Goes further than the bytes: the old file must also still load while the obstacle is in
        // the folder.
        EXPECT_EQ(Reloaded(folder)["COIN"], 150);
    }
}

// FolderRemoved shows that Flush reports a vanished folder and does not make it again, although
// the constructor made it at the start. In the other case the temp name is taken before the main
// file is touched, so the old save has to come through whole.
INSTANTIATE_TEST_SUITE_P(
    FilePreferenceStore, FailedWriteTest,
    ::testing::Values(FailedWriteCase{"FolderRemoved", [](const fs::path& temp) { return temp / "data"; },
                                      [](const fs::path& folder) { fs::remove_all(folder); }, false},
                      FailedWriteCase{"TempNameTakenByAFolder", [](const fs::path& temp) { return temp; },
                                      [](const fs::path& folder) {
                                          fs::create_directory(folder / "prefs.json.tmp");
                                          // A folder with something in it cannot be removed by a
                                          // plain delete, so the store cannot clear the name and
                                          // make its temp file.
                                          WriteBytes(folder / "prefs.json.tmp" / "inside", "x");
                                      },
                                      true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// A folder that cannot be made: the game plays on without saving, said once in the log and once
// to the player, however often it flushes.
TEST_F(FilePreferenceStoreTest, FolderThatCannotBeCreatedIsSaidOnceAndFlushesStayQuiet) {
    // A plain file where a parent folder is needed makes the creation fail whatever rights the
    // test runs with.
    WriteBytes(Folder() / "blocker", "x");
    LogCapture log;
    FilePreferenceStore prefs(Folder() / "blocker" / "data");
    std::vector<std::string> notices;
    prefs.SetNoticeHandler([&](const std::string& text) { notices.push_back(text); });
    // A new value each time gives each flush something to save, so the quiet is not due to skipped
    // writes.
    for (int coins = 1; coins <= 3; ++coins) {
        prefs.SetInt("COIN", coins);
        EXPECT_FALSE(prefs.Flush());
    }
    ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(log.Contains("Could not create the preferences folder")) << log.Texts()[0];
    ASSERT_EQ(notices.size(), 1u) << ::testing::PrintToString(notices);
    // Only the start is fixed; the reason that follows depends on the failure.
    EXPECT_EQ(notices[0].rfind("Your progress cannot be saved", 0), 0u) << notices[0];
    EXPECT_EQ(prefs.GetInt("COIN", 0), 3);
}

// A save that starts failing in the middle of a run is told to the player once.
TEST_F(FilePreferenceStoreTest, FailingSaveGivesOneNoticeAndOneLineWhileItRepeats) {
    FilePreferenceStore prefs(Folder());
    std::vector<std::string> notices;
    prefs.SetNoticeHandler([&](const std::string& text) { notices.push_back(text); });
    prefs.SetInt("COIN", 1);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_TRUE(notices.empty());
    // The first save worked, so unlike a folder that was never there, this trouble begins while
    // the game is running.
    fs::create_directory(Folder() / "prefs.json.tmp");
    WriteBytes(Folder() / "prefs.json.tmp" / "inside", "x");
    LogCapture log;
    for (int coins = 2; coins <= 4; ++coins) {
        prefs.SetInt("COIN", coins);
        EXPECT_FALSE(prefs.Flush());
    }
    EXPECT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Texts());
    ASSERT_EQ(notices.size(), 1u);
    // Compared in full, including the system's own text for the error Linux gives when a folder is
    // deleted as if it were a file. The log line checked next also names the step that failed,
    // which the player is not shown.
    EXPECT_EQ(notices[0], "Your progress cannot be saved: Is a directory.");
    EXPECT_TRUE(log.Contains("removing the old")) << log.Texts()[0];
}

TEST_F(FilePreferenceStoreTest, TriesAgainOnTheNextFlushAfterAFailure) {
    FilePreferenceStore prefs(Folder());
    prefs.SetInt("COIN", 1);
    ASSERT_TRUE(prefs.Flush());
    fs::create_directory(Folder() / "prefs.json.tmp");
    WriteBytes(Folder() / "prefs.json.tmp" / "inside", "x");
    prefs.SetInt("COIN", 2);
    {
        LogCapture quiet;
        ASSERT_FALSE(prefs.Flush());
    }
    fs::remove_all(Folder() / "prefs.json.tmp");
    // A failed flush must leave the store knowing that 2 is not on the disk. If it counted the
    // values as saved once tried, this call would skip the write and the reload would still give
    // 1.
    EXPECT_TRUE(prefs.Flush()) << "nothing was set since, but the value was never saved";
    EXPECT_EQ(Reloaded(Folder())["COIN"], 2);
}

// A full disk, made with a file size limit in a child process so the test runner is untouched.
TEST_F(FilePreferenceStoreTest, FullDiskFailsTheFlushAndKeepsTheOldFile) {
    {
        FilePreferenceStore prefs(Folder());
        prefs.SetInt("COIN", 150);
        ASSERT_TRUE(prefs.Flush());
    }
    const std::string before = ReadBytes(MainFile());
    // The child's exit code is its only way to report, since a failed expectation there would be
    // recorded in the child's own copy of the test runner and lost with it.
    enum ChildResult { FAILED_AND_LOGGED = 0, SUCCEEDED = 1, NOT_LOGGED = 2, CRASHED = 3 };
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set first, so an exception caught below still ends in a code that fails the test.
        int result = CRASHED;
        try {
            // Going over the file size limit raises SIGXFSZ, which ends the process by default.
            // Once it is ignored, as done next, the write returns an error instead, and the store
            // can handle it as it would a full disk.
            eng::Log::SetEcho(false);
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Lowers the soft limit to 64 bytes per file. The old save with its single short entry
            // fits, while the value of 4096 characters set below does not, so the new file fails
            // part of the way through.
            limit.rlim_cur = 64;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            FilePreferenceStore prefs(Folder());
            prefs.SetString("DAILY_REWARD", std::string(4096, '7'));
            LogCapture log;
            if (prefs.Flush())
                result = SUCCEEDED;
            else
                result = log.Contains("Could not save preferences") ? FAILED_AND_LOGGED : NOT_LOGGED;
        } catch (...) {
        }
        // Leaves without running destructors or exit handlers. The fixture's teardown must not act
        // on the folder the parent still has to inspect, and output buffered before the fork must
        // not be written twice.
        _exit(result);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An exit code exists only if the child ended by itself; had a signal killed it, the
    // comparison below would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), FAILED_AND_LOGGED);
    // Compared in the parent, which has no size limit, against the bytes it read before the fork.
    EXPECT_EQ(ReadBytes(MainFile()), before);
    EXPECT_FALSE(fs::exists(Folder() / "prefs.json.tmp")) << "the partial temp file is removed";
}

}  // namespace
