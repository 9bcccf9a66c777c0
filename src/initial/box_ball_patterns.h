#pragma once

#include <span>

#include "model/model_state.h"

// Starting patterns of the box-ball automaton and the toggle of one cell by
// a click, as plain operations on the cells.
namespace lattirune {

struct BoxBallPattern {
    const char* action;          // the "Jap. work" menu item
    const char* caption;         // its text
    const char* handler;         // its click handler
    std::span<const int> cells;  // occupied cells, counted from 0
};

// The seven patterns in menu order ("random" does nothing and has none).
std::span<const BoxBallPattern> boxBallPatterns();

// Empties the row (cells 0 ... N-1), then fills the pattern's cells, also
// those at or beyond N.
void FillPattern(ModelState& state, const BoxBallPattern& pattern);

// Every cell of the 300-pixel square is 6 pixels wide, the pitch of a row of
// 50 boxes; a click keeps that divisor whatever N is.
inline constexpr int kClickCellWidth = 6;

// Toggles the cell under client x (x div 6, truncated toward zero). A cell
// number below 0 or past the 1024 cells is left alone; returns whether a
// cell changed.
bool ToggleCellAt(ModelState& state, int x);

}  // namespace lattirune
