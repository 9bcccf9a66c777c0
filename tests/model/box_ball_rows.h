#pragma once

// Rows for the box-ball tests: from text, and at random.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "model/box_ball_carrier.h"
#include "model/box_ball_row_text.h"

namespace lattirune::rows {

using Row = std::vector<std::uint8_t>;

// Carriers small enough to fill on short rows, and the unbounded one.
inline constexpr int kCapacities[] = {1, 2, 3, 5, kUnboundedCapacity};

// The row the text writes; a text that is no row fails the test.
inline Row RowOf(std::string_view text) {
    RowReading reading = ReadRow(text);
    EXPECT_TRUE(reading.ok()) << "'" << text << "': " << reading.refusal;
    return reading.cells;
}

// The row of `boxes` boxes whose box i holds a ball where bit i of `bits` is
// set: counting `bits` up walks through every short row. (Appended box by
// box: GCC 12 at -O3 misreads writes into a vector made at size `boxes`.)
inline Row RowOfBits(unsigned bits, std::size_t boxes) {
    Row row;
    row.reserve(boxes);
    for (std::size_t i = 0; i < boxes; ++i) row.push_back(std::uint8_t((bits >> i) & 1u));
    return row;
}

// `boxes` boxes of which exactly `balls`, chosen at random, hold a ball.
inline Row RandomRow(std::mt19937& random, std::size_t boxes, std::size_t balls) {
    Row row(boxes, 0);
    std::fill_n(row.begin(), std::min(balls, boxes), std::uint8_t{1});
    std::shuffle(row.begin(), row.end(), random);
    return row;
}

// The ring turned so that box `shift` comes first.
inline Row Rotated(const Row& row, std::size_t shift) {
    Row turned(row);
    std::rotate(turned.begin(), turned.begin() + std::ptrdiff_t(shift % row.size()), turned.end());
    return turned;
}

inline int BallCount(const Row& row) { return int(std::count(row.begin(), row.end(), std::uint8_t{1})); }

}  // namespace lattirune::rows
