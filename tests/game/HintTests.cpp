// The hint button: the solver's next move from the board as it stands, shown on the board, followed
// through the pointer.

#include <functional>
#include <random>

#include "GameFixtureHelpers.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/HintMarker.h"
#include "game/progress/ParTable.h"
#include "game/progress/ParTracker.h"

namespace game {
namespace {

class Hints : public GameFixture {
protected:
    HintMarker* Marker() { return World().FindObjectOfType<HintMarker>(); }
    const std::optional<HintMove>& Shown() { return Marker()->Current(); }
    std::optional<HintMove> AskHint() {
        // A finger presses the button where it rests, not while its bar slides in under it.
        for (int i = 0; i < 120 && Ui()->ButtonReset->Enabled(); ++i) Frames(1);
        EXPECT_TRUE(Pointer().Click("HintButton"));
        return Shown();
    }
    bool OnRightBoard(int entry) { return Controller()->Data()->Side[static_cast<size_t>(entry)] != 0; }
    bool PetInPlay(bool right) {
        for (size_t i = 0; i < Controller()->AdditionBlockList.size(); ++i) {
            int type = Controller()->Data()->Type[i];
            if (type == static_cast<int>(right ? BlockDisplayType::Player_R : BlockDisplayType::Player_L))
                return BlockOf(static_cast<int>(i))->CanTouch();
        }
        return false;
    }

    // The optimal moves left on both boards as they stand, from the board model alone.
    int SolverMovesLeft() {
        std::vector<glm::vec3> positions;
        for (eng::Object* o : Controller()->AdditionBlockList) positions.push_back(o->LocalPosition());
        Solver solver;
        int moves = 0;
        for (bool right : {false, true}) {
            if (!PetInPlay(right)) continue;
            BoardBuildResult board = Board::FromLevel(*Controller()->Data(), right);
            std::optional<BoardState> state = board.Built->StateFromPositions(positions);
            EXPECT_TRUE(state.has_value());
            if (!state) return -1;
            Solution solution = solver.Solve(*board.Built, *state);
            EXPECT_TRUE(solution.Solved());
            moves += solution.Moves;
        }
        return moves;
    }

    // Presses the hint and drags what it shows until no hint is left; returns the moves made.
    int FollowHints(int limit) {
        int moves = 0;
        while (moves <= limit) {
            std::optional<HintMove> hint = AskHint();
            if (!hint) break;
            Pointer().Drag(hint->Entry, hint->WorldDelta);
            ++moves;
        }
        Seconds(0.5);  // the last exit jump
        return moves;
    }

    // Emission of every mesh of a board object, in order.
    std::vector<float> Glow(int entry) {
        std::vector<eng::MeshRenderer*> meshes;
        Entry(entry)->GetComponentsInChildren<eng::MeshRenderer>(meshes);
        std::vector<float> out;
        for (auto* mesh : meshes) out.push_back(mesh->Emission);
        return out;
    }
    std::vector<std::vector<float>> Glows() {
        std::vector<std::vector<float>> out;
        for (size_t i = 0; i < Controller()->AdditionBlockList.size(); ++i)
            out.push_back(Glow(static_cast<int>(i)));
        return out;
    }
    eng::Object* Arrow() { return World().Find("HintArrow"); }
};

TEST_F(Hints, FollowingTheHintFromTheStartClearsInExactlyPar) {
    for (int level : {1, 2, 10, 57, 160, 320}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Restart();
        StartAt(level - 1);
        const int par = ParTable::ForStage(level - 1)->Total();
        EXPECT_EQ(FollowHints(par + 5), par);
        EXPECT_FALSE(Controller()->CanPlay());
        EXPECT_TRUE(World().FindObjectOfType<ParTracker>()->ClearedAtPar());
    }
}

TEST_F(Hints, FromAScrambledPositionTheHintClearsInTheSolversCount) {
    struct Scramble {
        int Level;
        unsigned Seed;
    };
    for (const Scramble& s : {Scramble{57, 7u}, Scramble{200, 11u}, Scramble{320, 3u}}) {
        SCOPED_TRACE("level " + std::to_string(s.Level));
        Restart();
        StartAt(s.Level - 1);
        std::mt19937 random(s.Seed);
        std::vector<int> movers;
        for (size_t i = 0; i < Controller()->AdditionBlockList.size(); ++i)
            if (Controller()->Data()->Type[i] != static_cast<int>(BlockDisplayType::Block_Obstacle))
                movers.push_back(static_cast<int>(i));
        for (int i = 0; i < 15; ++i) {
            int entry = movers[std::uniform_int_distribution<size_t>(0, movers.size() - 1)(random)];
            int cells = std::uniform_int_distribution<int>(1, 4)(random);
            Pointer().Drag(entry, random() % 2 ? cells : -cells);
        }
        Seconds(0.5);
        ASSERT_TRUE(Controller()->CanPlay());
        const int left = SolverMovesLeft();
        ASSERT_GT(left, 0);
        EXPECT_EQ(FollowHints(left + 5), left);
        EXPECT_FALSE(Controller()->CanPlay()) << "cleared";
    }
}

TEST_F(Hints, AfterOnePetHasLeftEveryHintIsOnTheOtherBoard) {
    StartAt(13);  // level 14: 7 moves on the left board, 9 on the right
    SolveBoard(World(), Pointer(), true);
    Seconds(0.5);
    ASSERT_FALSE(PetInPlay(true));
    Seconds(1.0);  // the play buttons are in
    // An undo brings the pet back onto its board, but its exit stays counted: still nothing for it.
    ASSERT_TRUE(Pointer().Click("UndoButton"));
    Seconds(0.3);
    int moves = 0;
    while (std::optional<HintMove> hint = AskHint()) {
        EXPECT_FALSE(hint->RightBoard);
        EXPECT_FALSE(OnRightBoard(hint->Entry));
        Pointer().Drag(hint->Entry, hint->WorldDelta);
        if (++moves > 20) break;
    }
    Seconds(0.5);
    EXPECT_EQ(moves, 7);
    EXPECT_FALSE(Controller()->CanPlay());
}

TEST_F(Hints, ShowsTheBoardWithMostMovesLeftAndOnATieTheOneTouchedLast) {
    struct Case {
        const char* Name;
        int Level;
        bool TapRightFirst;
        bool Right;
    };
    const Case cases[] = {
        {"MoreOnTheLeft", 3, false, false},   // 3 against 2
        {"MoreOnTheRight", 10, false, true},  // 4 against 6
        {"TieUntouchedGoesLeft", 4, false, false},
        {"TieTouchedRightGoesRight", 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        StartAt(c.Level - 1);
        if (c.TapRightFirst) Pointer().Tap(1);  // the right pet: a move in the history, nothing moved
        std::optional<HintMove> hint = AskHint();
        ASSERT_TRUE(hint.has_value());
        EXPECT_EQ(hint->RightBoard, c.Right);
        EXPECT_EQ(OnRightBoard(hint->Entry), c.Right);
        nlohmann::json state = App().State()["hint"];
        EXPECT_EQ(state["index"], hint->Entry);
        EXPECT_EQ(state["delta"], hint->WorldDelta);
    }
}

TEST_F(Hints, TheBlockGlowsAndTheArrowEndsWhereTheMoveTakesIt) {
    // Level 10's first hint is on the mirrored right board; level 3's on the left one.
    for (int level : {10, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Restart();
        StartAt(level - 1);
        const std::vector<std::vector<float>> own = Glows();
        std::optional<HintMove> hint = AskHint();
        ASSERT_TRUE(hint.has_value());
        for (float glow : Glow(hint->Entry)) EXPECT_GE(glow, HintMarker::GLOW_LOW);
        ASSERT_TRUE(Arrow()->ActiveInHierarchy());
        // The arrow runs from the block's leading face to where that face ends up.
        const eng::Vec3 tip = World().Find("Tip")->Position();
        auto face = [&] {
            const float half = BlockOf(hint->Entry)->Width * 0.5f * (hint->WorldDelta < 0 ? -1.0f : 1.0f);
            const bool alongZ = BlockOf(hint->Entry)->SlidesAlongZ();
            return Pos(hint->Entry) + (alongZ ? eng::Vec3(0, 0, half) : eng::Vec3(half, 0, 0));
        };
        const eng::Vec3 start = face();
        EXPECT_NEAR(glm::length(eng::Vec2(tip.x - start.x, tip.z - start.z)), std::abs(hint->WorldDelta),
                    1e-4f);

        Pointer().Drag(hint->Entry, hint->WorldDelta);
        EXPECT_NEAR(face().x, tip.x, 1e-4f);
        EXPECT_NEAR(face().z, tip.z, 1e-4f);
        EXPECT_FALSE(Shown().has_value()) << "the move ends the hint";
        EXPECT_FALSE(Arrow()->ActiveInHierarchy());
        EXPECT_EQ(Glows(), own) << "every piece has its own glow back";
    }
}

// Every arrow reads as one from above: a shaft of some length, a flat head wider than it, pointing the
// way the block goes, however short the move and whichever way it runs.
TEST_F(Hints, EveryArrowIsLongEnoughToReadAndPointsTheWayOfTheMove) {
    struct Seen {
        bool OneCellAlongX = false, OneCellAlongZ = false;
    } seen;
    for (int level : {1, 2, 3, 4, 5, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Restart();
        StartAt(level - 1);
        for (int move = 0; move < 40; ++move) {
            std::optional<HintMove> hint = AskHint();
            if (!hint) break;
            ASSERT_TRUE(Arrow()->ActiveInHierarchy());
            const bool alongZ = BlockOf(hint->Entry)->SlidesAlongZ();
            const float length = std::abs(hint->WorldDelta);
            SCOPED_TRACE(std::string(alongZ ? "along z, " : "along x, ") + std::to_string(hint->WorldDelta));
            if (length < 1.5f) (alongZ ? seen.OneCellAlongZ : seen.OneCellAlongX) = true;

            auto* shaft = Arrow()->FindChild("Shaft")->GetComponent<eng::MeshRenderer>();
            auto* head = Arrow()->FindChild("Head")->GetComponent<eng::MeshRenderer>();
            const eng::Mat4 m = Arrow()->WorldMatrix();
            auto at = [&](float x) { return eng::Vec3(m * eng::Vec4(x, 0, 0, 1)); };
            const eng::Vec3 tail = at(shaft->Offset.x - shaft->Size.x * 0.5f);
            const eng::Vec3 tip = World().Find("Tip")->Position();
            EXPECT_GE(glm::length(tip - tail), HintMarker::MIN_LENGTH - 1e-4f) << "too short to read";
            EXPECT_GE(shaft->Size.x, HintMarker::MIN_SHAFT - 1e-4f);
            // The tip runs ahead of the tail the way the block goes.
            const eng::Vec3 way = glm::normalize(tip - tail);
            const float sign = hint->WorldDelta < 0 ? -1.0f : 1.0f;
            EXPECT_GT((alongZ ? way.z : way.x) * sign, 0.99f);
            // The head: flat, wider than the shaft, its point at the tip.
            const eng::Mat4 hm = head->GetObject().WorldMatrix() * glm::mat4_cast(head->Rotation);
            const float upright = std::abs(eng::Vec3(hm * eng::Vec4(1, 0, 0, 0)).y);
            EXPECT_GT(upright, 0.99f) << "the head's thin side stands upright";
            EXPECT_LE(head->Size.x, 0.35f * head->Size.z) << "a flat head";
            EXPECT_GE(head->Size.z, 2.5f * shaft->Size.z) << "a head wider than the shaft";
            EXPECT_NEAR(head->Offset.x + head->Size.y * 0.5f, World().Find("Tip")->LocalPosition().x, 1e-4f);
            Pointer().Drag(hint->Entry, hint->WorldDelta);
        }
    }
    EXPECT_TRUE(seen.OneCellAlongX) << "no one-cell move along x among the levels' hints";
    EXPECT_TRUE(seen.OneCellAlongZ) << "no one-cell move along z among the levels' hints";
}

TEST_F(Hints, GoesAwayWhenAnyPieceMovesOrTheHistoryChanges) {
    struct Case {
        const char* Name;
        std::function<void(PointerDriver&, int hinted)> Disturb;
    };
    const Case cases[] = {
        {"AnotherPieceSlides",
         [](PointerDriver& pointer, int hinted) {
             // Level 1's left block along z slides down, or the right pet across, whichever is not hinted.
             if (hinted == 2)
                 pointer.Drag(1, 1.0f);
             else
                 pointer.Drag(2, -1.0f);
         }},
        {"ATapThatMovesNothing", [](PointerDriver& pointer, int) { pointer.Tap(3); }},
        {"AnUndo", [](PointerDriver& pointer, int) { ASSERT_TRUE(pointer.Click("UndoButton")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        StartAt(0);
        Pointer().Drag(2, -1.0f);  // one move to undo; play starts and its buttons slide in
        Seconds(1.0);
        const std::vector<std::vector<float>> own = Glows();
        std::optional<HintMove> hint = AskHint();
        ASSERT_TRUE(hint.has_value());
        Seconds(0.5);
        EXPECT_TRUE(Shown().has_value()) << "stays while nothing moves";
        c.Disturb(Pointer(), hint->Entry);
        Seconds(0.3);
        EXPECT_FALSE(Shown().has_value());
        EXPECT_TRUE(App().State()["hint"].is_null());
        EXPECT_FALSE(Arrow()->ActiveInHierarchy());
        EXPECT_EQ(Glows(), own);
    }
}

TEST_F(Hints, AHintAskedWhileAPieceSettlesIsShownOnceItHasSettled) {
    StartAt(0);
    // Level 1's left block along z, let go mid-cell: it is still settling when the hint is pressed.
    Pointer().Press(Pointer().ScreenOf(Pos(2) + eng::Vec3(0, 0.6f, 0)));
    Pointer().Move(Pointer().ScreenOf(Pos(2) + eng::Vec3(0, 0.6f, -0.6f)));
    Pointer().Release();
    ASSERT_TRUE(BlockOf(2)->IsMoving());
    ASSERT_TRUE(Pointer().Click("HintButton"));
    Pointer().WaitSettled(2);
    Frames(1);
    ASSERT_TRUE(Shown().has_value());
    EXPECT_FALSE(Marker()->Pending());
    EXPECT_EQ(Shown()->MovesLeft, 1);
    EXPECT_EQ(Shown()->Entry, 0) << "both boards need one move; the last touch was on the left";
}

TEST_F(Hints, WithoutWaitingForTheWorkerAPressShowsTheHintTheFrameItArrives) {
    StartAt(191);  // a boss level: its searches are among the longest
    Marker()->WaitAtRest = false;
    for (int i = 0; i < 120 && Ui()->ButtonReset->Enabled(); ++i) Frames(1);
    HintFinder finder;
    finder.SetLevel(*Controller()->Data());
    BoardSnapshot start;
    for (eng::Object* o : Controller()->AdditionBlockList) start.Positions.push_back(o->LocalPosition());
    const std::optional<HintMove> expected = finder.Find(start);
    ASSERT_TRUE(expected.has_value());

    ASSERT_TRUE(Pointer().Click("HintButton"));
    int frames = 0;
    for (; frames < 600 && !Shown(); ++frames) Frames(1);
    ASSERT_TRUE(Shown().has_value()) << "no hint after " << frames << " frames";
    EXPECT_FALSE(Marker()->Pending());
    EXPECT_EQ(Shown()->Entry, expected->Entry);
    EXPECT_EQ(Shown()->DataDelta, expected->DataDelta);
    EXPECT_EQ(Shown()->MovesLeft, expected->MovesLeft);

    // After a move the worker starts on the new position by itself; the next press shows its hint.
    Pointer().Drag(Shown()->Entry, Shown()->WorldDelta);
    Pointer().WaitSettled(2);
    ASSERT_FALSE(Shown().has_value());
    ASSERT_TRUE(Pointer().Click("HintButton"));
    for (frames = 0; frames < 600 && !Shown(); ++frames) Frames(1);
    ASSERT_TRUE(Shown().has_value());
    EXPECT_GT(Shown()->MovesLeft, 0);
}

TEST_F(Hints, TheWorkerAnswersOnlyTheNewestPositionAndNothingOnceCancelled) {
    StartAt(191);
    BoardSnapshot start;
    for (eng::Object* o : Controller()->AdditionBlockList) start.Positions.push_back(o->LocalPosition());
    BoardSnapshot leftOnly = start;
    leftOnly.PetOut = {false, true};
    HintFinder finder;
    finder.SetLevel(*Controller()->Data());
    const std::optional<HintMove> expected = finder.Find(leftOnly);
    ASSERT_TRUE(expected.has_value());
    EXPECT_FALSE(expected->RightBoard);

    HintWorker worker;
    worker.SetLevel(*Controller()->Data());
    worker.Post(start);
    const std::uint64_t newest = worker.Post(leftOnly);
    worker.Wait();
    std::optional<HintWorker::Result> answer = worker.Take();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->Ticket, newest);
    ASSERT_TRUE(answer->Move.has_value());
    EXPECT_EQ(answer->Move->Entry, expected->Entry);
    EXPECT_EQ(answer->Move->MovesLeft, expected->MovesLeft);
    EXPECT_FALSE(worker.Take().has_value()) << "an answer is taken once";

    worker.Post(start);
    worker.Cancel();
    worker.Wait();
    EXPECT_FALSE(worker.Take().has_value());
}

}  // namespace
}  // namespace game
