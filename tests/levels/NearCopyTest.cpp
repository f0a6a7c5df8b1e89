#include "tools/levels/NearCopy.h"

#include <gtest/gtest.h>

namespace {

using game::BlockDisplayType;

// Ten pieces, the pet first: the board the cases change.
levels::Layout Ten() {
    return {{BlockDisplayType::Player_L, 0, 2},       {BlockDisplayType::Block_2_V, 2, 1},
            {BlockDisplayType::Block_3_V, 3, 0},      {BlockDisplayType::Block_2_H, 0, 0},
            {BlockDisplayType::Block_3_H, 0, 5},      {BlockDisplayType::Block_2_V, 5, 2},
            {BlockDisplayType::Block_Obstacle, 4, 4}, {BlockDisplayType::Block_2_H, 4, 0},
            {BlockDisplayType::Block_2_V, 0, 3},      {BlockDisplayType::Block_Obstacle, 1, 4}};
}

// The board with pieces 1.. moved down a row, so each no longer lies where it did.
levels::Layout Moved(levels::Layout layout, int pieces) {
    for (int k = 1; k <= pieces; ++k) {
        levels::PiecePlace& p = layout[static_cast<size_t>(k)];
        p.Row = p.Row == 0 ? 1 : p.Row - 1;
    }
    return layout;
}

struct NearCase {
    const char* Name;
    levels::Layout Other;
    int Shared;
    bool Near;
};

TEST(NearCopy, CountsPiecesOfOneKindInTheSamePlacesOverTheLargerBoard) {
    levels::Layout petRight = Ten();
    petRight[0].Type = BlockDisplayType::Player_R;
    levels::Layout otherKind = Ten();
    otherKind[1].Type = BlockDisplayType::Block_3_V;  // same first cell, another piece
    levels::Layout larger = Ten();
    larger.push_back({BlockDisplayType::Block_2_V, 1, 0});
    larger.push_back({BlockDisplayType::Block_Obstacle, 5, 5});
    levels::Layout reordered = Ten();
    std::swap(reordered[3], reordered[7]);
    const NearCase cases[] = {
        {"Same", Ten(), 10, true},
        {"PiecesListedInAnotherOrder", reordered, 10, true},
        {"ThePetsAreOneKind", petRight, 10, true},
        {"AnotherKindOnTheSameCellIsNotShared", otherKind, 9, true},
        {"SevenOfTenIsNearAtTheLine", Moved(Ten(), 3), 7, true},
        {"SixOfTenIsNot", Moved(Ten(), 4), 6, false},
        // Ten shared of twelve pieces is near; with two moved, eight of twelve is not.
        {"TheLargerBoardCounts", larger, 10, true},
        {"TheLargerBoardCountsAgainstASmallerOne", Moved(larger, 2), 8, false},
    };
    const levels::Places ten = levels::PlacesOf(Ten());
    for (const NearCase& c : cases) {
        const levels::Places other = levels::PlacesOf(c.Other);
        EXPECT_EQ(levels::SharedPlaces(ten, other), c.Shared) << c.Name;
        EXPECT_EQ(levels::SharedPlaces(other, ten), c.Shared) << c.Name;
        EXPECT_EQ(levels::IsNearCopy(ten, other), c.Near) << c.Name;
        EXPECT_EQ(levels::IsNearCopy(other, ten), c.Near) << c.Name;
    }
}

TEST(NearCopy, FindsEveryPairButTheMirrorLesson) {
    const levels::Places ten = levels::PlacesOf(Ten());
    const levels::Places far = levels::PlacesOf(Moved(Ten(), 9));
    const std::vector<levels::BoardName> names = {
        {2, false}, {2, true}, {40, false}, {41, true}, {50, false}};
    const std::vector<levels::Places> boards = {ten, ten, far, ten, far};
    const std::vector<levels::NearCopyPair> pairs = levels::FindNearCopies(names, boards);
    std::vector<std::string> found;
    for (const levels::NearCopyPair& pair : pairs) {
        found.push_back(pair.First.Text() + "-" + pair.Second.Text() + " " + std::to_string(pair.Shared) +
                        "/" + std::to_string(pair.Larger));
    }
    // Level 2's two boards are one board on purpose; either may still be near another level's board.
    EXPECT_EQ(found, (std::vector<std::string>{"2L-41R 10/10", "2R-41R 10/10", "40L-50L 10/10"}));
}

}  // namespace
