// Where the data folder is when the platform does not choose one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/prefs/DataFolder.h"

namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class EnvOverride {
public:
    // A null value clears the variable, while "" sets it to empty. Only the name's pointer is
    // kept, so it must outlive the object, as a literal does.
    EnvOverride(const char* name, const char* value) : _name(name) {
        // Copied into a string because setenv or unsetenv may invalidate what getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvOverride() {
        // No old value means the variable was unset, which is not the same as restoring it to
        // empty.
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    // A copy would put the old value back a second time, at the wrong moment.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

// Null leaves a variable unset for the case.
struct FolderCase {
    const char* Name;
    const char* DataDir;
    const char* XdgDataHome;
    const char* Home;
    const char* Expected;
};
// Found by GoogleTest through the argument's namespace, so a failure shows the case's name, not
// raw bytes.
void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.Name;
}

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderTest, PicksTheFirstSetPlace) {
    const FolderCase& c = GetParam();
    // The overrides last until the test ends, after the folder is worked out.
    EnvOverride dataDir("SHUNTLING_DATA_DIR", c.DataDir);
    EnvOverride xdg("XDG_DATA_HOME", c.XdgDataHome);
    EnvOverride home("HOME", c.Home);
    EXPECT_EQ(eng::DefaultDataFolder("shuntling"), std::filesystem::path(c.Expected));
}

// The override is used as it stands; the other places get the application's name added, so /x/data
// gives /x/data/shuntling. Names must be unique and without spaces, since they become test names.
INSTANTIATE_TEST_SUITE_P(
    DataFolder, DataFolderTest,
    ::testing::Values(FolderCase{"OverrideWins", "/tmp/custom", "/x/data", "/home/p", "/tmp/custom"},
                      FolderCase{"XdgDataHome", nullptr, "/x/data", "/home/p", "/x/data/shuntling"},
                      FolderCase{"Home", nullptr, nullptr, "/home/p", "/home/p/.local/share/shuntling"},
                      FolderCase{"EmptyValuesCountAsUnset", "", "", "/home/p",
                                 "/home/p/.local/share/shuntling"},
                      FolderCase{"RelativeXdgDataHomeIsIgnored", nullptr, "rel/data", "/home/p",
                                 "/home/p/.local/share/shuntling"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

}  // namespace
