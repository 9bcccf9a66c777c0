#include "model/box_ball_ring.h"

#include <cstdint>

namespace lattirune {

namespace {

struct RingSurvey {
    std::size_t balls = 0;
    std::size_t startBox = 0;  // the box after the lowest point of the walk below
};

// Walk one step up for every ball and one step down for every empty box,
// starting at height 0 before box 0, and remember the box after the lowest
// height reached (the first such place; any of them would do).
//
// Why the carrier starts there. The periodic system asks for a carrier that
// comes back from its lap with the load it set out with. With unbounded
// capacity the load after box i is max(0, load before + the step of box i),
// so for such a carrier it is the largest sum of steps over the stretches
// of boxes that end at i, or 0. Where the walk is lowest, every stretch
// ending there sums to 0 or less: one within the lap climbs down to the
// lowest point, one that wraps round holds a whole lap, and a lap sums to
// 2 * balls - N < 0. So the periodic unbounded carrier is empty there.
// Capacity m only clips the load at m, so a carrier of capacity m never
// carries more than an unbounded one that started with at least its load;
// its periodic load, the limit of laps started empty (there is only one,
// since two would differ by a constant that every empty box passed by the
// emptier one shrinks), stays below the unbounded one and is empty there
// too. Starting empty right after that box, one lap therefore ends empty
// where it began, whatever the capacity, and passes each box once with the
// load the periodic system gives it.
RingSurvey survey(std::span<const std::uint8_t> ring) {
    // Branch-free like the carrier's walk, for the same reason.
    std::size_t balls = 0;
    std::int64_t height = 0;
    std::int64_t lowest = 0;
    std::size_t afterLowest = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const int ball = ring[i] != 0 ? 1 : 0;
        balls += std::size_t(ball);
        height += 2 * ball - 1;
        const bool lower = height < lowest;
        lowest = lower ? height : lowest;
        afterLowest = lower ? i + 1 : afterLowest;
    }
    return {balls, afterLowest == ring.size() ? 0 : afterLowest};
}

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string RingDensityProblem(std::size_t boxes, std::size_t balls) {
    if (boxes == 0) return "The ring has no boxes.";
    if (2 * balls >= boxes)
        return "A ring step needs fewer balls than half the boxes; this ring has " +
               counted(balls, "ball", "balls") + " in " + counted(boxes, "box", "boxes") + ".";
    return {};
}

std::string RingProblem(std::span<const std::uint8_t> ring) {
    return RingDensityProblem(ring.size(), survey(ring).balls);
}

RingCarrierStep RingStep(std::span<std::uint8_t> ring, int capacity, std::span<int> loadAfterBox) {
    RingCarrierStep step;
    const RingSurvey found = survey(ring);
    step.refusal = RingDensityProblem(ring.size(), found.balls);
    if (step.refusal.empty())
        step.refusal = CarrierArgumentProblem(ring.size(), capacity, loadAfterBox.size());
    if (!step.ok()) return step;

    step.startBox = found.startBox;
    const std::size_t start = found.startBox;
    const std::span<int> loadsAhead = loadAfterBox.empty() ? loadAfterBox : loadAfterBox.subspan(start);
    const std::span<int> loadsBehind = loadAfterBox.empty() ? loadAfterBox : loadAfterBox.first(start);
    const int load = CarryAlong(ring.subspan(start), capacity, 0, loadsAhead);
    // Comes back empty: see survey().
    CarryAlong(ring.first(start), capacity, load, loadsBehind);
    return step;
}

}  // namespace lattirune
