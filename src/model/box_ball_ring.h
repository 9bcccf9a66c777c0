#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "model/box_ball_carrier.h"

// The periodic box-ball system: the row closed into a ring of N boxes, the
// last box followed by the first. Rows are plain bytes, 0 empty and anything
// else a ball, as for the open row's carrier.
namespace lattirune {

// Why the ring has no box-ball step: no boxes, or not fewer balls than half
// the boxes (2 * balls >= N). Empty when the step is defined.
std::string RingProblem(std::span<const std::uint8_t> ring);

// The same for a ring of `boxes` boxes holding `balls` balls.
std::string RingDensityProblem(std::size_t boxes, std::size_t balls);

// What a ring step did, or why it did nothing.
struct RingCarrierStep {
    std::string refusal;       // a sentence for the user; empty when the step ran
    std::size_t startBox = 0;  // where the carrier entered empty; its lap ended empty at the box before
    bool ok() const { return refusal.empty(); }
};

// One step of the periodic box-ball system (Yura and Tokihiro) with carrier
// capacity `capacity` (>= 1, or kUnboundedCapacity): a carrier goes once
// round the ring and comes back with the load it started with, so no ball
// is lost or made. With unbounded capacity every ball moves to the nearest
// empty box ahead of it that no other ball takes, the ring's counterpart of
// BoxBallStep. Refused, changing nothing, when RingProblem names a problem,
// the capacity is below 1, or loadAfterBox is neither empty nor one entry
// per box (it then receives the load after each box).
RingCarrierStep RingStep(std::span<std::uint8_t> ring, int capacity = kUnboundedCapacity,
                         std::span<int> loadAfterBox = {});

}  // namespace lattirune
