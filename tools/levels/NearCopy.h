#pragma once
// How much two boards look alike to a player: the share of their pieces that lie in the same places.
// Two boards that share most of their pieces feel like the same level again, even when they are
// different puzzles.

#include "tools/levels/Generator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace levels {

// Boards sharing this share of their pieces or more are near-copies: NEAR_COPY_PERCENT of the larger
// board's piece count.
inline constexpr int NEAR_COPY_PERCENT = 70;

// A board's pieces as sorted codes of kind and cells, the two pets one kind: cheap to compare.
struct Places {
    std::vector<std::uint16_t> Codes;
};

// The board in normalised cells (a right board mirrored onto the left one, as LayoutOfBoard reads it).
Places PlacesOf(const Layout& layout);

// Pieces of one kind on the same cells in both boards, walls and the pet included.
int SharedPlaces(const Places& a, const Places& b);

// Whether the boards share NEAR_COPY_PERCENT or more of the larger one's pieces.
bool IsNearCopy(const Places& a, const Places& b);

// One board of a set, for naming it in a fault.
struct BoardName {
    int Level = 0;
    bool Right = false;

    std::string Text() const;  // "192L", "224R"
};

struct NearCopyPair {
    BoardName First;
    BoardName Second;
    int Shared = 0;
    int Larger = 0;  // the larger board's piece count
};

// Every pair of near-copies among the boards, in the order the boards are given, except the mirror
// lesson's two boards (the same board on purpose).
std::vector<NearCopyPair> FindNearCopies(const std::vector<BoardName>& names,
                                         const std::vector<Places>& boards);

}  // namespace levels
