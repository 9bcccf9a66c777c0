#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "lab/inputs.h"

namespace lattirune {

// Why a run ended.
enum class StopReason {
    None,
    Stop,         // "Stop", or an action that stops the run the same way
    EmptyRow,     // box-ball mode found no ball left in the row
    Arrival,      // the watched pulse reached the watched site (25 unless set)
    StepLimit,    // the step count met stopTick exactly
    BlowUp,       // the sum reached 10000
    Fault,        // a lattice step overflowed, divided by zero or was invalid
    RingRefused,  // the periodic row has no step: not fewer balls than half its boxes
};

// A message box: a caption and a text, answered with OK.
struct Message {
    std::string caption;
    std::string text;
};

// What one operation of the laboratory did, beyond the state it left: the
// events a view turns into drawing, message boxes and notifications. The
// state itself (model, controls, labels) is read from the laboratory.
struct Outcome {
    bool clearedSquare = false;  // the drawing square was filled with the face colour
    bool drewSticks = false;     // the model was drawn, after any clearing above
    bool ticked = false;         // a tick ran to its end and drew the model
    bool runStarted = false;     // "Go" started a run: its step count and sums begin again
    // A new experiment was set up (an example, a pattern, a row, a file):
    // the measurements of the last one (tracks, sums, space-time rows) are gone.
    bool experimentBegan = false;
    bool chartReplotted = false;             // the chart's points were replaced
    bool hintsHidden = false;                // the five hint labels were hidden
    StopReason stop = StopReason::None;      // the first reason a run ended, if one did
    std::vector<Message> messages;           // in the order they were raised
    std::bitset<kInputCount> changedInputs;  // input texts the laboratory rewrote
    // An argument outside what the operation takes: nothing changed, and the
    // last message says why, naming the argument.
    bool refused = false;
};

// The events of two operations, one after the other, as one operation that
// did both would hand them over: for a caller that shows them together, such
// as the slices of one tick.
inline Outcome merged(Outcome first, const Outcome& second) {
    first.clearedSquare |= second.clearedSquare;
    first.drewSticks |= second.drewSticks;
    first.ticked |= second.ticked;
    first.runStarted |= second.runStarted;
    first.experimentBegan |= second.experimentBegan;
    first.chartReplotted |= second.chartReplotted;
    first.hintsHidden |= second.hintsHidden;
    if (first.stop == StopReason::None) first.stop = second.stop;
    first.messages.insert(first.messages.end(), second.messages.begin(), second.messages.end());
    first.changedInputs |= second.changedInputs;
    first.refused |= second.refused;
    return first;
}

}  // namespace lattirune
