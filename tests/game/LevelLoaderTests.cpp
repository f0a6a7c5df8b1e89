// The level loader on its own, with no world or scene: a stage's file becomes the level to build, and
// a stage that cannot be played is played around by the next level that loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CustomLevels.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/LevelLoader.h"

namespace game {
namespace {

// Calls LevelLoader directly on small data folders and checks the Setup it returns: the stage
// finally chosen, whether a level was found, and the parsed lists. Load takes a stage counted from
// 0 and reads the file numbered one higher, so Load(6) reads Level_7. When that file fails, the
// search moves forward and wraps after the last level. Files are written before LogCapture starts,
// so the captured lines come from the load alone.
TEST(LevelLoader, AStageBecomesItsOwnLevelWithoutAWorld) {
    // A world left current by another test would void the claim that loading needs none, so the
    // test stops here.
    ASSERT_EQ(eng::World::Current(), nullptr);
    CustomLevels levels;
    LevelDataObject level = PetsOnly(1, 2);
    AddPiece(level, BlockDisplayType::Block_3_V, CustomLevels::X(4, 1), CustomLevels::Z(0, 3), 1);
    levels.Write(7, level);
    eng::LogCapture log;

    LevelLoader::Setup setup = LevelLoader::Load(6);

    EXPECT_TRUE(setup.Found);
    EXPECT_EQ(setup.Stage, 6);
    EXPECT_EQ(setup.Data.Position, level.Position);
    EXPECT_EQ(setup.Data.Type, level.Type);
    EXPECT_EQ(setup.Data.Side, level.Side);
    // The message after << is evaluated only on failure, when there is at least one line for
    // front() to return.
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
}

TEST(LevelLoader, AStageThatCannotBePlayedGoesOnWithTheNextThatLoads) {
    struct Case {
        const char* Name;
        std::vector<int> Good;  // level numbers written well formed
        std::vector<int> Bad;   // level numbers written broken
        int Asked;
        int Played;
        bool Found;
        const char* Logged;
    };
    // In the second case stage 3 wants Level_4, which is missing; Level_5 is broken and Level_6
    // loads, giving stage 5. In the third, stage 319 is Level_320, and the search wraps round to
    // Level_161, stage 160. When nothing loads, Stage stays at the one asked for and Data stays
    // empty.
    const Case cases[] = {
        {"missing", {2}, {}, 0, 1, true, "Data/Level_1 could not be played; going on with Data/Level_2"},
        {"missing, then broken", {6}, {5}, 3, 5, true, "going on with Data/Level_6"},
        {"past the last level, the loop", {161}, {}, 319, 160, true, "going on with Data/Level_161"},
        {"nothing loads", {}, {1}, 5, 5, false, "No level could be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CustomLevels levels;
        for (int n : c.Good) levels.Write(n, PetsOnly());
        // The JSON stops inside its first array, so the file opens but can't be parsed.
        for (int n : c.Bad) levels.WriteText(n, "{\"Position\": [");
        eng::LogCapture log;

        LevelLoader::Setup setup = LevelLoader::Load(c.Asked);

        EXPECT_EQ(setup.Stage, c.Played);
        EXPECT_EQ(setup.Found, c.Found);
        EXPECT_EQ(setup.Data.Type.size(), c.Found ? 2u : 0u);
        EXPECT_EQ(log.Count(c.Logged), 1u);
        // The asked file is reported once even when the search wraps. The ".json: " ending keeps
        // the summary line, which names levels without it, out of this count.
        EXPECT_EQ(log.Count("Level_" + std::to_string(c.Asked + 1) + ".json: "), 1u);
    }
}

TEST(LevelLoader, PlayGoesOnFromTheLoopStageAfterTheLastLevel) {
    EXPECT_EQ(LevelLoader::NextStage(0), 1);
    // The last stage is LEVEL_COUNT - 1, so the one before it still steps forward by one and the
    // wrap comes a step later.
    EXPECT_EQ(LevelLoader::NextStage(LevelLoader::LEVEL_COUNT - 2), LevelLoader::LEVEL_COUNT - 1);
    EXPECT_EQ(LevelLoader::NextStage(LevelLoader::LEVEL_COUNT - 1), LevelLoader::LOOP_STAGE);
    EXPECT_EQ(LevelLoader::LevelPath(11), "Data/Level_12");
}

}  // namespace
}  // namespace game
