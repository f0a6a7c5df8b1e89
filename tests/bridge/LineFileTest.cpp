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
    for (size_t room : {0u, 1u, 7u, 15u}) {  // the line is 16 bytes long
        TinyDisk disk{room};
        EXPECT_FALSE(eng::AppendWholeLine(File(), "{\"event\":\"two\"}\n", error, disk)) << room;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadAll(File()), "{\"event\":\"one\"}\n") << "room for " << room << " bytes";
    }
    TinyDisk roomy{16};
    EXPECT_TRUE(eng::AppendWholeLine(File(), "{\"event\":\"two\"}\n", error, roomy));
    EXPECT_EQ(ReadAll(File()), "{\"event\":\"one\"}\n{\"event\":\"two\"}\n");
}

TEST_F(LineFileTest, ALineCutShortBeforeGetsTheNextOneOnAFreshLine) {
    std::ofstream(File(), std::ios::binary) << "{\"event\":\"one\"}\n{\"even";  // from an older crash
    std::string error;
    ASSERT_TRUE(eng::AppendWholeLine(File(), "{\"event\":\"two\"}\n", error));
    EXPECT_EQ(ReadAll(File()), "{\"event\":\"one\"}\n{\"even\n{\"event\":\"two\"}\n");
}

}  // namespace
