// The file store on disk: reloads, the backup, damaged files and failed writes.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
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

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

nlohmann::json Reloaded(const fs::path& folder) {
    return FilePreferenceStore(folder).Snapshot();
}

class FilePreferenceStoreTest : public ::testing::Test {
protected:
    fs::path Folder() const { return _temp.Path(); }
    fs::path MainFile() const { return _temp.Path() / "prefs.json"; }
    fs::path BackupFile() const { return _temp.Path() / "prefs.json.bak"; }

private:
    prefs_support::TempFolder _temp;
};

TEST_F(FilePreferenceStoreTest, RoundTripsIntsAndStringsAcrossReload) {
    const std::string nulInside("a\0b", 3);
    {
        FilePreferenceStore prefs(Folder());
        EXPECT_EQ(prefs.LoadedFrom(), Source::Defaults);
        prefs.SetInt("COIN", 150);
        prefs.SetInt("MIN", INT_MIN);
        prefs.SetInt("MAX", INT_MAX);
        prefs.SetString("DAILY_REWARD", "-8584975396854775808");
        prefs.SetString("EMPTY", "");
        prefs.SetString("UNICODE", "\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80");
        prefs.SetString("ESCAPES", "quote\" backslash\\ newline\n tab\t bell\x07");
        prefs.SetString("NUL", nulInside);
        prefs.SetInt("", 5);
        prefs.SetString("BAD_UTF8", "x\xfe");
        ASSERT_TRUE(prefs.Flush());
    }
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
    EXPECT_EQ(prefs.GetString("BAD_UTF8", ""), "x\xef\xbf\xbd");
    // Kinds survive the file too.
    EXPECT_EQ(prefs.GetString("COIN", "none"), "none");
    EXPECT_EQ(prefs.GetInt("DAILY_REWARD", -1), -1);
}

TEST_F(FilePreferenceStoreTest, WritesAPlainJsonObject) {
    FilePreferenceStore prefs(Folder());
    prefs.SetInt("COIN", 150);
    prefs.SetString("DAILY_REWARD", "-8584975396854775808");
    ASSERT_TRUE(prefs.Flush());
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
    fs::remove(MainFile());
    LogCapture log;
    FilePreferenceStore prefs(Folder());
    EXPECT_EQ(prefs.LoadedFrom(), Source::Backup);
    EXPECT_EQ(prefs.GetInt("COIN", 0), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Texts()[0].find(BackupFile().string()), std::string::npos) << log.Texts()[0];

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
    prefs.DeleteKey("NEVER_SET");
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(InodeOf(MainFile()), written);
    prefs.SetInt("COIN", 151);
    EXPECT_TRUE(prefs.Flush());
    EXPECT_NE(InodeOf(MainFile()), written);
}

TEST_F(FilePreferenceStoreTest, CreatesAMissingFolderAndUsesTheGivenFileName) {
    fs::path nested = Folder() / "a" / "b";
    {
        FilePreferenceStore prefs(nested, "settings.json");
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
    const char* Name;
    std::string Bytes;
};
void PrintTo(const DamagedCase& damaged, std::ostream* out) {
    *out << damaged.Name;
}

std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

const std::string GOOD_FILE = R"({"COIN": 150, "DAILY_REWARD": "-8584975396854775808", "SKIN_STATUS_3": 1})";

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
    const std::string backupText = R"({"COIN": 90, "DAILY_REWARD": "12"})";
    if (hasBackup) WriteBytes(backup, backupText);

    LogCapture log;
    FilePreferenceStore prefs(Temp.Path());

    EXPECT_EQ(prefs.LoadedFrom(), hasBackup ? Source::Backup : Source::Defaults);
    EXPECT_EQ(prefs.Snapshot(), hasBackup ? nlohmann::json::parse(backupText) : nlohmann::json::object());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
    EXPECT_NE(log.Texts()[0].find(aside.string()), std::string::npos) << log.Texts()[0];
    EXPECT_FALSE(fs::exists(main));
    EXPECT_EQ(ReadBytes(aside), damaged.Bytes) << "the damaged file is kept as it was";

    prefs.SetInt("MUSIC", 1);
    ASSERT_TRUE(prefs.Flush());
    nlohmann::json expected = hasBackup ? nlohmann::json::parse(backupText) : nlohmann::json::object();
    expected["MUSIC"] = 1;
    EXPECT_EQ(Reloaded(Temp.Path()), expected);
    if (hasBackup) {
        EXPECT_EQ(ReadBytes(backup), backupText) << "a damaged file never becomes the backup";
    }
}

INSTANTIATE_TEST_SUITE_P(
    FilePreferenceStore, DamagedFileTest,
    ::testing::Combine(
        ::testing::Values(DamagedCase{"TruncatedJson", GOOD_FILE.substr(0, GOOD_FILE.size() / 2)},
                          DamagedCase{"AllZeros", std::string(4096, '\0')},
                          DamagedCase{"RandomGarbage", RandomBytes(512, 17)}, DamagedCase{"EmptyFile", ""},
                          DamagedCase{"JsonArray", R"([{"COIN": 150}])"},
                          DamagedCase{"FractionalValue", R"({"COIN": 150.5})"},
                          DamagedCase{"BooleanValue", R"({"COIN": 150, "MUSIC": true})"},
                          DamagedCase{"NullValue", R"({"DAILY_REWARD": null})"},
                          DamagedCase{"NestedValue", R"({"COIN": {"value": 150}})"},
                          DamagedCase{"IntegerOutOfRange", R"({"COIN": 4294967296})"},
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
        {R"({"COIN": {"A": 1}})", "holds an object under key \"COIN\"; moved it to "},
        {"[1]", "holds an array instead of an object; moved it to "},
        {"{\"COIN\":", "is not valid JSON at byte "},
    };
    for (const Case& c : cases) {
        WriteBytes(MainFile(), c.Bytes);
        LogCapture log;
        FilePreferenceStore prefs(MainFile().parent_path());
        ASSERT_EQ(log.Lines().size(), 1u) << c.Bytes;
        const std::string start = "Preferences file '" + MainFile().string() + "' " + c.Says;
        EXPECT_EQ(log.Texts()[0].rfind(start, 0), 0u) << log.Texts()[0];
        for (const auto& entry : fs::directory_iterator(MainFile().parent_path())) fs::remove(entry.path());
    }
}

TEST_F(FilePreferenceStoreTest, DamagedBackupIsMovedAsideTooAndDefaultsAreUsed) {
    WriteBytes(MainFile(), "{\"COIN\":");
    WriteBytes(BackupFile(), "[]");
    LogCapture log;
    FilePreferenceStore prefs(Folder());
    EXPECT_EQ(prefs.LoadedFrom(), Source::Defaults);
    EXPECT_EQ(prefs.Snapshot(), nlohmann::json::object());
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
    EXPECT_TRUE(log.Contains("prefs.json.corrupt-3"));
    EXPECT_EQ(ReadBytes(Folder() / "prefs.json.corrupt-1"), "older");
    EXPECT_EQ(ReadBytes(Folder() / "prefs.json.corrupt-3"), "new");
}

struct OddFileCase {
    const char* Name;
    std::function<void(const fs::path&)> Make;
};
void PrintTo(const OddFileCase& odd, std::ostream* out) {
    *out << odd.Name;
}

class OddFileTest : public ::testing::TestWithParam<OddFileCase> {
protected:
    prefs_support::TempFolder Temp;
};

// Nothing that can sit under the file's name stops the game from starting or saving.
TEST_P(OddFileTest, IsSetAsideWithoutHangingOrReadingItWhole) {
    const fs::path main = Temp.Path() / "prefs.json";
    GetParam().Make(main);
    LogCapture log;
    FilePreferenceStore prefs(Temp.Path());
    EXPECT_EQ(prefs.LoadedFrom(), Source::Defaults);
    EXPECT_TRUE(log.Contains("prefs.json.corrupt-1")) << ::testing::PrintToString(log.Texts());
    prefs.SetInt("COIN", 5);
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(Reloaded(Temp.Path())["COIN"], 5);
}

INSTANTIATE_TEST_SUITE_P(
    FilePreferenceStore, OddFileTest,
    ::testing::Values(OddFileCase{"Oversized",
                                  [](const fs::path& path) {
                                      WriteBytes(path, "{}");
                                      fs::resize_file(path, FilePreferenceStore::MAX_FILE_BYTES + 1);
                                  }},
                      OddFileCase{"NamedPipe",
                                  [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
                      OddFileCase{"Folder",
                                  [](const fs::path& path) {
                                      fs::create_directory(path);
                                      WriteBytes(path / "inside", "x");
                                  }}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// Failed writes: Flush says so, logs it, and whatever file was there stays whole.

struct FailedWriteCase {
    const char* Name;
    // Given the test's temp folder, returns the store's folder; Break runs after the first save.
    std::function<fs::path(const fs::path&)> Folder;
    std::function<void(const fs::path& folder)> Break;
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
    bool firstSaved = prefs.Flush();
    std::string before = ReadBytes(folder / "prefs.json");
    GetParam().Break(folder);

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
        EXPECT_EQ(Reloaded(folder)["COIN"], 150);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FilePreferenceStore, FailedWriteTest,
    ::testing::Values(FailedWriteCase{"FolderRemoved", [](const fs::path& temp) { return temp / "data"; },
                                      [](const fs::path& folder) { fs::remove_all(folder); }, false},
                      FailedWriteCase{"ParentIsARegularFile",
                                      [](const fs::path& temp) {
                                          WriteBytes(temp / "blocker", "x");
                                          return temp / "blocker" / "data";
                                      },
                                      [](const fs::path&) {}, false},
                      FailedWriteCase{"TempNameTakenByAFolder", [](const fs::path& temp) { return temp; },
                                      [](const fs::path& folder) {
                                          fs::create_directory(folder / "prefs.json.tmp");
                                          WriteBytes(folder / "prefs.json.tmp" / "inside", "x");
                                      },
                                      true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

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
    enum ChildResult { FAILED_AND_LOGGED = 0, SUCCEEDED = 1, NOT_LOGGED = 2, CRASHED = 3 };
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int result = CRASHED;
        try {
            eng::Log::SetEcho(false);
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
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
        _exit(result);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), FAILED_AND_LOGGED);
    EXPECT_EQ(ReadBytes(MainFile()), before);
    EXPECT_FALSE(fs::exists(Folder() / "prefs.json.tmp")) << "the partial temp file is removed";
}

}  // namespace
