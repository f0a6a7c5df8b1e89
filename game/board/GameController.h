#pragma once
// The centre of the game scene: builds the level's two boards (from LevelLoader's setup), keeps the
// move history, and runs reset, skip and clear. The history holds every finished release; the moves
// that changed some block's cells are counted apart for the counter against par. A pet's exit is
// final: undo stops at it.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/board/BoardScreens.h"
#include "game/board/LevelLoader.h"
#include "game/board/model/LevelDataObject.h"
#include "game/common/Singleton.h"

namespace game {

class GameController : public Singleton<GameController> {
public:
    static constexpr int LEVEL_COUNT = LevelLoader::LEVEL_COUNT;
    static constexpr int LOOP_STAGE = LevelLoader::LOOP_STAGE;
    // One pet on each board: the level is clear once both are out.
    static constexpr int PET_COUNT = 2;
    // Clears reported to analytics: each of the first stages, then every tenth, to keep the events few.
    static constexpr int REPORT_EVERY_CLEAR_BELOW = 21;
    static constexpr int REPORT_CLEAR_EVERY = 10;
    static constexpr float PAIR_DELAY = 0.05f;
    static constexpr float GROW_MIN = 0.25f, GROW_MAX = 0.75f;
    static constexpr float RESET_GROW_MIN = 0.125f, RESET_GROW_MAX = 0.375f;
    static constexpr float RESET_STAGGER = 0.75f;
    static constexpr float UNDO_SECONDS = 0.1f;
    // A block that settled this far from where its press found it changed cells (they are a unit wide).
    static constexpr float CHANGED_CELLS_DISTANCE = 0.5f;
    // Coins a clear earns; the clear stores them as owed and the Next button's flight pays them.
    static constexpr int LEVEL_REWARD = 50;
    static constexpr const char* LEVEL_PATH = "Data/Level_{0}";

    eng::Template PlayerLeft, PlayerRight, Block2V, Block2H, Block3V, Block3H, BlockX;
    eng::Object* Root = nullptr;
    eng::Object* RootR = nullptr;
    // The screens and navigation around the board, set by the scene builder; none in a bare board.
    BoardScreens* Screens = nullptr;
    static inline eng::Event<> OnResetGame;
    std::vector<eng::Object*> AdditionBlockList;
    // The move history, oldest first: the block of each finished release and the world position its
    // press found it at (where undo puts it back). The two lists change together, only through
    // RecordMove, TakeBackLastMove and ClearMoves.
    std::vector<eng::Object*> MoveList;
    std::vector<eng::Vec3> PosList;
    static inline eng::Event<> OnSkipLevel;

    bool CanPlay() const { return _canPlay; }
    void SetCanPlay(bool value) { _canPlay = value; }

    void Awake() override;
    void StartGame() {}
    void OnMoveBlock(eng::Object* t, eng::Vec3 p);
    void ResetGame();
    void Skip();
    void Undo();
    void CheckGameClear();
    // A pet's block has just started its exit jump: the moves recorded so far stay made.
    void OnPetExit();

    // "Data/Level_12" for stage 11.
    static std::string LevelPath(int stage) { return LevelLoader::LevelPath(stage); }
    const std::optional<LevelDataObject>& Data() const { return _data; }
    // False when no level at all could be loaded: the board is empty and the game plays on.
    bool LevelFound() const { return _levelFound; }
    static constexpr const char* NO_LEVEL_NOTICE =
        "No level of the game could be loaded: its files are missing or damaged. Reinstalling the game "
        "should bring them back.";
    // The stage whose level is on the board: the saved one, or the next that loaded when it did not
    // (before a build, the saved one).
    int Stage() const;
    // A replay of a cleared level: its clear keeps only a better best; the saved stage, the coins and
    // the analytics are left alone, and a skip only leaves it.
    bool IsReplay() const { return _replay; }
    // Both pets are out: the level is cleared (and in this scene stays so).
    bool IsCleared() const { return _cleared; }
    int AtGoalCount() const { return _atGoal; }
    bool Undoing() const { return _undoing; }
    // Some move is left that undo could take back (none before the first move, or past an exit).
    bool CanUndo() const { return MoveList.size() > _fixedMoves; }
    // The moves in the history that changed some block's cells: what the counter against par shows.
    int RealMoveCount() const { return _realMoves; }
    // The oldest entries of the history that undo can no longer take back (up to the last exit).
    size_t FixedMoveCount() const { return _fixedMoves; }
    float PlayDelay() const { return _delay; }

private:
    void LoadData();
    // A block is on its way to the cell of its release (a finger still down does not count).
    bool AnyBlockSettling() const;
    void GameClear();
    const eng::Template* TemplateFor(int type) const;
    // Arms a board object's grow-in and shows it: the build's and the reset's entrance.
    static void GrowIn(eng::Object& object, float duration, float delay);
    // The history's only writers, so its lists stay in step.
    void RecordMove(eng::Object* block, eng::Vec3 from, bool changedCells);
    // Drops the last entry and returns whether it moved its block to other cells.
    bool TakeBackLastMove();
    void ClearMoves();

    int _count = 0;
    int _stage = -1;  // none built yet
    bool _levelFound = false;
    bool _replay = false;
    bool _cleared = false;
    std::optional<LevelDataObject> _data;
    int _atGoal = 0;
    bool _undoing = false;
    int _realMoves = 0;
    size_t _fixedMoves = 0;
    std::vector<bool> _changedCells;  // beside MoveList: the entry moved its block to other cells
    float _delay = 0.0f;
    bool _canPlay = false;
    std::vector<eng::Vec3> _fullScale;  // each board object's own size, restored before a re-grow
};

}  // namespace game
