#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/model_state.h"

// Box-ball rows written as text, in two forms:
//  - cells, one character per box: "110011011" or "oo..oo.oo" ('0'/'.'
//    empty, '1'/'o' ball; one pair of characters per text, no blanks);
//  - run lengths, alternately balls and empty boxes starting with balls:
//    "2 2 2 1 2", "2,2,2,1,2" or "runs:2,2,2,1,2" for the same row. Only
//    the first run may be 0, for a row that starts with an empty box.
// A text with blanks, commas or digits 2 to 9 is read as runs, one made of
// the cell characters alone as cells ("1 1" is runs, "11" is two balls).
namespace lattirune {

// Rows from text hold 1 to kSiteCapacity boxes, the room of ModelState::cells.
inline constexpr int kMaxRowLength = kSiteCapacity;

// A row read from text, or why the text is not one.
struct RowReading {
    std::vector<std::uint8_t> cells;  // 0 empty, 1 ball; empty when refused
    std::string refusal;              // a sentence for the user; empty when read
    bool ok() const { return refusal.empty(); }
};

// Either form; blanks around the text are ignored.
RowReading ReadRow(std::string_view text);

// The row that the runs describe, under the same checks as text runs.
RowReading RowFromRuns(std::span<const int> runs);

// Run lengths of the whole row, balls first: a row starting with an empty
// box begins with 0, and a row ending with empty boxes ends with their run.
// RowFromRuns turns them back into the same row.
std::vector<int> RowRuns(std::span<const std::uint8_t> row);

// Run lengths from the first ball to the last, the shape of the balls
// whatever their place: 001100100111000 gives 2 2 1 2 3. None without balls.
std::vector<int> BallRuns(std::span<const std::uint8_t> row);

enum class CellGlyphs {
    Digits,  // '0' empty, '1' ball
    Dots,    // '.' empty, 'o' ball
};

// One character per box.
std::string RowText(std::span<const std::uint8_t> row, CellGlyphs glyphs = CellGlyphs::Digits);

// "runs:2,2,2,1,2".
std::string RunsText(std::span<const int> runs);

}  // namespace lattirune
