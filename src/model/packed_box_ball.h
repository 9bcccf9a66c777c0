#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Box-ball rows of millions to billions of boxes, stored a bit per box and
// stepped 64 boxes at a time. The steps give exactly the rows that the
// carrier's walk box by box gives (CarrierStep, RingStep), without the load
// after each box that a display reads.
namespace lattirune {

// Box i is bit i % 64 of words[i / 64]; the bits past the last box are 0.
struct PackedRow {
    std::vector<std::uint64_t> words;
    std::size_t boxes = 0;
};

// 0 is an empty box, anything else a ball.
PackedRow PackRow(std::span<const std::uint8_t> cells);

// cells.size() must be row.boxes; each receives 0 or 1.
void UnpackRow(const PackedRow& row, std::span<std::uint8_t> cells);

std::size_t PackedBallCount(const PackedRow& row);

// `steps` steps of the open row with a carrier of capacity `capacity` (>= 1;
// kUnboundedCapacity, or anything at least the row's ball count, is the plain
// box-ball step). Returns the balls carried past the last box in all: they
// leave the row.
std::int64_t PackedRowSteps(PackedRow& row, std::int64_t capacity, std::int64_t steps = 1);

// `steps` steps of the periodic row (the ring), or why it has none: the
// sentence RingProblem gives, and then the row is unchanged. Capacity as for
// the open row.
std::string PackedRingSteps(PackedRow& ring, std::int64_t capacity, std::int64_t steps = 1);

}  // namespace lattirune
