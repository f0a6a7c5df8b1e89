// Where the game data is looked for, and reading it within a size.

#include "engine/assets/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Checks how the data root is chosen and how a text file is read under a size limit, with real
// files in temporary folders. The root tests give ChooseRoot an environment value, an executable
// path, an install folder relative to that executable's folder and a source path to fall back on,
// then compare the root that comes back. The size test reads through the static asset root
// instead, so it notes the old root first and sets it again at its end.
void MakeData(const fs::path& root) {
    fs::create_directories(root / "Data");
    std::ofstream(root / "Data" / "Level_1.json") << "{}";
}

TEST(Assets, TheDataIsLookedForOnlyWhereTheBuildOrTheInstallPutIt) {
    test_support::TempFolder folder("shuntling-assets");
    const fs::path top = folder.Path();
    // An install: bin/shuntling with share/shuntling/Data beside it.
    const std::string installedExe = (top / "prefix" / "bin" / "shuntling").string();
    MakeData(top / "prefix" / "share" / "shuntling");
    // A build folder below a stray Data/ that has nothing to do with the game.
    MakeData(top / "stray");
    // Two levels up from stray/build/app lies the Data/ made above, so a search that climbed the
    // parents would stop there. The expected answer is the source path.
    const std::string strayExe = (top / "stray" / "build" / "app" / "shuntling").string();
    const std::string source = (top / "source").string();

    struct Case {
        const char* Name;
        const char* Environment;
        std::string Executable;
        std::string Expected;
        const char* Reason;
    };
    // No folder is made here, so the first case also shows that a root from the environment is
    // taken without having to exist. The string must outlive the table, which holds only its
    // c_str().
    const std::string environment = (top / "mine").string();
    const Case cases[] = {
        {"the environment wins", environment.c_str(), installedExe, environment, "SHUNTLING_ASSET_ROOT"},
        {"installed", nullptr, installedExe, (top / "prefix" / "share" / "shuntling").string(), "installed"},
        {"a stray Data/ above the build is ignored", nullptr, strayExe, source, "source tree"},
        {"no executable known", "", "", source, "source tree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A null and an empty environment value both count as unset, and an empty executable path
        // leads to the source path.
        eng::Assets::Choice choice =
            eng::Assets::ChooseRoot(c.Environment, c.Executable, "../share/shuntling", source);
        EXPECT_EQ(choice.Root, c.Expected);
        EXPECT_NE(choice.Reason.find(c.Reason), std::string::npos) << choice.Reason;
    }
}

TEST(Assets, AnInstallFolderCountsOnlyWhenItHoldsTheMarkerTheAppGives) {
    test_support::TempFolder folder("shuntling-assets");
    const fs::path top = folder.Path();
    const std::string exe = (top / "prefix" / "bin" / "app").string();
    const fs::path installed = top / "prefix" / "share" / "app";
    fs::create_directories(installed / "Data");
    const std::string source = (top / "source").string();
    const std::string marker = "Data/First.json";

    struct Case {
        const char* Name;
        std::string Marker;
        std::string Expected;
    };
    const Case before[] = {
        {"no marker: the folder is enough", "", installed.string()},
        {"the marker is missing", marker, source},
    };
    for (const Case& c : before) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(eng::Assets::ChooseRoot(nullptr, exe, "../share/app", source, c.Marker).Root, c.Expected);
    }
    // Only the marker file changes between this call and the last case above: the same arguments
    // gave the source path then and give the install folder now.
    std::ofstream(installed / marker) << "{}";
    EXPECT_EQ(eng::Assets::ChooseRoot(nullptr, exe, "../share/app", source, marker).Root, installed.string());
}

TEST(Assets, AFileOverTheSizeGivenIsRefusedUnread) {
    test_support::TempFolder folder("shuntling-assets");
    const std::string previous = eng::Assets::Root();
    eng::Assets::SetRoot(folder.Path().string());
    fs::create_directories(folder.Path() / "Data");
    // The limit is inclusive: 4096 spaces are refused at 4095 and read whole at 4096.
    std::ofstream(folder.Path() / "Data" / "Big.json") << std::string(4096, ' ');
    eng::AssetText refused = eng::Assets::LoadText("Data/Big", 4095);
    EXPECT_FALSE(refused.Ok());
    EXPECT_NE(refused.Error.find("4096 bytes, more than the 4095"), std::string::npos) << refused.Error;
    eng::AssetText read = eng::Assets::LoadText("Data/Big", 4096);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Text->size(), 4096u);
    eng::Assets::SetRoot(previous);
}

}  // namespace
