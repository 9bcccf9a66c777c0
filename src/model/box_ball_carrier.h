#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>

// The box-ball update told as a carrier that walks the boxes from left to
// right: at a box with a ball it picks the ball up if it has room, at an
// empty box it drops one of the balls it carries. Rows are plain bytes,
// 0 empty and anything else a ball (written back as 0 or 1), so the same
// functions serve ModelState::cells[0 .. N-1] and any other buffer.
namespace lattirune {

// A capacity no row can fill: the carrier never holds more balls than the
// row has, so with this capacity it is the plain box-ball step.
inline constexpr int kUnboundedCapacity = std::numeric_limits<int>::max();

// The inner walk shared by the open row and the ring. The carrier enters the
// first box of `boxes` holding `load` balls and leaves the last box holding
// the returned number. When `loadAfterBox` is not empty, entry i receives
// the load after box i. The callers check what this does not: capacity >= 1,
// 0 <= load <= capacity, and loadAfterBox either empty or as long as boxes.
int CarryAlong(std::span<std::uint8_t> boxes, int capacity, int load, std::span<int> loadAfterBox);

// What a carrier step on the open row did, or why it did nothing.
struct RowCarrierStep {
    std::string refusal;      // a sentence for the user; empty when the step ran
    int ballsCarriedOut = 0;  // balls still on the carrier past the last box: they leave the row
    bool ok() const { return refusal.empty(); }
};

// One step of the box-ball system with carrier capacity `capacity` (>= 1, or
// kUnboundedCapacity) on the open row: the carrier comes in empty from the
// left, and whatever it still carries after the last box is lost, as balls
// that run past the end of the row are. With unbounded capacity the new row
// is the one BoxBallStep makes. A soliton of length k travels min(k, capacity)
// boxes per step. loadAfterBox, if not empty, must have one entry per box
// and receives the carrier's load after each box. A refused step changes
// neither the row nor loadAfterBox.
RowCarrierStep CarrierStep(std::span<std::uint8_t> row, int capacity = kUnboundedCapacity,
                           std::span<int> loadAfterBox = {});

// The sentence of a refusal for a capacity below 1 or a load record of the
// wrong length; empty when both are fine. Shared with the ring's step.
std::string CarrierArgumentProblem(std::size_t boxCount, int capacity, std::size_t loadEntries);

}  // namespace lattirune
