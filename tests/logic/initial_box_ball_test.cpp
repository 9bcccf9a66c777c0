/*
 * Checks the box-ball starting rows, both those filled from a menu pattern and those edited by
 * clicking. A pattern empties the row up to pointCount and then sets its own cells, while a click
 * turns its x position into a cell number and flips that cell. The tests read results back as a
 * set of occupied cell numbers, so a stray ball fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "initial/box_ball_patterns.h"

namespace lattirune {
namespace {

// Captions must match exactly, down to the trailing space of "4 X 3 X 2 X 1 ". An unknown one
// records a failure and returns the first pattern, so the calling test can still run on.
const BoxBallPattern& pattern(const std::string& caption) {
    for (const BoxBallPattern& p : boxBallPatterns()) {
        if (caption == p.caption) return p;
    }
    ADD_FAILURE() << "no pattern " << caption;
    return boxBallPatterns().front();
}

std::set<int> occupied(const ModelState& state, int upTo) {
    std::set<int> result;
    for (int i = 0; i < upTo; ++i) {
        if (state.cells[i] != 0) result.insert(i);
    }
    return result;
}

TEST(BoxBallPatternTest, EachPatternFillsExactlyItsCells) {
    struct Row {
        const char* caption;
        std::set<int> cells;
    };
    const Row rows[] = {
        {"2 X 1", {1, 2, 8}},
        {"3 X 1", {1, 2, 3, 9}},
        {"4 X 3 (1)", {1, 2, 3, 4, 6, 7, 8}},
        {"4 X 3 (2)", {1, 2, 3, 4, 8, 9, 10}},
        {"4 X 3 (3)", {1, 2, 3, 4, 9, 10, 11}},
        {"3 X 2 X 1", {1, 2, 3, 9, 10, 15}},
        {"4 X 3 X 2 X 1 ", {1, 2, 3, 4, 7, 8, 9, 15, 16, 21}},
    };
    ASSERT_EQ(boxBallPatterns().size(), std::size(rows));
    for (const Row& row : rows) {
        ModelState state;
        state.pointCount = 50;
        // Starting from a full row shows that FillPattern empties the cells it does not use.
        for (auto& c : state.cells) c = 1;
        FillPattern(state, pattern(row.caption));
        EXPECT_EQ(occupied(state, 50), row.cells) << row.caption;
        EXPECT_EQ(state.cells[50], 1) << row.caption << ": the cells past the row are not emptied";
    }
}

TEST(BoxBallPatternTest, ShortRowGetsThePatternWrittenPastItsEnd) {
    ModelState state;
    state.pointCount = 10;
    // Cell 40 is outside the row of 10, so the ball put there must survive, while the pattern's
    // cells 10 and 15 are still written.
    state.cells[40] = 1;
    FillPattern(state, pattern("3 X 2 X 1"));
    EXPECT_EQ(occupied(state, 10), (std::set<int>{1, 2, 3, 9}));
    EXPECT_EQ(occupied(state, kSiteCapacity), (std::set<int>{1, 2, 3, 9, 10, 15, 40}));
}

TEST(BoxBallPatternTest, MenuNamesAndHandlers) {
    const char* actions[] = {"N2X11", "N3X11", "N4X311", "N4X32", "N4X31", "x1", "N4X3X2X11"};
    int i = 0;
    for (const BoxBallPattern& p : boxBallPatterns()) {
        EXPECT_STREQ(p.action, actions[i]);
        EXPECT_EQ(std::string(p.handler), std::string(actions[i]) + "Click");
        ++i;
    }
}

TEST(BoxBallClickTest, ClicksToggleTheCellUnderX) {
    struct Row {
        int x, cell;
    };
    // A cell is 6 wide and the division truncates: 11 / 6 gives cell 1 and 290 / 6 gives 48.
    // Truncation is toward zero, so -5 still lands on cell 0.
    const Row rows[] = {{0, 0}, {5, 0}, {6, 1}, {11, 1}, {290, 48}, {330, 55}, {-5, 0}, {6143, 1023}};
    for (const Row& row : rows) {
        ModelState state;
        EXPECT_TRUE(ToggleCellAt(state, row.x)) << "x " << row.x;
        EXPECT_EQ(occupied(state, kSiteCapacity), std::set<int>{row.cell}) << "x " << row.x;
        EXPECT_TRUE(ToggleCellAt(state, row.x));
        EXPECT_TRUE(occupied(state, kSiteCapacity).empty()) << "a second click restores, x " << row.x;
    }
}

TEST(BoxBallClickTest, ClicksOutsideTheCellsWriteNothing) {
    // These start at the first x outside on either side: 6144 / 6 is 1024, one past the last cell
    // a click reaches, and -6 / 6 is -1.
    for (int x : {6144, 100000, -6, -600}) {
        ModelState state;
        EXPECT_FALSE(ToggleCellAt(state, x)) << "x " << x;
        EXPECT_TRUE(occupied(state, kSiteCapacity).empty()) << "x " << x;
    }
}

}  // namespace
}  // namespace lattirune
