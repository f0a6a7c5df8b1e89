// Analytics lines stay whole: a full disk that takes only part of a line leaves no piece of it, and a
// line cut short by anything else never has the next one glued to it.

#include "engine/bridge/LineFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/bridge/BridgeFixture.h"

namespace {

using bridge_support::TinyDisk;

// Reads in binary, so the comparisons see the exact bytes. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LineFileTest : public bridge_support::BridgeTest {
protected:
    std::filesystem::path File() const { return DataFolder() / "events.jsonl"; }
};

TEST_F(LineFileTest, AShortOrFailedWriteLeavesOnlyWholeLines) {
    std::string error;
    ASSERT_TRUE(eng::AppendWholeLine(File(), "{\"event\":\"one\"}\n", error));
    // With room 0 the first write fails outright. With 1, 7 or 15 a part goes in and the next
    // write fails; at 15 only the newline is missing. Each round must leave the file as it found
    // it, or the next comparison fails too.
    for (size_t room : {0u, 1u, 7u, 15u}) {  // the line is 16 bytes long
        TinyDisk disk{room};
        EXPECT_FALSE(eng::AppendWholeLine(File(), "{\"event\":\"two\"}\n", error, disk)) << room;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadAll(File()), "{\"event\":\"one\"}\n") << "room for " << room << " bytes";
    }
    // Room for exactly the 16 bytes: a line that fits to the byte is no failure.
    TinyDisk roomy{16};
    EXPECT_TRUE(eng::AppendWholeLine(File(), "{\"event\":\"two\"}\n", error, roomy));
    EXPECT_EQ(ReadAll(File()), "{\"event\":\"one\"}\n{\"event\":\"two\"}\n");
}

TEST_F(LineFileTest, ALineCutShortBeforeGetsTheNextOneOnAFreshLine) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the append looks at it.
    std::ofstream(File(), std::ios::binary) << "{\"event\":\"one\"}\n{\"even";  // from an older crash
    std::string error;
    ASSERT_TRUE(eng::AppendWholeLine(File(), "{\"event\":\"two\"}\n", error));
    // The broken piece is kept and ended with a newline, so only that one line is lost to a
    // reader.
    EXPECT_EQ(ReadAll(File()), "{\"event\":\"one\"}\n{\"even\n{\"event\":\"two\"}\n");
}

TEST_F(LineFileTest, AFileThatWouldPassItsBoundRollsOverKeepingOneOlderPart) {
    struct Case {
        const char* what;
        std::string held, older, line;
        std::string heldAfter, olderAfter;  // olderAfter empty: no older part
    };
    const std::string line = "{\"event\":\"two\"}\n";  // 16 bytes; the bound is 40
    // A file may reach the bound but not pass it: 24 held bytes plus 16 make 40 and stay, 31 plus
    // 16 make 47 and roll over. The 51-byte line can never fit, so it rolls "one" aside and then
    // stands alone.
    const Case cases[] = {
        {"no file yet", "", "", line, line, ""},
        {"room left, to the byte", std::string(23, 'a') + "\n", "", line, std::string(23, 'a') + "\n" + line,
         ""},
        {"full: the file moves aside", std::string(30, 'a') + "\n", "", line, line,
         std::string(30, 'a') + "\n"},
        {"full again: the older part is replaced", std::string(30, 'b') + "\n", "old\n", line, line,
         std::string(30, 'b') + "\n"},
        {"a line longer than the bound gets a file of its own", "one\n", "", std::string(50, 'c') + "\n",
         std::string(50, 'c') + "\n", "one\n"},
    };
    for (const Case& c : cases) {
        // The cases share one data folder, so both parts go first; removing a missing file is no
        // error.
        std::filesystem::remove(File());
        std::filesystem::remove(eng::OlderPart(File()));
        if (!c.held.empty()) std::ofstream(File(), std::ios::binary) << c.held;
        if (!c.older.empty()) std::ofstream(eng::OlderPart(File()), std::ios::binary) << c.older;
        std::string error;
        // The roll-over comes before the append and is told the size of the line to come; the
        // append takes no bound of its own.
        ASSERT_TRUE(eng::RollOverWhenFull(File(), c.line.size(), 40, error)) << c.what << ": " << error;
        ASSERT_TRUE(eng::AppendWholeLine(File(), c.line, error)) << c.what;
        EXPECT_EQ(ReadAll(File()), c.heldAfter) << c.what;
        // Checked apart from the content, since ReadAll cannot tell a missing file from an empty
        // one.
        EXPECT_EQ(std::filesystem::exists(eng::OlderPart(File())), !c.olderAfter.empty()) << c.what;
        if (!c.olderAfter.empty()) {
            EXPECT_EQ(ReadAll(eng::OlderPart(File())), c.olderAfter) << c.what;
        }
    }
}

}  // namespace
