#include "model/box_ball_carrier.h"

#include <algorithm>

namespace lattirune {

namespace {

// The load moves one up at a ball and one down at an empty box, held within
// 0 ... capacity; the box changes exactly when the load does (a ball picked
// up, a ball dropped). Written so that the chain from one box to the next is
// an add and two clamps, without branches on the cell: in a random row a
// ball and an empty box are equally hard to predict, and this walk is the
// whole cost of a step.
template <bool kRecordLoad>
int walk(std::span<std::uint8_t> boxes, int capacity, int load, std::span<int> loadAfterBox) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int ball = boxes[i] != 0 ? 1 : 0;
        const int next = std::min(std::max(load + 2 * ball - 1, 0), capacity);
        boxes[i] = static_cast<std::uint8_t>(ball ^ (next != load ? 1 : 0));
        load = next;
        if constexpr (kRecordLoad) loadAfterBox[i] = load;
    }
    return load;
}

}  // namespace

int CarryAlong(std::span<std::uint8_t> boxes, int capacity, int load, std::span<int> loadAfterBox) {
    if (loadAfterBox.empty()) return walk<false>(boxes, capacity, load, loadAfterBox);
    return walk<true>(boxes, capacity, load, loadAfterBox);
}

std::string CarrierArgumentProblem(std::size_t boxCount, int capacity, std::size_t loadEntries) {
    if (capacity < 1) return "The carrier capacity must be at least 1, not " + std::to_string(capacity) + ".";
    if (loadEntries != 0 && loadEntries != boxCount)
        return "The carrier's load record has " + std::to_string(loadEntries) + " entries for " +
               std::to_string(boxCount) + " boxes.";
    return {};
}

RowCarrierStep CarrierStep(std::span<std::uint8_t> row, int capacity, std::span<int> loadAfterBox) {
    RowCarrierStep step;
    step.refusal = CarrierArgumentProblem(row.size(), capacity, loadAfterBox.size());
    if (!step.ok()) return step;
    step.ballsCarriedOut = CarryAlong(row, capacity, 0, loadAfterBox);
    return step;
}

}  // namespace lattirune
