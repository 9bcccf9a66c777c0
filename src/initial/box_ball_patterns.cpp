/*
 * Holds the ball patterns as lists of occupied cells and writes them, or a single toggled cell,
 * into the model's row. Mode checks and preview requests are left to the caller.
 */
#include "initial/box_ball_patterns.h"

#include <algorithm>

#include "initial/builder.h"

namespace lattirune {

namespace {

// Blocks of consecutive balls, the longest first, with the gaps that make
// the blocks meet and pass through each other.
constexpr int k2x1[] = {1, 2, 8};
constexpr int k3x1[] = {1, 2, 3, 9};
constexpr int k4x3Gap1[] = {1, 2, 3, 4, 6, 7, 8};
constexpr int k4x3Gap3[] = {1, 2, 3, 4, 8, 9, 10};
constexpr int k4x3Gap4[] = {1, 2, 3, 4, 9, 10, 11};
constexpr int k3x2x1[] = {1, 2, 3, 9, 10, 15};
// Blocks of 4, 3, 2 and 1 at cells 1-4, 7-9, 15-16 and 21, parted by 2, 5 and 4 empty cells.
constexpr int k4x3x2x1[] = {1, 2, 3, 4, 7, 8, 9, 15, 16, 21};

// "2 X 1" must stay first, because BoxBallControls takes the front entry for it. The table has
// static lifetime, so the connected menu actions can keep pointers to its entries.
constexpr BoxBallPattern kPatterns[] = {
    {"N2X11", "2 X 1", "N2X11Click", k2x1},
    {"N3X11", "3 X 1", "N3X11Click", k3x1},
    {"N4X311", "4 X 3 (1)", "N4X311Click", k4x3Gap1},
    {"N4X32", "4 X 3 (2)", "N4X32Click", k4x3Gap3},
    {"N4X31", "4 X 3 (3)", "N4X31Click", k4x3Gap4},
    {"x1", "3 X 2 X 1", "x1Click", k3x2x1},
    {"N4X3X2X11", "4 X 3 X 2 X 1 ", "N4X3X2X11Click", k4x3x2x1},
};

}  // namespace

std::span<const BoxBallPattern> boxBallPatterns() { return kPatterns; }

void FillPattern(ModelState& state, const BoxBallPattern& pattern) {
    std::fill_n(state.cells.data(), siteCount(state), std::uint8_t{0});
    for (const int c : pattern.cells) state.cells[c] = 1;
}

bool ToggleCellAt(ModelState& state, int x) {
    // Any x from -5 to 5 gives cell 0, while -6 gives -1 and is refused. The last cell, 1023, ends
    // at x = 6143.
    const int c = x / kClickCellWidth;
    if (c < 0 || c >= kSiteCapacity) return false;
    state.cells[c] = state.cells[c] == 0 ? 1 : 0;
    return true;
}

}  // namespace lattirune
