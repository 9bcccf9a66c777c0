#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the box-ball laboratory shows besides the row itself: the numbers
// that the automaton keeps from step to step, and what the last step did.
namespace lattirune {

// Balls that ran out of the open row in one step, and the content before
// and after: the content is kept by every step except such a one.
struct RowExit {
    std::int64_t step = 0;    // the box-ball step that lost them (1 for the first step after "Go")
    int balls = 0;            // balls carried past the last box
    std::vector<int> before;  // soliton content before the step, ascending
    std::vector<int> after;   // and after it
};

// Kept by the laboratory from the last box-ball step.
struct BoxBallStepRecord {
    std::int64_t step = 0;         // the step it describes; 0 before the first
    std::vector<int> carrierLoad;  // balls on the carrier after each box, one entry per box
    bool hasExit = false;          // lastExit holds a step of this run
    RowExit lastExit;              // the latest step that lost balls
};

// The row as it is now, for a panel or a script.
struct BoxBallReadout {
    int balls = 0;                 // occupied boxes among 0 ... N-1
    bool periodic = false;         // the row is read as a ring
    int capacity = 0;              // the carrier's capacity (kUnboundedCapacity: unbounded)
    std::vector<int> content;      // soliton lengths, ascending; they add up to balls
    std::string contentProblem;    // why a ring has no content (then content is empty); else empty
    std::int64_t step = 0;         // box-ball steps since "Go"
    std::int64_t loadStep = 0;     // the step carrierLoad belongs to; 0: no step yet
    std::vector<int> carrierLoad;  // balls on the carrier after each box in that step
    bool hasExit = false;          // a step of this run lost balls
    RowExit lastExit;              // the latest one
};

}  // namespace lattirune
