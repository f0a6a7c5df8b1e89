/*
 * Checks the text a board counter hands back for a run of known size: one line redrawn in place on
 * a terminal, or whole lines at tenths of the total elsewhere. The count of finished boards
 * carries over between calls, so each test builds its own counter.
 */
#include "tools/levels/Progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Progress, RedrawsOneLineOnATerminal) {
    levels::Progress progress(640, true);
    EXPECT_EQ(progress.Board(161, true, 25, 0.5), "\r1/640 boards (level 161 right: 25 moves)   ");
    EXPECT_EQ(progress.Board(3, false, 3, 0.6), "\r2/640 boards (level 3 left: 3 moves)   ");
    // The board texts carry no newline, so Finish has to end the redrawn line.
    EXPECT_EQ(progress.Finish(), "\n");
}

TEST(Progress, WritesAPlainLineAtEachTenthElsewhere) {
    levels::Progress progress(640, false);
    std::vector<std::string> lines;
    for (int board = 1; board <= 640; ++board) {
        const std::string text = progress.Board(200, board % 2 == 1, 30, board * 0.25);
        if (!text.empty()) lines.push_back(text);
    }
    // Boards made again past the total say nothing more.
    for (int again = 0; again < 100; ++again) EXPECT_EQ(progress.Board(250, false, 30, 200.0), "");
    ASSERT_EQ(lines.size(), 10u);
    // A tenth of 640 is 64 boards, and at 0.25 s a board that is 16.0 s.
    EXPECT_EQ(lines.front(), "64/640 boards after 16.0 s\n");
    EXPECT_EQ(lines[4], "320/640 boards after 80.0 s\n");
    EXPECT_EQ(lines.back(), "640/640 boards after 160.0 s\n");
    for (const std::string& line : lines) EXPECT_EQ(line.find('\r'), std::string::npos);
    // Each line already ended itself, so nothing is left to close.
    EXPECT_EQ(progress.Finish(), "");
}

TEST(Progress, SaysEachBoardOfASmallRunOnce) {
    // Fewer boards than tenths: a line per board, never one twice.
    levels::Progress progress(4, false);
    std::vector<std::string> lines;
    // Board 1 of 4 passes two tenths at once, yet must give a single line.
    for (int board = 1; board <= 4; ++board) lines.push_back(progress.Board(1, board % 2 == 0, 1, 1.0));
    EXPECT_EQ(lines, (std::vector<std::string>{"1/4 boards after 1.0 s\n", "2/4 boards after 1.0 s\n",
                                               "3/4 boards after 1.0 s\n", "4/4 boards after 1.0 s\n"}));
}

}  // namespace
